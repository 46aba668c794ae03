// Tag rows in CSV files and Excel 97-2003 workbooks: export of a list of tags, import into a
// group or device. The row members are CTagItem's (WriteCsvLine, ReadCsvRow, WriteExcelRow,
// ReadExcelRow), the imports CGroup's (ImportCsv, ImportExcel).
#pragma once

#include "platform/Result.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CGroup;
class CModbusSlaveTable;
class CStringFields;
class CTagItem;

// The first line of a tag CSV file (compared without regard to case on import).
inline constexpr char kTagCsvHeader[] =
    "ID,Name,RegType,RegAddress,DataType,ModbusType,ModbusAddress,Description,MaskBit,Bit,Scale,"
    "MinRawRange,MaxRawRange,MinEngRange,MaxEngRange,Save2History,ItemID";
// Row 0 of the tag sheet.
inline constexpr std::array<const char*, 8> kTagExcelHeader = {
    "ID", "Name", "RegType", "RegAddress", "DataType", "ModbusType", "ModbusAddress", "Description"};
// The name of the one sheet an export writes.
inline constexpr char kTagExcelSheetName[] = "Sheet1";

// What an import did.
struct CTagImport {
    // Ok when the rows were read (the document is to be marked modified, even when no row was
    // taken). A failure when nothing was read: the header (or the first sheet) is missing or
    // differs, or the file could not be read; its error then says why.
    Result m_result;
    // The new tags, appended to the group in file order: the objects of the "tags added" hint.
    std::vector<CTagItem*> m_added;
    // Rows that updated a tag already present.
    std::size_t m_updated = 0;
};

// A CSV field as written: as it stands, or in double quotes with inner quotes doubled when it
// holds a comma, a double quote, a CR or a LF.
std::string CsvField(std::string_view text);
// Cuts CSV text (UTF-8, without the header) into rows of fields: fields split at every comma;
// a field that begins with a double quote and whose first lone quote ("" inside is one quote)
// stands directly before a comma, a line end or the end of the text is quoted and may hold
// commas and line breaks; any other field is read as written, quotes included. Rows end at LF
// or CR LF; a last row without a line end is kept; nothing after a final line end makes no row.
std::vector<CStringFields> SplitCsvRows(std::string_view text);

// The header line and one row per tag (row numbers from 1), each ended by CR LF, as UTF-8.
std::string TagsToCsv(std::span<const CTagItem* const> tags);
// Writes TagsToCsv to the path in the file-API code page. False, with error entry IDS_FAILED_TO_EXPORT_FILE
// naming the path, when the file cannot be written.
bool ExportTagsCsv(const std::string& path, std::span<const CTagItem* const> tags);
// Writes a workbook of one sheet: the header row, then one row per tag. False, with error
// entry IDS_FAILED_TO_EXPORT_FILE, when the tags do not fit a sheet or the file cannot be written.
bool ExportTagsExcel(const std::string& path, std::span<const CTagItem* const> tags);

// Reads the file and imports it into the group (CGroup::ImportCsv / ImportExcel). When nothing
// is read (unreadable file, header or sheet missing or different), error entry IDS_FAILED_TO_IMPORT_FILE
// names the path and the result is a failure.
CTagImport ImportTagsCsv(CGroup& group, const std::string& path, CModbusSlaveTable& table);
CTagImport ImportTagsExcel(CGroup& group, const std::string& path, CModbusSlaveTable& table);

class CDoc;

// The import commands' road through the document: imports with the document's slave table;
// when the rows were read, sends the "tags added" hint with the new tags (when there are any)
// and marks the document modified. When nothing was read the document is left unmodified.
CTagImport ImportTagsCsv(CDoc& doc, CGroup& group, const std::string& path);
CTagImport ImportTagsExcel(CDoc& doc, CGroup& group, const std::string& path);
