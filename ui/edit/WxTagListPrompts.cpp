/*
 * Puts the tag-list commands' questions to the user in modal windows, each built for one call and
 * owned by m_owner. A cancel comes back as false or as an empty path, and the caller's value or
 * interval then stays as it was. The two file dialogs share one filter.
 */
#include "ui/edit/WxTagListPrompts.h"

#include "model/StringIds.h"
#include "model/StringTable.h"
#include "platform/TextUtil.h"
#include "model/UserInterface.h"
#include "ui/WxText.h"
#include "ui/edit/DlgUpdateInterval.h"
#include "ui/edit/DlgWriteValue.h"

#include <wx/filedlg.h>

#include <filesystem>

std::string TagFileDialogFilter()
{
    // wxWidgets reads the filter as description and pattern pairs parted by single bars, so
    // closing bars would leave an empty part over: "A|*.a||" becomes "A|*.a".
    std::string filter = LoadResString(IDS_CSV_FILES_EXCEL_FILES);
    while (!filter.empty() && filter.back() == '|')
        filter.pop_back();
    return filter;
}

bool CWxTagListPrompts::AskWriteValue(const CTagItem& tag, std::string& value)
{
    CDlgWriteValue dialog(m_owner, tag);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    value = dialog.Value();
    return true;
}

std::string CWxTagListPrompts::AskExportPath(const std::string& suggestedName, const std::string& folder)
{
    // A No to the overwrite question opens the save dialog again with the suggested name; only a
    // path or a cancel ends the loop.
    for (;;) {
        wxFileDialog dialog(m_owner, ToWx(LoadResString(IDS_EXPORT_TO_EXCEL)), ToWx(folder), ToWx(suggestedName),
                            ToWx(TagFileDialogFilter()), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK)
            return {};
        std::string path = FromWx(dialog.GetPath());
        // "plant" goes on to become "plant.xls", while "plant.v2" counts as having an extension
        // and is returned as typed, for the caller to judge.
        if (!std::filesystem::path(path).extension().empty())
            return path;
        // The default extension: the dialog asked about the name as typed, not about this one.
        path += ".xls";
        std::error_code ec;
        // With the error_code overload a failed lookup does not throw but counts as a file that
        // does not exist.
        if (!std::filesystem::exists(path, ec) ||
            UserInterface().Ask(FormatText(LoadResString(IDS_REPLACE_EXISTING_FILE), {path}), UiButtons::YesNo) ==
                UiAnswer::Yes)
            return path;
    }
}

std::string CWxTagListPrompts::AskImportPath(const std::string& folder)
{
    wxFileDialog dialog(m_owner, ToWx(LoadResString(IDS_IMPORT_FROM_EXCEL)), ToWx(folder), wxEmptyString,
                        ToWx(TagFileDialogFilter()), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? FromWx(dialog.GetPath()) : std::string();
}

bool CWxTagListPrompts::AskUpdateInterval(int& interval)
{
    CDlgUpdateInterval dialog(m_owner, interval);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    interval = dialog.Interval();
    return true;
}
