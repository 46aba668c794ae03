// The user interface of the model, shown with wx message boxes and the busy cursor.
#pragma once

#include "model/UserInterface.h"

class wxWindow;

class CWxUserInterface : public IUserInterface {
public:
    // Boxes are owned by the top window of the application at the time they are shown.
    void ShowMessage(const std::string& text, UiIcon icon) override;
    UiAnswer Ask(const std::string& text, UiButtons buttons) override;
    // Posts an error entry to the event log (from any thread).
    void AddErrorEntry(const std::string& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
};
