// The project document as the main frame sees it: title, state, and the document's commands
// (File New/Open/Save/Save As, Start/Stop Monitor, the monitor modes, the frame display mode).
#pragma once

#include "ui/FrameDocument.h"

#include <functional>
#include <string>

class CDoc;

// The path Save As saves to: the typed one, with ".vmp" added when its file name has no
// extension. When the added extension names a file that exists, the user is asked first (the
// file dialog asked about the typed name only); false when they refuse.
bool ResolveSaveAsPath(std::string& path);

class CDocCommands : public IFrameDocument {
public:
    // Asks for a project file to open (empty answer: cancelled).
    using AskOpenPath = std::function<std::string()>;
    // Asks where to save the project (empty answer: cancelled).
    using AskSavePath = std::function<std::string(const std::string& current)>;

    // The document must outlive this object.
    explicit CDocCommands(CDoc& doc);

    void SetAskOpenPath(AskOpenPath ask) { m_askOpen = std::move(ask); }
    void SetAskSavePath(AskSavePath ask) { m_askSave = std::move(ask); }
    // Called after a project was opened, made new or saved under a new name (the application
    // updates its recent files and the title).
    void SetOnOpened(std::function<void(const std::string& path)> opened) { m_onOpened = std::move(opened); }

    std::string Title() const override;
    bool IsModified() const override;
    int CurrentNodeType() const override;
    bool CurrentDriverIsNetwork() const override;
    bool ShowAscii() const override;
    // A modified project: Yes saves (a failed or cancelled save keeps it open), No discards,
    // Cancel keeps it open.
    bool CanClose() override;
    bool OpenProject(const std::string& path) override;

    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;

    // File Save: the bound path, or Save As for a new project. True when the project was saved.
    bool Save();

private:
    bool SaveAs();

    CDoc& m_doc;
    AskOpenPath m_askOpen;
    AskSavePath m_askSave;
    std::function<void(const std::string&)> m_onOpened;
};
