// The gateway's web service as the stand-in answers it: the generated service class with every
// operation filled from the runtime state, and the server that accepts connections on
// 127.0.0.1 and serves each on a thread of its own.
#pragma once

#include "soapXmlDaWebServiceService.h"

#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CRuntimeState;

// One item of a subscription: its name and the client's handle for it, if it gave one.
struct CSubscribedItem {
    std::string m_strName;
    std::optional<std::string> m_handle;
};

// Subscriptions of the OPC XML-DA polled-refresh model: a handle per set of items.
class CSubscriptions {
public:
    // Keeps the items under a new handle and returns it; never fails.
    std::string Add(std::vector<CSubscribedItem> items);
    // The items of the handle; false for an unknown handle.
    bool Items(const std::string& handle, std::vector<CSubscribedItem>& items) const;
    // Forgets the handle; false for an unknown one.
    bool Remove(const std::string& handle);

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<CSubscribedItem>> m_subscriptions; // guarded by m_mutex
    unsigned m_nNext = 1;                                            // guarded by m_mutex
};

// One context: the master that accepts, or a copy that serves one connection.
class CRuntimeService : public XmlDaWebServiceService {
public:
    CRuntimeService(CRuntimeState& state, CSubscriptions& subscriptions);
    CRuntimeService(const CRuntimeService& accepting); // serves one accepted connection
    CRuntimeService* copy() override;

    int GetSystemTime(_GetSystemTime*, _GetSystemTimeResponse&) override;
    int SetSystemTime(_SetSystemTime*, _SetSystemTimeResponse&) override;
    int GetConfigFile(_GetConfigFile*, _GetConfigFileResponse&) override;
    int SetCommand(_SetCommand*, _SetCommandResponse&) override;
    int GetUser(_GetUser*, _GetUserResponse&) override;
    int AddUser(_AddUser*, _AddUserResponse&) override;
    int DeleteUser(_DeleteUser*, _DeleteUserResponse&) override;
    int GetFirmWareInfo(_GetFirmWareInfo*, _GetFirmWareInfoResponse&) override;
    int GetMemoryInfo(_GetMemoryInfo*, _GetMemoryInfoResponse&) override;
    int GetNetWorkParameter(_GetNetWorkParameter*, _GetNetWorkParameterResponse&) override;
    int SetNetWorkParameter(_SetNetWorkParameter*, _SetNetWorkParameterResponse&) override;
    int GetSerialPortParameter(_GetSerialPortParameter*, _GetSerialPortParameterResponse&) override;
    int SetSerialPortParameter(_SetSerialPortParameter*, _SetSerialPortParameterResponse&) override;
    int GetAlarmList(_GetAlarmList*, _GetAlarmListResponse&) override;
    int GetBrowseList(_GetBrowseList*, _GetBrowseListResponse&) override;
    int GetHistoryList(_GetHistoryList*, _GetHistoryListResponse&) override;
    int DeleteHistoryList(_DeleteHistoryList*, _DeleteHistoryListResponse&) override;
    int DeleteAllHistory(_DeleteAllHistory*, _DeleteAllHistoryResponse&) override;
    int Browse(_Browse*, _BrowseResponse&) override;
    int GetProperties(_GetProperties*, _GetPropertiesResponse&) override;
    int GetStatus(_GetStatus*, _GetStatusResponse&) override;
    int Read(_Read*, _ReadResponse&) override;
    int Subscribe(_Subscribe*, _SubscribeResponse&) override;
    int SubscriptionCancel(_SubscriptionCancel*, _SubscriptionCancelResponse&) override;
    int SubscriptionPolledRefresh(_SubscriptionPolledRefresh*, _SubscriptionPolledRefreshResponse&) override;
    int Write(_Write*, _WriteResponse&) override;

private:
    char* Text(const std::string& text);
    time_t* TimeOf(time_t value);
    ReplyBase* Reply(time_t received);
    ItemValue* Value(const char* name, const RequestOptions* options, time_t now);

    CRuntimeState& m_state;
    CSubscriptions& m_subscriptions;
};

// Accepts connections on 127.0.0.1 and serves each on its own thread (at most kMaxWorkers at a
// time; beyond that the accepting thread serves the connection itself).
class CRuntimeServer {
public:
    static constexpr std::size_t kMaxWorkers = 16;

    explicit CRuntimeServer(CRuntimeState& state);
    ~CRuntimeServer(); // Stop

    // Binds 127.0.0.1:port (0 picks a free port). False with the reason when it cannot.
    bool Bind(int port, std::string& error);
    // The bound port; 0 before Bind succeeded.
    int Port() const { return m_nPort; }
    // Starts the accepting thread; once, after Bind succeeded.
    void Start();
    // Ends accepting, then joins every thread; each ends within its receive/send time-outs.
    void Stop();

private:
    void AcceptLoop();
    void ReapFinished(bool all);

    CRuntimeState& m_state;
    CSubscriptions m_subscriptions;
    CRuntimeService m_master;
    int m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_acceptThread;
    struct CWorker {
        std::thread m_thread;
        std::atomic<bool> m_bDone{false};
    };
    std::list<CWorker> m_workers; // touched by the accepting thread only (and Stop after it ended)
};
