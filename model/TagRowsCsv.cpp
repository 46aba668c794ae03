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

#include <algorithm>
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

namespace {

// Where the quoted fields of a CSV text close. A field that opens with a double quote is quoted
// when its first lone quote (one not doubled) stands directly before a separator, a line end or
// the end of the text. The runs of quotes are listed once, so that finding the close of every
// field stays linear even when many fields open and never close.
class CQuoteRuns {
public:
    explicit CQuoteRuns(std::string_view text) : m_text(text)
    {
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] != '"') {
                ++i;
                continue;
            }
            const std::size_t begin = i;
            while (i < text.size() && text[i] == '"')
                ++i;
            m_runs.push_back({begin, i - begin});
        }
        m_nextOdd.assign(m_runs.size() + 1, kNone);
        for (std::size_t r = m_runs.size(); r-- > 0;)
            m_nextOdd[r] = m_runs[r].length % 2 == 1 ? r : m_nextOdd[r + 1];
    }

    // The index of the closing quote of the field whose opening quote is at `open` (a field's
    // first character); npos when the field is not a well-formed quoted field.
    std::size_t CloseOf(std::size_t open) const
    {
        const auto run = std::lower_bound(m_runs.begin(), m_runs.end(), open,
                                          [](const Run& r, std::size_t at) { return r.begin < at; });
        if (run == m_runs.end() || run->begin != open)
            return std::string_view::npos;
        const auto index = static_cast<std::size_t>(run - m_runs.begin());
        std::size_t lone = std::string_view::npos;
        if ((run->length - 1) % 2 == 1)
            lone = run->begin + run->length - 1;  // the rest of the opening run ends in a lone quote
        else if (const std::size_t odd = m_nextOdd[index + 1]; odd != kNone)
            lone = m_runs[odd].begin + m_runs[odd].length - 1;
        if (lone == std::string_view::npos)
            return lone;
        const std::string_view after = m_text.substr(lone + 1);
        if (after.empty() || after[0] == ',' || after[0] == '\n' || after.starts_with("\r\n"))
            return lone;
        return std::string_view::npos;
    }

private:
    struct Run {
        std::size_t begin;
        std::size_t length;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::string_view m_text;
    std::vector<Run> m_runs;
    std::vector<std::size_t> m_nextOdd;  // for each run, the first run from it on of odd length
};

} // namespace

std::vector<CStringFields> SplitCsvRows(std::string_view text)
{
    const CQuoteRuns quotes(text);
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
            if (const std::size_t close = quotes.CloseOf(i); close != std::string_view::npos) {
                rowOpen = true;
                for (std::size_t q = i + 1; q < close; ++q) {
                    field += text[q];
                    if (text[q] == '"')
                        ++q;  // the second of a doubled quote
                }
                i = close + 1;
                atFieldStart = false;
                continue;
            }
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
    for (long long number : {EnableSubAddr.Value(), static_cast<int>(SubAddress), EnableScaling.Value()})
        out.append(",").append(IntToText(number));
    for (double number : {Scaling.MinRawRange, Scaling.MaxRawRange, Scaling.MinEngRange, Scaling.MaxEngRange})
        out.append(",").append(GeneralText(number));
    out.append(",").append(IntToText(SaveToHistory));
    out.append(",").append(CsvField(GetPathAndName()));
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
    EnableSubAddr = CFlag32(fields.GetInt(field++));
    SubAddress = fields.GetShort(field++);
    CheckMaskBit(*this);
    EnableScaling = CFlag32(fields.GetInt(field++));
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
    // Without a line end there is no header line, so nothing is read.
    if (text.empty() || headerEnd == std::string::npos || !EqualsNoCase(header, kTagCsvHeader)) {
        CTagImport refused;
        refused.m_result = Result::Failure(text.empty()                   ? "the file is empty"
                                           : headerEnd == std::string::npos ? "the file has no line end"
                                                                            : "the first line is not the tag list header");
        return refused;
    }
    CTagRowImporter importer(*this, table);
    const std::string_view rows = std::string_view(text).substr(headerEnd + 1);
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
