#include "ui/GuiPost.h"

#include <wx/app.h>

void CGuiPoster::Post(std::function<void()> fn) const
{
    if (wxTheApp == nullptr || !fn)
        return;
    // The anchor is destroyed on the GUI thread, so the check below cannot race with it.
    wxTheApp->CallAfter([alive = m_alive, fn = std::move(fn)] {
        if (alive.lock())
            fn();
    });
}
