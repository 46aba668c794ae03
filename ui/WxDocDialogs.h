// The document's dialogs: the object dialogs (ui/edit/), Save As, the recent-file list before
// each save and the warning beep.
#pragma once

#include "model/DocDialogs.h"

#include <functional>
#include <string>

class wxWindow;

// The file dialogs for project files ("*.vmp") over the owner: the chosen path, empty when
// cancelled. Save As starts at the current path and asks before it overwrites.
std::string AskProjectOpenPath(wxWindow* owner);
std::string AskProjectSavePath(wxWindow* owner, const std::string& current);

class CWxDocDialogs : public IDocDialogs {
public:
    // beforeSave runs before every File Save (the application writes its recent-file list);
    // savedAs after a project was saved under the name Save As gave.
    explicit CWxDocDialogs(std::function<void()> beforeSave = {},
                           std::function<void(const std::string&)> savedAs = {})
        : m_beforeSave(std::move(beforeSave)), m_savedAs(std::move(savedAs))
    {
    }

    // The object dialogs of ui/edit/ over the top window, for new records and for Properties.
    bool RunDriverDialog(CDriver& driver) override;
    bool RunNetworkChannelDialog(CNetWorkChannel& channel) override;
    bool RunSerialChannelDialog(CSerialPortChannel& channel) override;
    bool RunDeviceDialog(CDevice& device) override;
    bool RunGroupDialog(CGroup& group) override;
    bool RunTagDialog(CTagItem& tag) override;
    // Properties: the edit dialog of the record's kind (a channel's by its network or serial
    // kind); false on Cancel and for a record of no kind.
    bool RunNodePropertiesDialog(CTreeNode& node) override;
    bool RunTagPropertiesDialog(CTagItem& tag) override;
    // AskProjectSavePath over the top window, then ResolveSaveAsPath; false when cancelled.
    bool RunSaveAsDialog(std::string& path) override;
    void OnBeforeFileSave() override;
    void OnSavedAs(const std::string& path) override;
    void Beep() override;

private:
    std::function<void()> m_beforeSave;
    std::function<void(const std::string&)> m_savedAs;
};
