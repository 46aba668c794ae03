/*
 * Swaps gateway projects in and out and advances the simulation built on the current one. Loading
 * a file, an upload and the gateway commands all end in Install, which replaces the project and
 * then resets the values, history declarations and update interval derived from it. Tick then
 * works from those stores and the project's device tree. m_mutex covers the project copies and is
 * not recursive, so it must be free when Install or Project is called.
 */
#include "runtime/RuntimeState.h"

#include <charconv>

CRuntimeState::CRuntimeState() = default;

bool CRuntimeState::LoadProjectFile(const std::string& path, std::string& error)
{
    CRuntimeProject project;
    const Result result = ReadRuntimeProjectFile(path, project);
    if (!result) {
        error = result.m_where > 0 ? path + ", line " + std::to_string(result.m_where) + ": " + result.m_error
                                   : result.m_error;
        m_messages.Add("Error", "Failed to load project '" + path + "': " + error, m_parameters.Now());
        return false;
    }
    Install(std::move(project));
    m_messages.AddInformation("Project '" + path + "' loaded", m_parameters.Now());
    return true;
}

void CRuntimeState::LoadProject(CRuntimeProject project, const std::string& origin)
{
    Install(std::move(project));
    m_messages.AddInformation("Project from " + origin + " loaded", m_parameters.Now());
}

void CRuntimeState::Install(CRuntimeProject project)
{
    // The items, the recorded tags and the interval are taken out first, because the project is
    // moved from below.
    const std::vector<CRuntimeItem> items = project.Items();
    std::vector<CHistoryTagInfo> recorded;
    for (const CRuntimeItem& item : items)
        if (item.SaveToHistory != 0)
            recorded.push_back({item.Name, DataTypeName(item.DataType), item.Description});
    // A negative interval becomes 0; cast directly, -1 would turn into 4294967295.
    const auto interval = static_cast<std::uint32_t>(project.UpdateInterval < 0 ? 0 : project.UpdateInterval);
    {
        std::lock_guard lock(m_mutex);
        m_project = std::move(project);
    }
    m_values.Reset(items);
    m_history.Declare(recorded);
    m_parameters.SetUpdateInterval(interval);
}

CRuntimeProject CRuntimeState::Project() const
{
    std::lock_guard lock(m_mutex);
    return m_project;
}

void CRuntimeState::Tick()
{
    // The local copy keeps one step number for the whole tick, even if a restart zeroes m_nStep
    // meanwhile.
    const std::uint64_t step = ++m_nStep;
    const std::time_t now = m_parameters.Now();
    for (const CHistoryTagInfo& info : m_history.Items())
        if (auto reading = m_values.Read(info.m_strName, step, now))
            m_history.Record(info.m_strName, {now, reading->m_strValue, 192});

    std::lock_guard lock(m_mutex);
    for (const CRuntimeDriver& driver : m_project.Drivers) {
        const bool serial = driver.PluginType == 2;
        for (const CRuntimeChannel& channel : driver.Channels) {
            const std::string port = serial ? "COM" + std::to_string(channel.Port + 1) : std::string("TCP");
            for (const CRuntimeDevice& device : channel.Devices) {
                // from_chars leaves station untouched when the text does not start with a number,
                // so such a device gets 1.
                int station = 1;
                std::from_chars(device.StationID.data(), device.StationID.data() + device.StationID.size(), station);
                // One register per tag, held between 1 and 8: no tags give 1, 12 tags give 8.
                std::vector<std::uint16_t> registers(std::max<std::size_t>(1, std::min<std::size_t>(device.Tags.size(), 8)));
                for (std::size_t i = 0; i < registers.size(); ++i)
                    registers[i] = static_cast<std::uint16_t>((step + i) & 0xFFFF);
                const CFramePair frames = MakeModbusFrames(serial, static_cast<std::uint8_t>(station),
                                                           static_cast<std::uint16_t>(step), 0, registers);
                m_messages.Add(port + " TX:", frames.m_strRequest, now);
                m_messages.Add(port + " RX:", frames.m_strResponse, now);
            }
        }
    }
}

bool CRuntimeState::Command(std::uint32_t action)
{
    const std::time_t now = m_parameters.Now();
    switch (action) {
    case 1: {
        // Reinstalling a copy of the running project resets the stores without reading a file.
        Install(Project());
        m_nStep = 0;
        m_messages.AddInformation("Gateway restarted", now);
        return true;
    }
    case 2: {
        {
            std::lock_guard lock(m_mutex);
            m_dropped = m_project;
            m_bHaveDropped = true;
        }
        Install(CRuntimeProject());
        m_messages.AddInformation("Configuration file deleted", now);
        return true;
    }
    case 3: {
        CRuntimeProject project;
        {
            // The copy is made in its own scope so that the lock is released before Install takes
            // it again.
            std::lock_guard lock(m_mutex);
            if (!m_bHaveDropped)
                return true; // nothing was deleted: the running project is the recovered one
            project = m_dropped;
        }
        Install(std::move(project));
        m_messages.AddInformation("Configuration file recovered", now);
        return true;
    }
    default:
        return false;
    }
}

void CRuntimeState::RequestStop()
{
    // exchange returns the previous flag, so of several concurrent callers just the first reaches
    // the hook.
    if (m_bStop.exchange(true))
        return;
    if (m_stopHook)
        m_stopHook();
}
