// The record of one tag: the field register it reads, its data type, the Modbus slave register
// it occupies, and the live value that monitoring stores into it.
// The members are defined in TagItem.cpp, the Modbus linking in ModbusLinking.cpp, the
// project-file records in RecordXml.cpp, the clipboard records in ClipboardRecords.cpp and the
// rows of the tag lists in TagRowsCsv.cpp and TagRowsExcel.cpp.
#pragma once

#include "model/Flag32.h"
#include "model/TagScaling.h"

#include <cstdint>
#include <mutex>
#include <string>

class CTreeNode;
class CModbusSlaveTable;
class CByteReader;
class CByteWriter;
class CStringFields;
class CWorkbookReader;
class CWorkbookWriter;
class CXmlDoc;
class CXmlWriter;
class CXmlIdCounter;

class CTagItem {
public:
    CTagItem() = default;
    // Leaves the slave table (only the slot that holds this tag is emptied) and, when the tag is
    // counted among the project's items, lowers the item count by 1.
    ~CTagItem();
    CTagItem(const CTagItem&) = delete;
    CTagItem& operator=(const CTagItem&) = delete;

    // The 32-bit flags keep the number they were read with (Flag32.h).
    CFlag32 Digital;                 // the register type is a bit type
    CFlag32 Writable;                // the register may be written
    std::string ItemID;              // the name; unique in its list without regard to case; no "."
    int RegisterID = 0;              // the driver's register type id
    std::string RegisterName;        // the driver's register type name
    std::string Address;             // the register address in the field device
    CFlag32 EnableSubAddr;           // one bit of the register is used
    std::uint16_t SubAddress = 0;    // that bit's number
    int ModbusType = 0;              // Modbus area code 0..3
    int ModbusAddr = 0;              // Modbus register address, 1..1024 when linked
    int DataType = 1;                // data type code (DataTypes.h)
    std::string Description;
    CFlag32 EnableScaling;
    CTagScaling Scaling;
    int SaveToHistory = 0;           // 0 no history, else the history period code

    // The owning group or device (the internal-tag device for internal variables); null when none.
    CTreeNode* GetParent() const { return m_pParent; }
    void SetParent(CTreeNode* parent) { m_pParent = parent; }

    // The dotted item name: the owner's path followed by the name; a status tag's and an internal
    // variable's name stand alone, and so does the name of a tag without an owner.
    std::string GetFullName() const;
    // The owner's dotted path followed by the name (the name alone without an owner), whatever
    // the owner: how the link searches' messages and the CSV rows name a tag.
    std::string GetPathAndName() const;

    // Live value, under the tag's lock (any thread).
    void SetValue(std::string value, std::uint16_t quality, std::string timestamp);
    // False: quality 9 and empty time stamp, the value text stays; true does nothing.
    void SetOnline(bool online);
    int GetUpdateCount() const;
    std::string GetValue() const;
    std::string GetTimestamp() const;
    std::uint16_t GetQuality() const;
    std::string GetQualityText() const;

    // Texts of the codes; empty text for codes outside the tables.
    std::string GetDataTypeText() const;
    std::string GetModbusTypeText() const;
    std::string GetModbusAddrText() const;
    const std::string& GetRegisterName() const { return RegisterName; }
    const std::string& GetAddress() const { return Address; }

    // Registers the tag takes, by its data type (String 128).
    int GetRegisterCount() const;

    // --- project file (the tag's element: the current one when reading, the one opened last
    // when writing) ---

    // Reads the name from ItemID and the stored fields and Conversion; the caller links it.
    void LoadXml(CXmlDoc& xml);
    // Writes the attributes with ItemName the full dotted name, and the Conversion child.
    void SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const;
    // SaveXml for a caller that knows the owner's path (what GetParent()->GetPath() gives, empty
    // without an owner), so that tags of one owner do not build it each.
    void SaveXmlUnder(CXmlWriter& out, CXmlIdCounter& ids, const std::string& ownerPath) const;
    // The same with ItemName the tag's name alone (the Vars list).
    void SaveXmlFlat(CXmlWriter& out, CXmlIdCounter& ids) const;

    // --- Modbus slave registers (GUI thread) ---

    // Search for the first free run of the tag's registers in its area from its wanted address
    // upward, then from 1 up to it; registers the tag there and logs an adjusted address. False
    // when the area is full or outside 0..3 (logged; the tag is left unregistered).
    bool LinkBitAddress(CModbusSlaveTable& table);
    // The searches of the register areas by data type: Boolean to Short as LinkBitAddress,
    // DWord, Long and Float two registers, Double four, each stepping over the tags it meets by
    // fixed steps. Other data types are not linked: false, unregistered, the address unchanged,
    // no message.
    bool LinkRegisterAddress(CModbusSlaveTable& table);
    // LinkBitAddress for areas 0 and 1, LinkRegisterAddress for 2 and 3; false (logged) for
    // other area codes.
    bool LinkByArea(CModbusSlaveTable& table);
    // Registers the tag at its stored area and address, replacing whatever holds that slot, when
    // the area is 0..3 and all its registers lie in 1..1024; otherwise links it by its area's
    // search. The one road for readers that bring a stored address. False when not registered.
    bool RegisterModbusAddress(CModbusSlaveTable& table);
    // Checks the tag: registers it when its slot is free, reports a duplicate when another tag
    // holds the slot and then an overlap with any tag whose registers meet its own. False on any
    // of these or when the tag could not be placed.
    bool LinkModbusAddress(CModbusSlaveTable& table);
    // Leaves the slave table; only the slot that holds this tag is emptied.
    void Unregister();
    // The table the tag is registered in, null when none; its slot is (ModbusType, ModbusAddr)
    // unless the fields were changed after registering.
    CModbusSlaveTable* GetSlaveTable() const { return m_pSlaveTable; }
    bool IsRegistered() const { return m_pSlaveTable != nullptr; }

    // --- clipboard, CSV and Excel rows (ClipboardRecords.cpp, TagRowsCsv.cpp, TagRowsExcel.cpp) ---

    // The tag's clipboard record.
    void WriteBinary(CByteWriter& out) const;
    // Reads the fields of a clipboard record as they stand; false, the tag partly filled, when
    // the bytes end early or a text is invalid.
    bool ReadBinary(CByteReader& in);
    // Appends one CSV row (UTF-8, ended by CR LF) with the given row number.
    void WriteCsvLine(int rowNumber, std::string& out) const;
    // Reads fields 2 to 16 from `field` on (advancing it), corrects mask bit and scaling against
    // the data type with an error entry each; the parent must be set. Missing fields read as
    // empty, 0 or 0.0. Always true.
    bool ReadCsvRow(int& field, const CStringFields& fields);
    // Cells 0 to 7 of the row; false when the row or a text does not fit the workbook.
    bool WriteExcelRow(int row, CWorkbookWriter& book, int sheet) const;
    // Reads columns 2 to 7 by cell kind; cells of other kinds leave their fields. Always true.
    bool ReadExcelRow(int row, const CWorkbookReader& book, int sheet);

    // --- the project's item count ---

    // Counts the tag among the project's items (or stops counting it); adjusts the count only
    // when the state changes.
    void SetCounted(bool counted);
    bool IsCounted() const { return m_bCounted; }

private:
    friend class CModbusSlaveTable;
    void SaveXmlAs(CXmlWriter& out, CXmlIdCounter& ids, const std::string& itemName) const;

    mutable std::mutex m_lock;  // guards the four fields below
    std::string m_strValue;
    std::string m_strTimestamp;
    std::uint16_t m_nQuality = 9;
    int m_nUpdateCount = 0;

    CTreeNode* m_pParent = nullptr;
    CModbusSlaveTable* m_pSlaveTable = nullptr;  // set and cleared by the table only
    int m_nSlotArea = 0;
    int m_nSlotAddr = 0;
    bool m_bCounted = false;
};
