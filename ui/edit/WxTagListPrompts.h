// The tag-list commands' questions in windows: the Write Value and update-interval dialogs and
// the file dialogs of export and import (filter 10067, titles 10068 and 10069).
#pragma once

#include "ui/edit/TagListCommands.h"

class wxWindow;

// The filter of the tag-file dialogs in the toolkit's form (string 10067 without its closing "|").
std::string TagFileDialogFilter();

class CWxTagListPrompts : public ITagListPrompts {
public:
    // The owner window must outlive the object.
    explicit CWxTagListPrompts(wxWindow* owner) : m_owner(owner) {}

    bool AskWriteValue(const CTagItem& tag, std::string& value) override;
    // A name typed without extension becomes .xls; an existing file is only overwritten after a
    // Yes to the question.
    std::string AskExportPath(const std::string& suggestedName, const std::string& folder) override;
    std::string AskImportPath(const std::string& folder) override;
    bool AskUpdateInterval(int& interval) override;

private:
    wxWindow* m_owner;
};
