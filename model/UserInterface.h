// The one road from the model to the user: message boxes, questions, error entries and the wait
// cursor. The application installs the real implementation; tests install a fake. Without one,
// a do-nothing implementation answers every question with its safe choice.
#pragma once

#include <string>

enum class UiIcon { Information, Warning, Error, Question };
enum class UiButtons { YesNo, YesNoCancel };
enum class UiAnswer { Yes, No, Cancel };

class IUserInterface {
public:
    virtual ~IUserInterface() = default;
    // Shows the text and waits until the user has read it.
    virtual void ShowMessage(const std::string& text, UiIcon icon) = 0;
    // Asks the question; a dismissed box answers No (YesNo) or Cancel (YesNoCancel).
    virtual UiAnswer Ask(const std::string& text, UiButtons buttons) = 0;
    // Adds an error entry for work the user did not ask for directly (the event log).
    virtual void AddErrorEntry(const std::string& text) = 0;
    // Shows and takes back the wait cursor; calls nest.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// The installed implementation, or the do-nothing one (messages vanish, Ask answers No for
// YesNo and Cancel for YesNoCancel). Never null.
IUserInterface& UserInterface();

// Installs the implementation (null returns to the do-nothing one). The caller keeps ownership
// and uninstalls it before destroying it.
void SetUserInterface(IUserInterface* ui);

// Shows the wait cursor for the life of the object.
class CWaitCursor {
public:
    CWaitCursor() { UserInterface().BeginWaitCursor(); }
    ~CWaitCursor() { UserInterface().EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
