// Starting and stopping monitoring, in remote mode and with the local runtime: what is saved,
// which process runs, what is sent, and that a stopped session's replies are not applied.
#include "LoopbackPeers.h"
#include "support/RecordingSink.h"

#include "gateway/ProductIdentity.h"
#include "gateway/RuntimeCommand.h"
#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/DocDialogs.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/Globals.h"
#include "model/ProgramDirectory.h"
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;

class CHintCounter : public IDocObserver {
public:
    void OnUpdate(IDocObserver*, DocHint hint, const CDocUpdate&) override { m_count += hint == HINT_MONITORING; }
    int m_count = 0;
};

// A gateway that records the stop commands it receives.
class CStopRecorder : public CTestGatewayService {
public:
    int SetCommand(_SetCommand* request, _SetCommandResponse&) override
    {
        std::lock_guard lock(m_lock);
        m_firmware = request && request->szFirmWare ? request->szFirmWare : "";
        m_action = request ? static_cast<int>(request->nActionID) : -1;
        ++m_calls;
        return SOAP_OK;
    }
    std::mutex m_lock;
    std::string m_firmware;
    int m_action = -1;
    int m_calls = 0;
};

// A program directory of our own, with the project file beside it.
class MonitoringControl : public ::testing::Test {
protected:
    MonitoringControl()
    {
        m_dir = fs::temp_directory_path() / ("velmora-monitor-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "program");
        SetProgramDirectory((m_dir / "program").string());
        g_nMonitorMode = MONITOR_REMOTE;
        g_bMonitoring = false;
        m_doc.Subscribe(&m_hints);
        m_doc.SetRuntimeStopCommand([this] {
            ++m_stopCommands;
            return true;
        });
        BuildProject();
    }
    ~MonitoringControl() override
    {
        m_doc.LocalRuntime().Stop();
        m_doc.Unsubscribe(&m_hints);
        g_bMonitoring = false;
        g_nMonitorMode = MONITOR_REMOTE;
        SetProgramDirectory({});
        fs::remove_all(m_dir);
    }

    void BuildProject()
    {
        auto driver = std::make_unique<CDriver>();
        driver->SetName("Line");
        driver->PluginType = PLUGIN_NETWORK;
        CDriver* added = driver.get();
        m_doc.AddDriver(driver.release(), false);
        auto channel = std::make_unique<CNetWorkChannel>();
        channel->SetName("Net");
        auto device = std::make_unique<CDevice>();
        device->SetName("PLC");
        auto tag = std::make_unique<CTagItem>();
        tag->ItemID = "Speed";
        m_tag = device->AddTag(std::move(tag));
        channel->AddDevice(std::move(device));
        m_channel = added->AddChannel(std::move(channel));
        m_doc.SetModified(true);
    }

    // The stand-in runtime: writes its argument beside itself and then waits to be ended.
    void InstallStandInRuntime()
    {
        const fs::path exe = m_dir / "program" / kLocalRuntimeName;
        std::ofstream(exe) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.argument\"\nexec sleep 600\n";
        fs::permissions(exe, fs::perms::owner_all);
    }

    std::string ArgumentOfRuntime()
    {
        const std::string path = (m_dir / "program" / kLocalRuntimeName).string() + ".argument";
        // The file appears before the script has written into it: wait for its text.
        std::string text;
        for (int i = 0; i < 1000 && text.empty(); ++i) {
            std::ifstream in(path);
            text.assign(std::istreambuf_iterator<char>(in), {});
            if (text.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    std::string Project() const { return (m_dir / "Project.vmp").string(); }

    fs::path m_dir;
    CDoc m_doc;
    CHintCounter m_hints;
    int m_stopCommands = 0;
    CTagItem* m_tag = nullptr;
    CChannel* m_channel = nullptr;
};

TEST_F(MonitoringControl, RemoteModeNeitherSavesNorTouchesAProcess)
{
    g_nMessageCount = 12;
    ASSERT_TRUE(m_doc.OnStartMonitor());
    EXPECT_TRUE(g_bMonitoring);
    EXPECT_TRUE(m_channel->GetMonitorFlag());
    EXPECT_EQ(0, g_nMessageCount);
    EXPECT_EQ(-1, m_doc.LocalRuntime().ProcessId());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.GetPathName().empty());
    const unsigned session = CurrentMonitorGeneration();
    EXPECT_TRUE(IsMonitorGenerationCurrent(session));

    m_tag->SetValue("42", 14, "24-01-01 00:00:00");
    m_doc.OnStopMonitor();
    EXPECT_FALSE(g_bMonitoring);
    EXPECT_FALSE(m_channel->GetMonitorFlag());
    EXPECT_EQ(9, m_tag->GetQuality());
    EXPECT_EQ(0, m_stopCommands);
    EXPECT_EQ(2, m_hints.m_count);
    // A reply of the stopped session, and of it after a new start, is not applied.
    EXPECT_FALSE(IsMonitorGenerationCurrent(session));
    ASSERT_TRUE(m_doc.OnStartMonitor());
    EXPECT_FALSE(IsMonitorGenerationCurrent(session));
    EXPECT_TRUE(IsMonitorGenerationCurrent(CurrentMonitorGeneration()));
    m_doc.OnStopMonitor();
}

TEST_F(MonitoringControl, LocalModeSavesAndRunsTheRuntimeOfTheProgramDirectory)
{
    InstallStandInRuntime();
    m_doc.SetPathName(Project());
    m_doc.OnMonitorModeLocal();
    RecordingSink sink;
    ASSERT_TRUE(m_doc.OnStartMonitor());
    EXPECT_TRUE(g_bMonitoring);
    EXPECT_TRUE(fs::exists(Project()));
    EXPECT_FALSE(m_doc.IsModified());
    const pid_t first = m_doc.LocalRuntime().ProcessId();
    EXPECT_TRUE(m_doc.LocalRuntime().IsRunning());
    EXPECT_EQ(Project(), ArgumentOfRuntime());
    EXPECT_TRUE(sink.Contains(kLocalRuntimeName));  // the executable's name comes first
    EXPECT_TRUE(sink.Contains("VelmoraRunTime is stop!"));
    EXPECT_TRUE(sink.Contains("VelmoraRunTime is running now!"));

    m_doc.OnStopMonitor();
    EXPECT_EQ(1, m_stopCommands);
    EXPECT_FALSE(g_bMonitoring);

    // A new start ends the runtime it started before it starts the next.
    ASSERT_TRUE(m_doc.OnStartMonitor());
    EXPECT_FALSE(IsProcessRunning(first));
    EXPECT_NE(first, m_doc.LocalRuntime().ProcessId());
    EXPECT_TRUE(m_doc.LocalRuntime().IsRunning());
    m_doc.OnStopMonitor();
}

TEST_F(MonitoringControl, RuntimeIsNotStartedWhenItCannotBe)
{
    struct Case {
        const char* what;
        bool installRuntime;
        std::string path;  // empty: the project has no file and the save dialog is cancelled
        const char* error;
    };
    const Case cases[] = {
        {"save cancelled", true, "", "not saved"},  // first: the project is bound to no file yet
        {"save failed", true, "no/such/dir/Project.vmp", "not saved"},
        {"missing executable", false, "Project.vmp", "is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.installRuntime)
            InstallStandInRuntime();
        else
            fs::remove(m_dir / "program" / kLocalRuntimeName);
        if (!c.path.empty())
            m_doc.SetPathName((m_dir / c.path).string());
        m_doc.OnMonitorModeLocal();
        m_doc.SetModified(true);
        RecordingSink sink;
        EXPECT_FALSE(m_doc.OnStartMonitor());
        EXPECT_FALSE(g_bMonitoring);
        EXPECT_EQ(-1, m_doc.LocalRuntime().ProcessId());
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_TRUE(sink.ContainsPart(EVENT_ERROR, c.error));
        EXPECT_FALSE(sink.Contains("VelmoraRunTime is running now!"));
        EXPECT_EQ(0, m_hints.m_count);
    }
}

TEST_F(MonitoringControl, OnlyTheRuntimeOfTheOwnProgramDirectoryIsEnded)
{
    // Copies of one program under the runtime's name, one in our program directory and one
    // elsewhere; only the first belongs to this tool.
    fs::create_directories(m_dir / "elsewhere");
    const fs::path own = m_dir / "program" / kLocalRuntimeName;
    const fs::path foreign = m_dir / "elsewhere" / kLocalRuntimeName;
    fs::copy_file("/bin/sleep", own);
    fs::copy_file("/bin/sleep", foreign);
    const pid_t ownPid = SpawnProcess({own.string(), "600"});
    const pid_t foreignPid = SpawnProcess({foreign.string(), "600"});
    ASSERT_GT(ownPid, 0);
    ASSERT_GT(foreignPid, 0);
    for (int i = 0; i < 1000 && FindProcessesByExecutable(own.string()).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    EXPECT_TRUE(m_doc.LocalRuntime().Stop());
    EXPECT_FALSE(IsProcessRunning(ownPid));
    EXPECT_TRUE(IsProcessRunning(foreignPid));
    TerminateProcess(foreignPid, std::chrono::seconds(2));
}

TEST_F(MonitoringControl, StopInLocalModeSendsTheStopCommandToTheRuntime)
{
    CServing<CStopRecorder> runtime;
    m_doc.SetRuntimeStopCommand([&runtime] {
        CGatewayEndpoint endpoint;
        endpoint.m_mode = GatewayMode::Local;
        endpoint.m_nLocalPort = runtime.Port();
        return SendRuntimeStopCommand(endpoint);
    });
    m_doc.OnMonitorModeLocal();
    m_doc.OnStopMonitor();
    std::lock_guard lock(runtime.m_lock);
    EXPECT_EQ(1, runtime.m_calls);
    EXPECT_EQ(0, runtime.m_action);
    EXPECT_EQ(kProductIdentifier, runtime.m_firmware);

    // An unreachable runtime is a failed stop, not an error of the stop command.
    CRefusingPort refusing;
    CGatewayEndpoint unreachable;
    unreachable.m_mode = GatewayMode::Local;
    unreachable.m_nLocalPort = refusing.Port();
    EXPECT_FALSE(SendRuntimeStopCommand(unreachable));
}

} // namespace
