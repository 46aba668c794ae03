// The gateway settings that the stand-in keeps in memory: network adapters, serial-port modes,
// its clock offset and update interval, and its user accounts.
#pragma once

#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct CNetworkSettings {
    // Absent members were never given; they are answered absent as well.
    std::optional<std::string> Name, IP, Mask, Gateway, PrimaryDNS, SecondardDNS, PrimaryWINS, SecondardWINS;
};

struct CSerialPortSettings {
    std::string Name;
    int Mode = 0; // 0 RS232, 1 RS485
};

struct CUserAccount {
    std::string Name;
    std::string Password;
    std::uint32_t Permission = 0;
};

// Thread-safe; every getter returns a copy.
class CGatewayParameters {
public:
    CGatewayParameters();

    std::vector<CNetworkSettings> Network() const;
    // Each adapter given replaces the one of the same name (ignoring case) or is appended.
    void SetNetwork(const std::vector<CNetworkSettings>& adapters);

    std::vector<CSerialPortSettings> SerialPorts() const;
    // Each port given replaces the mode of the port of the same name (ignoring case) or is appended.
    void SetSerialPorts(const std::vector<CSerialPortSettings>& ports);

    // The gateway's clock as wall-clock seconds: the PC's local wall time at the start, then what
    // SetClock set, running on with the system clock.
    std::time_t Now() const;
    void SetClock(std::time_t gatewayTime);
    // The update interval in minutes (0 until one is set).
    std::uint32_t UpdateInterval() const;
    void SetUpdateInterval(std::uint32_t minutes);

    std::vector<CUserAccount> Users() const;
    // Adds or replaces the account of the same name (exact).
    void AddUser(const CUserAccount& user);
    // Removes the account of the name; false when there is none.
    bool DeleteUser(const std::string& name);

private:
    mutable std::mutex m_mutex;
    std::vector<CNetworkSettings> m_network;  // guarded by m_mutex
    std::vector<CSerialPortSettings> m_ports; // guarded by m_mutex
    std::time_t m_clockOffset = 0;            // guarded by m_mutex
    std::uint32_t m_nUpdateInterval = 0;      // guarded by m_mutex
    std::vector<CUserAccount> m_users;        // guarded by m_mutex
};

// Memory figures of the machine, as the gateway reports its own.
struct CMemoryFigures {
    std::uint32_t MemoryLoad = 0; // percent in use
    std::uint32_t TotalPhys = 0;  // bytes, at most 4294967295
    std::uint32_t UsedPhys = 0;   // bytes, at most 4294967295
};

// Takes MemTotal and MemAvailable (kB) from text in the form of /proc/meminfo; sizes beyond
// 32 bits read as 4294967295. All zero when MemTotal is missing.
CMemoryFigures ParseMemInfo(const std::string& text);
// ParseMemInfo of /proc/meminfo; all zero when it cannot be read.
CMemoryFigures ReadMemoryFigures();
