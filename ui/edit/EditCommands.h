// The commands of the object and internal-tag dialogs that the session carries out itself:
// View / Internal Tag... opens the internal-tag list over the main window.
#pragma once

#include "ui/CommandTarget.h"
#include "ui/RecordClipboard.h"

#include <functional>

class CDoc;
class wxWindow;

class CEditCommands : public ICommandTarget {
public:
    // The document (and a given clipboard) must outlive this object; without a clipboard the
    // system clipboard is used. `owner` gives the window the dialogs open over (none: the top
    // window).
    explicit CEditCommands(CDoc& doc, IRecordClipboard* clipboard = nullptr, std::function<wxWindow*()> owner = {});

    // ICommandTarget: View / Internal Tag.
    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;

private:
    CDoc& m_doc;
    CWxRecordClipboard m_systemClipboard;
    IRecordClipboard& m_clipboard;
    std::function<wxWindow*()> m_owner;
};
