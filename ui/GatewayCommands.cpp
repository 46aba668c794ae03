/*
 * Runs the two gateway transfers, fetching a project into the document and sending the project
 * file out, without blocking the GUI thread on the network. Both start on the GUI thread, do their
 * checks and questions there, and set m_busy so that a second transfer is refused. The network
 * threads hand their results back through posters of m_anchor, and Finish then clears m_busy and
 * the status text. Neither transfer starts while monitoring runs.
 */
#include "ui/GatewayCommands.h"

#include "gateway/ConfigDownload.h"
#include "gateway/UploadPacket.h"
#include "model/Doc.h"
#include "model/EventLog.h"
#include "model/Globals.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/UploadGate.h"
#include "model/UserInterface.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "ui/CommandIds.h"

#include <filesystem>

namespace {

// Fetching and applying are split: this part may run on a worker, and the function it returns
// changes the document later. An empty function means the fetch failed. The shared pointer keeps
// the received data alive and lets the function be copied.
std::function<bool(CDoc&)> FetchFromGateway(const CGatewayEndpoint& endpoint)
{
    std::shared_ptr<CReceivedConfiguration> received = FetchConfiguration(endpoint);
    if (!received)
        return {};
    return [received](CDoc& doc) {
        ApplyConfiguration(doc, *received);
        return true;
    };
}

// The host of "host[:port]": the upload goes to its own UDP port.
std::string HostOf(const std::string& address)
{
    const auto colon = address.find(':');
    // "host1:5000" has its colon at index 5 and gives "host1"; an address without a colon is
    // returned whole.
    return colon == std::string::npos ? address : address.substr(0, colon);
}

} // namespace

CGatewayCommands::CGatewayCommands(CDoc& doc, std::function<bool()> saveProject)
    : m_doc(doc), m_save(std::move(saveProject)), m_fetch(FetchFromGateway)
{
}

// The threads' callbacks capture this, so both must have ended before the members go. The upload
// is cancelled first; a running download is waited for.
CGatewayCommands::~CGatewayCommands()
{
    m_upload.Cancel();
    m_upload.Join();
    JoinWorker();
}

void CGatewayCommands::JoinWorker()
{
    if (m_download.joinable())
        m_download.join();
}

CGatewayEndpoint CGatewayCommands::GatewayEndpoint()
{
    if (const CProfile* profile = AppProfile())
        return ReadGatewayEndpoint(*profile, GatewayMode::Remote, 2);
    return CGatewayEndpoint{};
}

// Each path that has set m_busy must end here, or later transfers stay refused.
void CGatewayCommands::Finish()
{
    m_busy = false;
    if (m_showStatus)
        m_showStatus({});
}

bool CGatewayCommands::HandlesCommand(int id) const
{
    return id == ID_GATEWAY_DOWNLOAD || id == ID_GATEWAY_UPLOAD;
}

bool CGatewayCommands::ExecuteCommand(int id)
{
    if (id == ID_GATEWAY_DOWNLOAD)
        Download();
    else if (id == ID_GATEWAY_UPLOAD)
        Upload();
    else
        return false;
    return true;
}

bool CGatewayCommands::Download()
{
    if (m_busy || g_bMonitoring)
        return false;
    // No goes on without saving; Yes goes on only if the save succeeds, and a missing save
    // callback counts as a failed save.
    if (m_doc.IsModified() &&
        UserInterface().Ask(LoadResString(IDS_ARE_YOU_SURE_TO_SAVE_PROJECT), UiButtons::YesNo) == UiAnswer::Yes &&
        !(m_save && m_save()))
        return false;  // the project the user wanted kept is not saved: nothing is replaced
    CGatewayEndpoint endpoint = GatewayEndpoint();
    if (m_askAddress) {
        const std::optional<std::string> address = m_askAddress();
        // Cancelling the address question returns before m_busy is set, so there is nothing to
        // undo.
        if (!address)
            return false;
        endpoint.m_strRemoteAddress = *address;
        if (CProfile* profile = AppProfile())
            profile->WriteString("Adapter", "IP", *address);
    }
    // Assigning to a std::thread that is still joinable terminates the program, so the previous
    // worker is joined even if it finished long ago.
    JoinWorker();
    m_busy = true;
    if (m_showStatus)
        m_showStatus(FormatText(LoadResString(IDS_DOWNLOADING_THE_PROJECT_FROM), {endpoint.m_strRemoteAddress}));
    // The worker gets its own copy and does not read the member from another thread.
    Fetch fetch = m_fetch;
    m_download = std::thread([this, endpoint, fetch, poster = m_anchor.Poster()] {
        // Worker: only the network call; the project is replaced on the GUI thread.
        std::function<bool(CDoc&)> apply = fetch ? fetch(endpoint) : std::function<bool(CDoc&)>{};
        // A failed fetch skips the replacement but still reaches Finish. On success m_busy stays
        // set until the document has been replaced.
        poster.Post([this, apply] {
            if (apply)
                apply(m_doc);
            Finish();
        });
    });
    return true;
}

bool CGatewayCommands::Upload()
{
    if (m_busy || g_bMonitoring)
        return false;
    CUploadGateChecks checks;
    checks.linkRegisters = [this] { return m_doc.LinkModbusRegisters(); };
    checks.comPortsValid = [this] { return m_doc.CheckComPorts(); };
    checks.saveProject = [this] {
        m_doc.SetModified(true);
        if (m_save)
            m_save();
    };
    checks.serverRegisterTotal = [this] { return m_doc.AI + m_doc.AO + m_doc.BI + m_doc.BO; };
    checks.totalItems = [] { return g_nTotalItems.load(); };
    checks.projectFileExists = [this] {
        // The error_code overload reports a file system error as false instead of throwing, so
        // such a path counts as missing.
        std::error_code ec;
        return !m_doc.GetPathName().empty() && std::filesystem::is_regular_file(m_doc.GetPathName(), ec);
    };
    // A refusal is the string id of the message to show; 0 lets the upload go on.
    if (const unsigned refusal = CheckUploadGate(checks); refusal != 0) {
        UserInterface().ShowMessage(LoadResString(refusal), refusal == IDS_MODBUS_ADDRESS_IS_DUPLICATE ? UiIcon::Warning : UiIcon::Information);
        return false;
    }

    const std::string path = m_doc.GetPathName();
    // With a dialog callback set, the path goes to it and the address it returns is stored; the
    // queue, m_upload and m_busy below are not used.
    if (m_runUploadDialog) {
        const std::string address = m_runUploadDialog(path);
        if (CProfile* profile = AppProfile())
            profile->WriteString("Adapter", "IP", address);
        return true;
    }
    CUploadQueue queue;
    std::string error;
    // The queue is built before m_busy is set, so a failure here only needs its two log entries.
    if (!queue.Build(path, error)) {
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_UPLOAD_PROJECT), {path}));
        LogEvent(EVENT_ERROR, error);
        return false;
    }
    // The previous upload's thread is joined before m_upload is started again.
    m_upload.Join();
    const std::string host = HostOf(GatewayEndpoint().m_strRemoteAddress);
    m_busy = true;
    if (m_showStatus)
        m_showStatus(FormatText(LoadResString(IDS_UPLOADING_TO), {path, host}));
    const bool started = m_upload.Start(
        queue, host, m_uploadOptions,
        [this, path, poster = m_anchor.Poster()](std::size_t acknowledged, std::size_t total) {
            // The counts are copied into the posted function, as it runs after this callback has
            // returned.
            poster.Post([this, path, acknowledged, total] {
                if (m_showStatus)
                    m_showStatus(FormatText(LoadResString(IDS_UPLOADING_OF_PACKETS),
                                            {path, IntToText(static_cast<int>(acknowledged)),
                                             IntToText(static_cast<int>(total))}));
            });
        },
        [this, path, poster = m_anchor.Poster()](const CUploadOutcome& result) {
            // The outcome arrives by reference and is captured by value for the same reason.
            poster.Post([this, path, result] {
                if (result.m_result) {
                    LogEvent(EVENT_INFO, FormatText(LoadResString(IDS_SUCCEED_TO_UPLOAD_PROJECT), {path}));
                } else {
                    LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_UPLOAD_PROJECT), {path}));
                    if (!result.m_result.m_error.empty())
                        LogEvent(EVENT_ERROR, result.m_result.m_error);
                }
                Finish();
            });
        });
    // When the upload could not be started, Finish takes back the busy state and status text set
    // just before.
    if (!started) {
        Finish();
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_UPLOAD_PROJECT), {path}));
        return false;
    }
    return true;
}
