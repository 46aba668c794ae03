// The document's dialogs as far as the application has built them: Save As, the recent-file
// list before each save and the warning beep. The object dialogs answer Cancel until they exist.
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

    bool RunDriverDialog(CDriver&) override { return false; }
    bool RunNetworkChannelDialog(CNetWorkChannel&) override { return false; }
    bool RunSerialChannelDialog(CSerialPortChannel&) override { return false; }
    bool RunDeviceDialog(CDevice&) override { return false; }
    bool RunGroupDialog(CGroup&) override { return false; }
    bool RunTagDialog(CTagItem&) override { return false; }
    // AskProjectSavePath over the top window, then ResolveSaveAsPath; false when cancelled.
    bool RunSaveAsDialog(std::string& path) override;
    void OnBeforeFileSave() override;
    void OnSavedAs(const std::string& path) override;
    void Beep() override;

private:
    std::function<void()> m_beforeSave;
    std::function<void(const std::string&)> m_savedAs;
};
