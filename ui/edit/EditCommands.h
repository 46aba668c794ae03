// The commands of the object and internal-tag dialogs that the session carries out itself:
// View / Internal Tag... opens the internal-tag list over the main window.
#pragma once

#include "ui/CommandTarget.h"

#include <functional>

class CDoc;
class IRecordClipboard;
class wxWindow;

class CEditCommands : public ICommandTarget {
public:
    // The document and the clipboard must outlive this object; `owner` gives the window the
    // dialogs open over (none: the top window).
    CEditCommands(CDoc& doc, IRecordClipboard& clipboard, std::function<wxWindow*()> owner = {});

    // ICommandTarget: View / Internal Tag.
    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;

private:
    CDoc& m_doc;
    IRecordClipboard& m_clipboard;
    std::function<wxWindow*()> m_owner;
};
