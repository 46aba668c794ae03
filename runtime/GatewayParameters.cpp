/*
 * Keeps the gateway settings in memory behind one mutex, and separately turns the system's memory
 * report into figures. Getters copy their setting out under the lock, so a caller works on a
 * snapshot. Network and port setters merge into the list already held, while the clock is kept
 * only as an offset that is added to system time on each read. The memory functions use none of
 * this state.
 */
#include "runtime/GatewayParameters.h"

#include "platform/TextUtil.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

CGatewayParameters::CGatewayParameters()
{
    // A gateway's clock keeps wall time: the stand-in starts at the PC's local wall-clock reading,
    // carried as seconds, so clock and history show the local time the user sees.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_gmtoff is the zone's distance from UTC in seconds: at UTC+2 it is 7200, and Now() then
    // runs 7200 ahead of std::time. If the conversion fails, the offset stays 0.
    if (::localtime_r(&now, &local) != nullptr)
        m_clockOffset = local.tm_gmtoff;
    CNetworkSettings adapter;
    adapter.Name = "NetWork1";
    adapter.IP = "127.0.0.1";
    adapter.Mask = "255.0.0.0";
    adapter.Gateway = "127.0.0.1";
    adapter.PrimaryDNS = "127.0.0.1";
    m_network.push_back(adapter);
    m_ports = {{"COM1", 0}, {"COM2", 0}};
}

std::vector<CNetworkSettings> CGatewayParameters::Network() const
{
    std::lock_guard lock(m_mutex);
    return m_network;
}

void CGatewayParameters::SetNetwork(const std::vector<CNetworkSettings>& adapters)
{
    std::lock_guard lock(m_mutex);
    for (const CNetworkSettings& adapter : adapters) {
        bool replaced = false;
        // Both names must be present to match, so an adapter without a name is appended. A match
        // replaces the whole entry, so members absent from the new one become absent here too.
        for (CNetworkSettings& kept : m_network)
            if (kept.Name && adapter.Name && EqualsNoCase(*kept.Name, *adapter.Name)) {
                kept = adapter;
                replaced = true;
                break;
            }
        if (!replaced)
            m_network.push_back(adapter);
    }
}

std::vector<CSerialPortSettings> CGatewayParameters::SerialPorts() const
{
    std::lock_guard lock(m_mutex);
    return m_ports;
}

void CGatewayParameters::SetSerialPorts(const std::vector<CSerialPortSettings>& ports)
{
    std::lock_guard lock(m_mutex);
    for (const CSerialPortSettings& port : ports) {
        bool replaced = false;
        // Only the mode is taken over: "com1" with mode 1 leaves the entry spelled "COM1".
        for (CSerialPortSettings& kept : m_ports)
            if (EqualsNoCase(kept.Name, port.Name)) {
                kept.Mode = port.Mode;
                replaced = true;
                break;
            }
        if (!replaced)
            m_ports.push_back(port);
    }
}

std::time_t CGatewayParameters::Now() const
{
    std::lock_guard lock(m_mutex);
    return std::time(nullptr) + m_clockOffset;
}

void CGatewayParameters::SetClock(std::time_t gatewayTime)
{
    std::lock_guard lock(m_mutex);
    // Storing the difference lets the clock run on: set to 4600 when the system reads 1000, the
    // offset is 3600, and ten seconds later Now() gives 4610.
    m_clockOffset = gatewayTime - std::time(nullptr);
}

std::uint32_t CGatewayParameters::UpdateInterval() const
{
    std::lock_guard lock(m_mutex);
    return m_nUpdateInterval;
}

void CGatewayParameters::SetUpdateInterval(std::uint32_t minutes)
{
    std::lock_guard lock(m_mutex);
    m_nUpdateInterval = minutes;
}

std::vector<CUserAccount> CGatewayParameters::Users() const
{
    std::lock_guard lock(m_mutex);
    return m_users;
}

void CGatewayParameters::AddUser(const CUserAccount& user)
{
    std::lock_guard lock(m_mutex);
    // Replacing in place keeps names unique and the order of accounts unchanged.
    for (CUserAccount& kept : m_users)
        if (kept.Name == user.Name) {
            kept = user;
            return;
        }
    m_users.push_back(user);
}

bool CGatewayParameters::DeleteUser(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    return std::erase_if(m_users, [&](const CUserAccount& u) { return u.Name == name; }) > 0;
}

CMemoryFigures ParseMemInfo(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    unsigned long long totalKb = 0, availableKb = 0;
    bool haveTotal = false, haveAvailable = false;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key;
        unsigned long long value = 0;
        // Lines without a number as second field are skipped; the unit after the number is not
        // read.
        if (!(fields >> key >> value))
            continue;
        if (key == "MemTotal:") {
            totalKb = value;
            haveTotal = true;
        } else if (key == "MemAvailable:") {
            availableKb = value;
            haveAvailable = true;
        }
    }
    CMemoryFigures figures;
    if (!haveTotal || totalKb == 0)
        return figures;
    // Falling back to the total gives a use of 0 and keeps the unsigned subtraction below from
    // wrapping.
    if (!haveAvailable || availableKb > totalKb)
        availableKb = totalKb;
    const unsigned long long usedKb = totalKb - availableKb;
    auto clamp = [](unsigned long long kb) {
        // 4194304 kB would be 4294967296 bytes, one more than 32 bits hold, so it becomes
        // 4294967295.
        const unsigned long long bytes = kb * 1024ULL;
        return static_cast<std::uint32_t>(bytes > 4294967295ULL ? 4294967295ULL : bytes);
    };
    figures.TotalPhys = clamp(totalKb);
    figures.UsedPhys = clamp(usedKb);
    // Worked out from the unclamped kB, so it also holds for large memories: 2000000 used of
    // 8000000 gives 25. The fraction is cut off.
    figures.MemoryLoad = static_cast<std::uint32_t>(usedKb * 100 / totalKb);
    return figures;
}

CMemoryFigures ReadMemoryFigures()
{
    std::ifstream file("/proc/meminfo");
    if (!file)
        return {};
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ParseMemInfo(text);
}
