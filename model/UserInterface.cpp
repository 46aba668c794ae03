/*
 * Holds the installed user interface in one atomic pointer and lends out a silent object while
 * that pointer is null.
 */
#include "model/UserInterface.h"

#include <atomic>

namespace {

class CSilentUserInterface : public IUserInterface {
public:
    void ShowMessage(const std::string&, UiIcon) override {}
    UiAnswer Ask(const std::string&, UiButtons buttons) override
    {
        return buttons == UiButtons::YesNoCancel ? UiAnswer::Cancel : UiAnswer::No;
    }
    void AddErrorEntry(const std::string&) override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

CSilentUserInterface g_silent;
std::atomic<IUserInterface*> g_ui{nullptr};

} // namespace

IUserInterface& UserInterface()
{
    // One load, so the null test and the dereference see the same pointer.
    IUserInterface* ui = g_ui.load();
    return ui != nullptr ? *ui : g_silent;
}

void SetUserInterface(IUserInterface* ui)
{
    g_ui.store(ui);
}
