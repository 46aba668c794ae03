/*
 * Takes an upload from the address check to the final message. The packet queue is built once in
 * the constructor; Upload checks address and queue, does the firmware handshake on the calling
 * thread and then starts the transfer on a worker. The worker's callbacks are wrapped so that they
 * run through m_post and only while the object still exists. m_busy is set before the start and
 * cleared by the posted end, which refuses a second Upload in between.
 */
#include "ui/gateway/UploadLogic.h"

#include "gateway/ProductIdentity.h"
#include "model/EventLog.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "platform/TextUtil.h"
#include "ui/gateway/GatewayAddress.h"

HandshakeOutcome DecideHandshake(int status, const std::optional<std::string>& name, std::string_view product)
{
    // The status is tested first, so a name that came with a failed call is ignored.
    if (status != 0)
        return HandshakeOutcome::NoAnswer;
    if (name && !name->empty() && EqualsNoCase(*name, product))
        return HandshakeOutcome::Passed;
    return HandshakeOutcome::OtherFirmware;
}

CUploadDialogLogic::CUploadDialogLogic(std::string projectPath, IGatewaySettingsClient& client, CUploadOptions options,
                                       PostToGui post)
    : m_path(std::move(projectPath)), m_client(client), m_options(options), m_post(std::move(post)),
      m_self(std::make_shared<CUploadDialogLogic*>(this))
{
    // A failure is not reported here: the queue stays empty, and Upload shows m_queueError when
    // the user presses the button.
    m_queue.Build(m_path, m_queueError);
}

CUploadDialogLogic::~CUploadDialogLogic()
{
    // Dropping m_self first makes functions that are already posted find an expired pointer and do
    // nothing. The join must come before the members go, because the worker uses the queue and
    // m_post until it ends.
    m_self.reset();
    m_transfer.Cancel();
    m_transfer.Join();
}

bool CUploadDialogLogic::Upload(const std::string& ipText, ProgressFn progress, DoneFn done)
{
    if (m_busy)
        return false;
    CWaitCursor wait;
    if (const unsigned refusal = CheckGatewayAddress(ipText); refusal != 0) {
        UserInterface().ShowMessage(GatewayAddressRefusalText(refusal, ipText), UiIcon::Warning);
        return false;
    }
    // Tested before the handshake, so a file that could not be read causes no traffic to the
    // gateway.
    if (m_queue.Empty()) {
        const std::string failed = FormatText(LoadResString(IDS_FAILED_TO_UPLOAD_PROJECT), {m_path});
        LogEvent(EVENT_ERROR, failed);
        UserInterface().ShowMessage(failed + "\n" + m_queueError, UiIcon::Error);
        return false;
    }

    // The handshake goes to the typed address itself, whatever the monitor mode.
    std::optional<std::string> name;
    // The call runs on the calling thread, so the dialog waits here for the answer under the wait
    // cursor.
    const int status = m_client.GetFirmWareInfo(GatewayEndpointAt(ipText), name);
    switch (DecideHandshake(status, name, kProductIdentifier)) {
    case HandshakeOutcome::OtherFirmware: {
        const std::string text = FormatText(LoadResString(IDS_FIRMWARE_NAME_IS), {name.value_or("")});
        UserInterface().ShowMessage(text, UiIcon::Warning);
        LogEvent(EVENT_ERROR, text);
        return false;
    }
    case HandshakeOutcome::NoAnswer: {
        const std::string text = FormatText(LoadResString(IDS_HANDSHAKE_FAILED_AT), {ipText});
        UserInterface().ShowMessage(text, UiIcon::Warning);
        LogEvent(EVENT_ERROR, text);
        return false;
    }
    case HandshakeOutcome::Passed:
        LogEventRes(EVENT_INFO, IDS_SUCCEED_TO_HANDSHAKE);
        break;
    }

    // An earlier worker may have posted its end without having been joined yet; that is done
    // before the transfer object is started again.
    m_transfer.Join();
    // The result is dereferenced without a test, which relies on CheckGatewayAddress having
    // accepted the same text above.
    const std::string host = ParseGatewayAddress(ipText)->Host();  // the UDP transfer has its own port
    std::weak_ptr<CUploadDialogLogic*> weak = m_self;
    auto post = [this, weak](std::function<void()> fn) {
        // The weak pointer is tested when the function runs, not when it is posted, so work still
        // waiting after the destructor is dropped.
        m_post([weak, fn = std::move(fn)] {
            if (weak.lock())
                fn();
        });
    };
    m_busy = true;
    const bool started = m_transfer.Start(
        m_queue, host, m_options,
        [post, progress](std::size_t acknowledged, std::size_t total) {
            post([progress, acknowledged, total] {
                if (progress)
                    progress(acknowledged, total);
            });
        },
        [this, post, done](const CUploadOutcome& result) {
            post([this, done, result] {
                // Cleared before the report, so Busy() is already false while the message box is
                // up and when done runs.
                m_busy = false;
                Report(result);
                if (done)
                    done(result);
            });
        });
    // The done callback is not called on this path; the caller learns of the failure from the
    // false result.
    if (!started) {
        m_busy = false;
        Report(CUploadOutcome{});  // the worker could not be started: a plain failure
    }
    return started;
}

void CUploadDialogLogic::Report(const CUploadOutcome& result)
{
    if (result.m_cancelled)
        return;  // the dialog is closing: nobody is there to read a message
    if (result.m_result.m_ok) {
        const std::string text = FormatText(LoadResString(IDS_SUCCEED_TO_UPLOAD_PROJECT), {m_path});
        LogEvent(EVENT_INFO, text);
        UserInterface().ShowMessage(text, UiIcon::Information);
        return;
    }
    const std::string text = FormatText(LoadResString(IDS_FAILED_TO_UPLOAD_PROJECT), {m_path});
    LogEvent(EVENT_ERROR, text);
    // The detailed reason goes to the event log only; the message box shows the general text.
    if (!result.m_result.m_error.empty())
        LogEvent(EVENT_ERROR, result.m_result.m_error);
    UserInterface().ShowMessage(text, UiIcon::Error);
}
