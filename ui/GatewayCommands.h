// The application's gateway transfers: Gateway / Download fetches the project from the gateway
// at the profile's address on a worker thread and replaces the open project on the GUI thread;
// Gateway / Upload checks the project, saves it and sends the saved file to that gateway over
// UDP on a worker, with progress in the status bar and the outcome in the event log.
#pragma once

#include "gateway/GatewayClient.h"
#include "gateway/UploadTransfer.h"
#include "ui/CommandTarget.h"
#include "ui/GuiPost.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class CDoc;

class CGatewayCommands : public ICommandTarget {
public:
    // Any thread: fetches the configuration and returns what replaces the project on the GUI
    // thread (false when nothing was replaced), or an empty function when the download failed.
    using Fetch = std::function<std::function<bool(CDoc&)>(const CGatewayEndpoint&)>;
    // Shows a progress text in the status bar (GUI thread); an empty text means "Ready".
    using ShowStatus = std::function<void(const std::string&)>;

    // The document and the save function (File Save: true when the project was saved) must
    // outlive this object.
    CGatewayCommands(CDoc& doc, std::function<bool()> saveProject);
    // Cancels a running upload and joins both workers (a download ends within its time-outs);
    // results that arrive afterwards are dropped.
    ~CGatewayCommands() override;
    CGatewayCommands(const CGatewayCommands&) = delete;
    CGatewayCommands& operator=(const CGatewayCommands&) = delete;

    // The road of the workers' results to the GUI thread (the application's event queue by
    // default; tests play the GUI thread themselves). Results still arrive only while this lives.
    void SetPostToGui(GuiDispatch post) { m_anchor.SetDispatch(std::move(post)); }
    void SetFetch(Fetch fetch) { m_fetch = std::move(fetch); }
    void SetShowStatus(ShowStatus show) { m_showStatus = std::move(show); }
    void SetUploadOptions(const CUploadOptions& options) { m_uploadOptions = options; }
    const CUploadOptions& UploadOptions() const { return m_uploadOptions; }
    // The download dialog: the address to download from, or nullopt when the user closed it.
    // Without one the download goes to the profile's address.
    void SetAskDownloadAddress(std::function<std::optional<std::string>()> ask) { m_askAddress = std::move(ask); }
    // The upload dialog, run with the saved project's path once the checks have passed; it
    // returns the address it was left with. Without one the file is sent to the profile's
    // address directly.
    void SetRunUploadDialog(std::function<std::string(const std::string& path)> run) { m_runUploadDialog = std::move(run); }

    // ICommandTarget: Gateway / Download and Gateway / Upload.
    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;

    // Download: asks IDS_ARE_YOU_SURE_TO_SAVE_PROJECT when the project is modified (Yes saves;
    // a failed save ends the command), asks the download dialog for the address (stored as
    // "Adapter" / "IP"), then starts the worker. False when nothing was started.
    bool Download();
    // Upload: the gate checks with their messages, then the upload dialog (its address is
    // stored as "Adapter" / "IP" afterwards) or, without one, the transfer of the saved file.
    // False when a check refused or the transfer could not start (a message or entry says why).
    bool Upload();
    // A download or an upload is under way (the commands are disabled meanwhile).
    bool Busy() const { return m_busy; }

    // The gateway's address of the profile ("Adapter" / "IP"), as the calls take it.
    static CGatewayEndpoint GatewayEndpoint();

private:
    void Finish();
    void JoinWorker();

    CDoc& m_doc;
    std::function<bool()> m_save;
    Fetch m_fetch;
    ShowStatus m_showStatus;
    std::function<std::optional<std::string>()> m_askAddress;
    std::function<std::string(const std::string&)> m_runUploadDialog;
    CUploadOptions m_uploadOptions;
    CUploadTransfer m_upload;
    std::thread m_download;
    std::atomic<bool> m_busy{false};
    // The workers' results reach this object only while this lives.
    CGuiAnchor m_anchor;
};
