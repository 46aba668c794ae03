/*
 * Checks an address, then has one worker thread run ping and post the whole output each time it
 * has changed. Start and Stop use m_worker without a lock, so both belong on the same thread.
 */
#include "ui/gateway/PingRunner.h"

#include "model/EventLog.h"
#include "platform/ChildProcess.h"
#include "ui/gateway/GatewayAddress.h"

#include <chrono>
#include <memory>

unsigned CPingRunner::Start(const std::string& address, OutputFn onOutput)
{
    if (const unsigned refusal = CheckGatewayAddress(address); refusal != 0)
        return refusal;
    Stop();
    // The parsed address is dereferenced untested, which relies on the refusal check above.
    const std::vector<std::string> argv = PingArguments(ParseGatewayAddress(address)->Host());
    std::string line;
    for (const std::string& a : argv)
        line += (line.empty() ? "" : " ") + a;
    LogEvent(EVENT_INFO, line);
    // The output function is shared with the posted work, which may outlive the worker.
    auto shared = std::make_shared<OutputFn>(std::move(onOutput));
    m_worker = std::jthread([this, argv, shared](std::stop_token stop) {
        CRedirector child;
        const bool started = child.Open(argv);
        std::string shown;
        // Each wait lasts at most 100 ms, so a stop request is noticed soon. A ping that could not
        // be started skips the loop and still reports its end below.
        while (started && !stop.stop_requested() && !child.WaitForEnd(std::chrono::milliseconds(100))) {
            std::string now = child.Output();
            if (now != shown) {
                shown = now;
                m_post([shared, now] { (*shared)(now, false); });
            }
        }
        child.Close();
        if (!stop.stop_requested()) {
            // This last read includes output that arrived after the final poll.
            std::string all = child.Output();
            m_post([shared, all] { (*shared)(all, true); });
        }
    });
    return 0;
}

void CPingRunner::Stop()
{
    if (m_worker.joinable()) {
        m_worker.request_stop();
        m_worker.join();
    }
}
