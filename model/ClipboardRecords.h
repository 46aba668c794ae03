// The clipboard blocks of the project tree: one driver, network channel, serial channel,
// device or group with its whole subtree, or a list of tags. Writing gives the block's bytes;
// reading checks the whole block before anything is made, then builds the records the way a
// paste wants them: names made unique, field addresses made unique, serial ports moved off the
// ports in use, tags linked to free Modbus registers.
#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CChannel;
class CDoc;
class CDevice;
class CDriver;
class CGroup;
class CModbusSlaveTable;
class CNodeList;
class CTagItem;
class CTreeNode;

// The names under which the blocks are offered on the clipboard.
inline constexpr char kClipboardFormatDriver[] = "QxDriver";
inline constexpr char kClipboardFormatNetWork[] = "QxNetWork";
inline constexpr char kClipboardFormatSerialPort[] = "QxSerialPort";
inline constexpr char kClipboardFormatDevice[] = "QxDevice";
inline constexpr char kClipboardFormatGroup[] = "QxGroup";
inline constexpr char kClipboardFormatItem[] = "QxItem";

// What the project holds that a paste must keep clear of.
struct CPasteContext {
    CModbusSlaveTable& m_table;          // where pasted tags are linked
    const CNodeList* m_pDrivers = nullptr;  // the project's drivers (CDriver records); may be null
    int m_nRtuServerComPort = -1;        // COM index of the enabled Modbus RTU server; -1 when off
};

// The context of a paste into the document: its slave table and drivers, and the RTU server's
// port from the program's server settings when that server is enabled.
CPasteContext MakePasteContext(CDoc& doc);

// A block read: the records (parent set to the paste target, not yet appended to it), or
// nothing with a failed result naming the reason and, as where, the offset at which the block
// failed.
template <class T>
struct CPasted {
    T m_value{};
    Result m_result;
    explicit operator bool() const { return m_result.m_ok; }
};

// The block of a driver, channel, device or group: its SaveBinary.
std::vector<std::uint8_t> SaveRecordBlock(const CTreeNode& record);
// The "QxItem" block: the tag count (32-bit unsigned), then each tag's record.
std::vector<std::uint8_t> SaveTagsBlock(std::span<const CTagItem* const> tags);

// Each reader refuses a block that ends early, holds a negative count or a count larger than
// the remaining bytes could hold, or a text that is not valid UTF-16: then nothing is made,
// registered or counted. Bytes after the record are ignored.

// A driver, its own parent, named uniquely among the project's drivers; serial ports are raised
// past every port in use (project, enabled RTU server, the other pasted channels). Its protocol
// template is not loaded.
CPasted<std::unique_ptr<CDriver>> ReadDriverBlock(std::span<const std::uint8_t> block, const CPasteContext& context);
// A network (serial = false) or serial channel for the driver.
CPasted<std::unique_ptr<CChannel>> ReadChannelBlock(std::span<const std::uint8_t> block, bool serial,
                                                         CDriver& target, const CPasteContext& context);
CPasted<std::unique_ptr<CDevice>> ReadDeviceBlock(std::span<const std::uint8_t> block, CChannel& target,
                                                       const CPasteContext& context);
CPasted<std::unique_ptr<CGroup>> ReadGroupBlock(std::span<const std::uint8_t> block, CDevice& target,
                                                     const CPasteContext& context);
// Tags for the group (or device): names unique among its tags and the tags pasted before them,
// field addresses likewise, each linked; not yet counted (CGroup::AddTags counts them).
CPasted<std::vector<std::unique_ptr<CTagItem>>> ReadTagsBlock(std::span<const std::uint8_t> block,
                                                                   CGroup& target, const CPasteContext& context);
