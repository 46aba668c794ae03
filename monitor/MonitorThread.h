// The worker that polls the gateway while monitoring runs: a Read of the items handed to it,
// a wait of 250 ms, a GetMessages, another 250 ms; 100 ms sleeps while monitoring is off.
// It holds no lock across a call and never touches the project tree or a window: each Read's
// outcome goes to the deliver function, which must hand it to the GUI thread.
#pragma once

#include "model/Globals.h"

#include "monitor/Monitoring.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

class CMonitorThread {
public:
    using Deliver = std::function<void(CReadOutcome outcome)>;

    // The client and the deliver function must stay valid until Stop has returned.
    CMonitorThread(IGatewayClient& client, Deliver deliver);
    // Stops and joins the worker.
    ~CMonitorThread();
    CMonitorThread(const CMonitorThread&) = delete;
    CMonitorThread& operator=(const CMonitorThread&) = delete;

    // Starts the worker; false when it already runs or cannot be started.
    bool Start();
    // Asks the worker to stop, which cuts every wait short, and joins it (a call in progress
    // ends within the endpoint's time-outs). Safe to call again.
    void Stop();
    bool IsRunning() const { return m_worker.joinable(); }

    // Any thread: the item names the next Read carries. A list that differs from the current
    // one gets a new version, so that outcomes of the old list are dropped.
    void SetItems(std::vector<std::string> itemNames);
    // Any thread: a new monitoring session; outcomes and messages of the earlier sessions are
    // dropped. Sessions are the document's monitoring generations, which starting, stopping and
    // emptying the project renew.
    void NewSession() { NewMonitorGeneration(); }
    std::uint64_t Session() const { return CurrentMonitorGeneration(); }
    std::uint64_t ListVersion() const;
    // The item names the next Read carries.
    std::vector<std::string> Items() const;

    // The waits of a cycle (tests shorten them).
    void SetWaits(std::chrono::milliseconds afterCall, std::chrono::milliseconds idle);

private:
    void Run(std::stop_token stop);
    // Waits up to the time or until stopped; true when stopped.
    bool WaitStopped(const std::stop_token& stop, std::chrono::milliseconds time);
    void Cycle(const std::stop_token& stop);

    IGatewayClient& m_client;
    Deliver m_deliver;
    mutable std::mutex m_mutex;  // guards the items, the version and the waits
    std::condition_variable_any m_wake;
    std::vector<std::string> m_items;
    std::uint64_t m_listVersion = 0;
    std::chrono::milliseconds m_afterCall{250};
    std::chrono::milliseconds m_idle{100};
    std::jthread m_worker;
};
