#include "ui/GuiPost.h"

#include <wx/app.h>

void CGuiPoster::Post(std::function<void()> fn) const
{
    if (!fn || m_alive.expired())
        return;
    // No worker ever holds the anchor's token: the anchor is destroyed on the GUI thread, and
    // the check below runs there too, so it cannot race with it.
    auto guarded = [alive = m_alive, fn = std::move(fn)] {
        if (!alive.expired())
            fn();
    };
    if (m_dispatch) {
        m_dispatch(std::move(guarded));
        return;
    }
    if (wxTheApp != nullptr)
        wxTheApp->CallAfter(std::move(guarded));
}
