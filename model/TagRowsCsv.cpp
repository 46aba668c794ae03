// Tag rows as CSV lines, and the CSV import of a group.
#include "model/DataTypes.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/FileReplace.h"
#include "model/Group.h"
#include "model/StringFields.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "model/TagRowImporter.h"
#include "model/TagRows.h"
#include "model/UnicodeTextFile.h"
#include "platform/CodePage.h"
#include "platform/TextUtil.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace {


// "%g": six significant digits, trailing zeros dropped.
std::string GeneralText(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// The owner's dotted path followed by the name.
std::string OwnerPathAndName(const CTagItem& tag)
{
    return tag.GetParent() ? tag.GetParent()->GetPath() + tag.ItemID : tag.ItemID;
}

// Mask bits that the data type cannot hold are corrected (with IDS_MASKBIT_OVERFLOW when clipped).
void CheckMaskBit(CTagItem& tag)
{
    if (!tag.EnableSubAddr)
        return;
    unsigned highest = 0;
    switch (tag.DataType) {
    case DATATYPE_WORD:
    case DATATYPE_SHORT:
        highest = 15;
        break;
    case DATATYPE_DWORD:
    case DATATYPE_LONG:
        highest = 31;
        break;
    case DATATYPE_NONE:
        return;
    default:  // Boolean, Float, Double, String, Time: no bit of their own
        tag.EnableSubAddr = false;
        tag.SubAddress = 0;
        return;
    }
    if (tag.SubAddress > highest) {
        tag.SubAddress = static_cast<std::uint16_t>(highest);
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_MASKBIT_OVERFLOW), {tag.GetFullName()}));
    }
}

void CheckScaling(CTagItem& tag)
{
    if (tag.EnableScaling && (tag.DataType == DATATYPE_BOOLEAN || tag.EnableSubAddr)) {
        tag.EnableScaling = false;
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_SCALE_ERROR), {tag.GetFullName()}));
    }
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The file's text as UTF-8: after a UTF-8 byte-order mark as UTF-8, else from the file-API
// code page (bytes it does not know read as U+FFFD).
std::string DecodeCsvBytes(std::string_view bytes)
{
    int codePage = CUnicodeTextFile::kAnsiCodePage;
    if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
        codePage = CUnicodeTextFile::kUtf8CodePage;
    }
    auto wide = CUnicodeTextFile::MultiByteToWide(bytes, codePage);
    if (!wide)
        return {};
    return WideToUtf8(*wide).value_or(std::string());
}

} // namespace

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::vector<CStringFields> SplitCsvRows(std::string_view text)
{
    std::vector<CStringFields> rows;
    CStringFields row;
    std::string field;
    std::size_t i = 0;
    bool rowOpen = false;  // something of the current row has been read
    auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
    };
    auto endRow = [&] {
        endField();
        rows.push_back(std::move(row));
        row = CStringFields();
        rowOpen = false;
    };
    bool atFieldStart = true;
    while (i < text.size()) {
        const char c = text[i];
        if (atFieldStart && c == '"') {
            // A quoted field: up to the closing quote; what follows it up to the next separator
            // is kept as it stands.
            rowOpen = true;
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            atFieldStart = false;
            continue;
        }
        atFieldStart = false;
        if (c == ',') {
            endField();
            atFieldStart = true;
            rowOpen = true;
            ++i;
        } else if (c == '\n') {
            endRow();
            atFieldStart = true;
            ++i;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            endRow();
            atFieldStart = true;
            i += 2;
        } else {
            field += c;
            rowOpen = true;
            ++i;
        }
    }
    if (rowOpen)
        endRow();
    return rows;
}

void CTagItem::WriteCsvLine(int rowNumber, std::string& out) const
{
    out += IntToText(rowNumber);
    for (const std::string& text : {CsvField(ItemID), CsvField(RegisterName), CsvField(Address),
                                    CsvField(GetDataTypeText())})
        out.append(",").append(text);
    for (long long number : {ModbusType, ModbusAddr})
        out.append(",").append(IntToText(number));
    out.append(",").append(CsvField(Description));
    for (long long number : {EnableSubAddr ? 1 : 0, static_cast<int>(SubAddress), EnableScaling ? 1 : 0})
        out.append(",").append(IntToText(number));
    for (double number : {Scaling.MinRawRange, Scaling.MaxRawRange, Scaling.MinEngRange, Scaling.MaxEngRange})
        out.append(",").append(GeneralText(number));
    out.append(",").append(IntToText(SaveToHistory));
    out.append(",").append(CsvField(OwnerPathAndName(*this)));
    out += "\r\n";
}

bool CTagItem::ReadCsvRow(int& field, const CStringFields& fields)
{
    RegisterName = fields.GetString(field++);
    const CDriver* driver = GetParent() ? GetParent()->GetDriver() : nullptr;
    RegisterID = driver ? driver->FindRegID(RegisterName) : 0;
    ApplyRegisterType(*this);
    Address = fields.GetString(field++);
    DataType = ParseDataTypeName(fields.GetString(field++));
    ModbusType = fields.GetInt(field++);
    ModbusAddr = fields.GetInt(field++);
    Description = fields.GetString(field++);
    EnableSubAddr = fields.GetInt(field++) != 0;
    SubAddress = fields.GetShort(field++);
    CheckMaskBit(*this);
    EnableScaling = fields.GetInt(field++) != 0;
    CheckScaling(*this);
    Scaling.MinRawRange = fields.GetDouble(field++);
    Scaling.MaxRawRange = fields.GetDouble(field++);
    Scaling.MinEngRange = fields.GetDouble(field++);
    Scaling.MaxEngRange = fields.GetDouble(field++);
    SaveToHistory = fields.GetInt(field++);
    ++field;  // the full name is not read back
    return true;
}

CTagImport CGroup::ImportCsv(std::string_view fileBytes, CModbusSlaveTable& table)
{
    const std::string text = DecodeCsvBytes(fileBytes);
    const std::size_t headerEnd = text.find('\n');
    std::string_view header = std::string_view(text).substr(0, headerEnd);
    if (header.ends_with('\r'))
        header.remove_suffix(1);
    if (text.empty() || !EqualsNoCase(header, kTagCsvHeader)) {
        CTagImport refused;
        refused.m_result = Result::Failure(text.empty() ? "the file is empty" : "the first line is not the tag list header");
        return refused;
    }
    CTagRowImporter importer(*this, table);
    const std::string_view rows = headerEnd == std::string::npos ? std::string_view() : std::string_view(text).substr(headerEnd + 1);
    for (const CStringFields& fields : SplitCsvRows(rows)) {
        CTagItem* tag = importer.TagForName(fields.GetString(1));
        if (!tag)
            continue;
        int field = 2;
        tag->ReadCsvRow(field, fields);
        importer.Register(*tag);
    }
    return importer.Finish();
}

std::string TagsToCsv(std::span<const CTagItem* const> tags)
{
    std::string text = std::string(kTagCsvHeader) + "\r\n";
    int row = 1;
    for (const CTagItem* tag : tags)
        tag->WriteCsvLine(row++, text);
    return text;
}

bool ExportTagsCsv(const std::string& path, std::span<const CTagItem* const> tags)
{
    const std::string text = TagsToCsv(tags);
    // A write that fails half-way leaves an older file of that name as it was.
    const bool ok = WriteFileReplacing(path, [&text](const std::string& temporary) {
        CUnicodeTextFile file;
        bool written = file.Open(temporary, CUnicodeTextFile::modeCreate | CUnicodeTextFile::modeWrite | CUnicodeTextFile::typeBinary);
        written = written && file.WriteString(text);
        return file.Close() && written;
    });
    if (!ok)
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_EXPORT_FILE), {path}));
    return ok;
}

CTagImport ImportTagsCsv(CGroup& group, const std::string& path, CModbusSlaveTable& table)
{
    CTagImport result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.m_result = Result::Failure("the file cannot be opened");
    } else {
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            result.m_result = Result::Failure("the file cannot be read");
        else
            result = group.ImportCsv(bytes, table);
    }
    if (!result.m_result)
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_IMPORT_FILE), {path}));
    return result;
}
