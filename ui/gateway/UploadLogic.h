// What the "Upload Project" dialog decides: the address check, the firmware handshake against
// the product identifier, and the transfer of the packet queue with its progress and outcome.
// Widget-free: the dialog binds its controls to it, tests drive it against a fake gateway.
#pragma once

#include "gateway/UploadTransfer.h"
#include "ui/gateway/GatewaySettingsClient.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class HandshakeOutcome {
    Passed,         // the firmware name equals the product identifier, ignoring case
    OtherFirmware,  // the gateway answered with another (or an empty or no) name
    NoAnswer,       // the call failed: nothing is known about the gateway
};

// The decision on a GetFirmWareInfo answer: status 0 with the product's name passes; status 0
// with any other name, an empty one or none is another firmware; any other status is no answer.
HandshakeOutcome DecideHandshake(int status, const std::optional<std::string>& name, std::string_view product);

class CUploadDialogLogic {
public:
    // Runs the function on the GUI thread later (the dialog posts through its anchor).
    using PostToGui = std::function<void(std::function<void()>)>;
    // Progress of the running transfer, on the GUI thread.
    using ProgressFn = std::function<void(std::size_t acknowledged, std::size_t total)>;
    // The end of the transfer, on the GUI thread, after the outcome has been reported.
    using DoneFn = std::function<void(const CUploadOutcome&)>;

    // Builds the packet queue of the file once (a dialog sends the file as it was when it
    // opened). The client must outlive the object.
    CUploadDialogLogic(std::string projectPath, IGatewaySettingsClient& client, CUploadOptions options, PostToGui post);
    // Cancels a running transfer and joins its worker; nothing is posted afterwards.
    ~CUploadDialogLogic();
    CUploadDialogLogic(const CUploadDialogLogic&) = delete;
    CUploadDialogLogic& operator=(const CUploadDialogLogic&) = delete;

    // The Upload button: refuses an address that is not a unicast IPv4 address (121, 61225, 135,
    // 136, as message boxes), asks the gateway for its firmware and refuses, sending nothing,
    // another firmware (61220, a message box and an error entry) or no answer (61224 naming the
    // address, the same); after "Succeed to handshake!" (61221, information) it starts the
    // transfer on a worker. True when the transfer started; false when refused or busy.
    bool Upload(const std::string& ipText, ProgressFn progress, DoneFn done);
    // True while a transfer runs.
    bool Busy() const { return m_busy; }
    // Ends a running transfer (it reports itself cancelled, without a message).
    void Cancel() { m_transfer.Cancel(); }

    const std::string& ProjectPath() const { return m_path; }
    // The reason the file could not be read when the dialog opened; empty when it was read.
    const std::string& QueueError() const { return m_queueError; }

private:
    void Report(const CUploadOutcome& result);

    std::string m_path;
    IGatewaySettingsClient& m_client;
    CUploadOptions m_options;
    PostToGui m_post;
    CUploadQueue m_queue;
    std::string m_queueError;
    bool m_busy = false;
    CUploadTransfer m_transfer;
    std::shared_ptr<CUploadDialogLogic*> m_self;  // posted work reaches the object through it
};
