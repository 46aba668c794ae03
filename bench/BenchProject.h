// Generated projects for the benchmarks: tags spread over drivers, channels, devices and groups
// as in a plant's project, and their item names as monitoring asks for them.
#pragma once

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/TagItem.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace bench {

inline constexpr int kDataTypes[] = {1, 3, 4, 6, 8};  // the common scalar types

inline void AddTags(CGroup& owner, const CDriver& driver, std::size_t count, std::size_t& serial)
{
    for (std::size_t i = 0; i < count; ++i, ++serial) {
        const CRegDef& reg = driver.RegDefs[serial % driver.RegDefs.size()];
        auto tag = std::make_unique<CTagItem>();
        tag->ItemID = "Tag" + std::to_string(i);
        tag->RegisterID = reg.RegID;
        tag->RegisterName = reg.RegName;
        tag->Digital = reg.IsDigital;
        tag->Writable = reg.Writable;
        tag->Address = std::to_string(1 + serial % 9000);
        tag->DataType = reg.IsDigital ? 1 : kDataTypes[serial % std::size(kDataTypes)];
        tag->ModbusType = static_cast<int>(serial % 4);
        tag->ModbusAddr = static_cast<int>(1 + (serial / 4) % 1024);
        tag->Description = "Line " + std::to_string(serial % 17) + " temperature & pressure <main>";
        tag->EnableScaling = serial % 3 == 0;
        tag->SaveToHistory = serial % 5 == 0 ? 1 : 0;
        tag->SetParent(&owner);
        owner.AddTag(std::move(tag));
    }
}

// A project of n tags: drivers of 2 network channels x 5 devices, each device holding up to
// 40 tags of its own and 2 groups of 30.
inline void BuildProject(CDoc& doc, std::size_t n)
{
    doc.UpdateInterval = 1000;
    std::size_t serial = 0;
    for (int d = 0; serial < n; ++d) {
        auto driver = std::make_unique<CDriver>();
        driver->SetName("Line" + std::to_string(d));
        driver->PluginName = "Modbus TCP Device";
        if (!driver->LoadProtocol() || driver->RegDefs.empty()) {
            std::fprintf(stderr, "bench: the Modbus TCP template was not found beside the program\n");
            std::exit(1);
        }
        CDriver& line = *driver;
        doc.AddDriver(driver.release(), false);
        for (int c = 0; c < 2 && serial < n; ++c) {
            auto network = std::make_unique<CNetWorkChannel>();
            network->SetName("Net" + std::to_string(c));
            network->IP = "127.0.0.1";
            CChannel& channel = *line.AddChannel(std::move(network));
            for (int v = 0; v < 5 && serial < n; ++v) {
                auto made = std::make_unique<CDevice>();
                made->SetName("PLC" + std::to_string(v));
                made->StationID = std::to_string(v + 1);
                auto& device = static_cast<CDevice&>(*channel.AddDevice(std::move(made)));
                AddTags(device, line, std::min<std::size_t>(40, n - serial), serial);
                for (int g = 0; g < 2 && serial < n; ++g) {
                    auto group = std::make_unique<CGroup>();
                    group->SetName("Group" + std::to_string(g));
                    AddTags(*device.AddGroup(std::move(group)), line, std::min<std::size_t>(30, n - serial), serial);
                }
            }
        }
    }
}

// The dotted names of every tag below the drivers, in tree order.
inline std::vector<std::string> ItemNames(const CDoc& doc)
{
    std::vector<std::string> names;
    auto add = [&](const CGroup& group) {
        for (const auto& tag : group.GetTags())
            names.push_back(tag->GetFullName());
    };
    for (const auto& node : doc.Drivers()) {
        const auto& driver = static_cast<const CDriver&>(*node);
        for (std::size_t c = 0; c < driver.GetChannelCount(); ++c) {
            const CChannel& channel = *driver.GetChannel(c);
            for (std::size_t v = 0; v < channel.GetDeviceCount(); ++v) {
                const CDevice& device = *channel.GetDevice(v);
                add(device);
                for (std::size_t g = 0; g < device.GetGroupCount(); ++g)
                    add(*device.GetGroup(g));
            }
        }
    }
    return names;
}

// A directory of this process under the temporary directory; removed with the object.
class CScratchDir {
public:
    CScratchDir()
        : m_path(std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~CScratchDir()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Saves a generated project of n tags; exits when it cannot be saved.
inline void SaveProject(const std::string& path, std::size_t n)
{
    CDoc doc;
    BuildProject(doc, n);
    if (!doc.OnSaveDocument(path)) {
        std::fprintf(stderr, "bench: saving %s failed\n", path.c_str());
        std::exit(1);
    }
}

// A project of one driver, channel and device whose single group holds n tags (the tag list of
// that group shows them all); exits when it cannot be built or saved.
inline void SaveOneGroupProject(const std::string& path, std::size_t n)
{
    CDoc doc;
    doc.UpdateInterval = 1000;
    auto driver = std::make_unique<CDriver>();
    driver->SetName("Line0");
    driver->PluginName = "Modbus TCP Device";
    if (!driver->LoadProtocol() || driver->RegDefs.empty()) {
        std::fprintf(stderr, "bench: the Modbus TCP template was not found beside the program\n");
        std::exit(1);
    }
    CDriver& line = *driver;
    doc.AddDriver(driver.release(), false);
    auto network = std::make_unique<CNetWorkChannel>();
    network->SetName("Net0");
    network->IP = "127.0.0.1";
    CChannel& channel = *line.AddChannel(std::move(network));
    auto made = std::make_unique<CDevice>();
    made->SetName("PLC0");
    made->StationID = "1";
    auto& device = static_cast<CDevice&>(*channel.AddDevice(std::move(made)));
    auto group = std::make_unique<CGroup>();
    group->SetName("Group0");
    std::size_t serial = 0;
    AddTags(*device.AddGroup(std::move(group)), line, n, serial);
    if (!doc.OnSaveDocument(path)) {
        std::fprintf(stderr, "bench: saving %s failed\n", path.c_str());
        std::exit(1);
    }
}

} // namespace bench
