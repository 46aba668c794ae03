// A channel of a driver (a network connection or a serial port); owns devices.
// The members are defined in Channel.cpp, the project-file records in RecordXml.cpp and the
// clipboard records in ClipboardRecords.cpp.
#pragma once

#include "model/PluginKind.h"
#include "model/TreeNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDevice;

class CChannel : public CTreeNode {
public:
    // Clears the monitor flag and resets the tag values below (ClearMonitorFlag), then deletes
    // the devices from the head.
    ~CChannel() override;

    int GetType() const override { return NODE_CHANNEL; }
    // PLUGIN_NETWORK or PLUGIN_SERIAL: the PluginType of the drivers that take this kind.
    virtual PluginKind GetChannelKind() const = 0;

    // Makes the channel the device's parent, appends it and counts its tags among the project's
    // items (a device handed back by RemoveAllDevices is counted again); null for null.
    CDevice* AddDevice(std::unique_ptr<CDevice> device);
    std::size_t GetDeviceCount() const { return m_children.GetCount(); }
    // The device at the index, in insertion order; null for an index outside the list.
    CDevice* GetDevice(std::size_t index) const;
    // The first device with exactly that name; null when none.
    CDevice* FindDevice(std::string_view name) const;

    // The device's ClearTags(bDelete); with bDelete the device is then deleted and its entry
    // removed. False (nothing done) when the device is not one of the channel's.
    bool RemoveDevice(CDevice* device, bool bDelete);
    // Takes every device from the head of the list and calls its ClearTags(bDelete). With
    // bDelete the devices are deleted and nothing is returned. Without it each device is handed
    // back to the caller, detached: no parent, its tags (status tag included) no longer counted
    // among the project's items and out of the slave table, their stored Modbus areas and
    // addresses kept so that adopting the device and the next link check register them again.
    std::vector<std::unique_ptr<CDevice>> RemoveAllDevices(bool bDelete);

    // Project file: the channel's attributes, then its devices.
    void LoadXml(CXmlDoc& xml, CModbusSlaveTable& table) override;
    void SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const override;

    void SetMonitorFlag() { m_bMonitor = true; }
    // Clears the flag and resets the value of every tag below the channel (ClearTags(false)).
    void ClearMonitorFlag();
    bool GetMonitorFlag() const { return m_bMonitor; }

protected:
    CChannel() = default;
    // The attributes of the channel's kind (reading includes Name).
    virtual void LoadChannelAttributes(CXmlDoc& xml) = 0;
    virtual void SaveChannelAttributes(CXmlWriter& out) const = 0;

private:
    bool m_bMonitor = false;
};

class CNetWorkChannel : public CChannel {
public:
    CNetWorkChannel() { SetName("Channel_"); }
    PluginKind GetChannelKind() const override { return PLUGIN_NETWORK; }
    void SaveBinary(CByteWriter& out) const override;
    bool LoadBinary(CByteReader& in) override;

    std::string IP = "192.168.1.10";
    int Port = 502;
    int TimeOut = 100;  // milliseconds

protected:
    void LoadChannelAttributes(CXmlDoc& xml) override;
    void SaveChannelAttributes(CXmlWriter& out) const override;
};

class CSerialPortChannel : public CChannel {
public:
    CSerialPortChannel() { SetName("Channel_"); }
    PluginKind GetChannelKind() const override { return PLUGIN_SERIAL; }
    void SaveBinary(CByteWriter& out) const override;
    bool LoadBinary(CByteReader& in) override;

    int Port = 0;                // COM index, 0 = COM1
    int Baud = 9600;             // the baud rate itself
    std::uint16_t DataBits = 8;
    std::uint16_t Parity = 0;
    int Flow = 0;
    std::uint16_t Stop = 0;
    int TimeOut = 1000;          // milliseconds

protected:
    void LoadChannelAttributes(CXmlDoc& xml) override;
    void SaveChannelAttributes(CXmlWriter& out) const override;
};
