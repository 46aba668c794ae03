// Everything the gateway stand-in holds while it runs: the loaded project, the live values, the
// messages, the history and the gateway settings, with the simulation step that moves them on.
#pragma once

#include "gateway/ProductIdentity.h"
#include "runtime/GatewayParameters.h"
#include "runtime/HistoryStore.h"
#include "runtime/LiveValues.h"
#include "runtime/MessageLog.h"
#include "runtime/RuntimeProject.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>

class CRuntimeState {
public:
    CRuntimeState();

    // Loads a project file, replacing the running project. False with the reason (the running
    // project stays) when the file cannot be read.
    bool LoadProjectFile(const std::string& path, std::string& error);
    // Replaces the running project by one read elsewhere (an upload); `origin` names it in the
    // information message. Never fails.
    void LoadProject(CRuntimeProject project, const std::string& origin);
    // A copy of the running project (an empty one when none was loaded).
    CRuntimeProject Project() const;

    // One simulation step: values move on, history is recorded, each device exchanges a frame.
    void Tick();
    // Steps since the start or the last restart command.
    std::uint64_t Step() const { return m_nStep.load(); }

    // The gateway commands: 1 restart the simulation, 2 drop the project (kept for recovery),
    // 3 recover the dropped project. False for other actions.
    bool Command(std::uint32_t action);

    // Asks the process to stop: sets the flag and calls the stop hook once.
    void RequestStop();
    bool StopRequested() const { return m_bStop.load(); }
    // Called by RequestStop (on the calling thread); set before serving starts.
    void SetStopHook(std::function<void()> hook) { m_stopHook = std::move(hook); }

    // The firmware name GetFirmWareInfo answers with (the product identifier unless set).
    void SetFirmwareName(std::string name) { m_strFirmware = std::move(name); }
    const std::string& FirmwareName() const { return m_strFirmware; }

    CLiveValues& Values() { return m_values; }
    CMessageLog& Messages() { return m_messages; }
    CHistoryStore& History() { return m_history; }
    CGatewayParameters& Parameters() { return m_parameters; }

private:
    void Install(CRuntimeProject project); // takes m_mutex

    mutable std::mutex m_mutex;
    CRuntimeProject m_project;        // guarded by m_mutex
    CRuntimeProject m_dropped;        // guarded by m_mutex: the project before command 2
    bool m_bHaveDropped = false;      // guarded by m_mutex
    std::atomic<std::uint64_t> m_nStep{0};
    std::atomic<bool> m_bStop{false};
    std::function<void()> m_stopHook;
    std::string m_strFirmware = kProductIdentifier; // set before serving starts
    CLiveValues m_values;
    CMessageLog m_messages;
    CHistoryStore m_history;
    CGatewayParameters m_parameters;
};
