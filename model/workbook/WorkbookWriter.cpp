/*
 * Collects sheets of text and number cells, turns them into one BIFF8 stream and stores that as
 * the "Workbook" stream of an OLE compound file through libgsf. AddSheet hands out sheet indexes,
 * which SetText and SetNumber need to fill a sheet's cell map. Save calls BuildStream, which first
 * gathers the distinct texts, then writes the workbook globals and after them one substream per
 * sheet. Cells refer to texts by index and the globals refer to sheets by stream offset, so the
 * gathering pass must come first and the sheet offsets are patched in last.
 */
#include "model/workbook/BiffRecords.h"
#include "model/workbook/Workbook.h"
#include "platform/CodePage.h"
#include "platform/TextUtil.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>

#include <algorithm>
#include <unordered_map>

using namespace biff;

namespace {

// BuildStream writes 15 style XFs first, numbers 0 to 14, so the cell XF behind them is number 15.
// Adding or removing an XF there changes this index.
constexpr unsigned kDefaultCellXf = 15;
// Counted in UTF-16 units, not in UTF-8 bytes. It also keeps sheet names within the one-byte
// length of PutShortString.
constexpr std::size_t kMaxSheetNameUnits = 31;

// An empty text counts as fitting, so it is stored with flag 0.
bool FitsInOneByte(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0xFF; });
}

// Characters as the format stores them: one byte each when all fit, else UTF-16LE.
void PutChars(std::string& out, std::u16string_view text, bool compressed)
{
    for (char16_t c : text) {
        if (compressed)
            PutU8(out, c);
        else
            PutU16(out, c);
    }
}

// A string whose length takes one byte (sheet and font names).
void PutShortString(std::string& out, std::u16string_view text)
{
    bool compressed = FitsInOneByte(text);
    // The length counts UTF-16 units, not bytes: "Arial" gives 5 in either form. Callers must stay
    // at or below 255.
    PutU8(out, static_cast<unsigned>(text.size()));
    PutU8(out, compressed ? 0 : 1);
    PutChars(out, text, compressed);
}

// The body has to be finished before this call, because its size goes into the 4-byte header.
// Nothing is split here; only CSstWriter spreads its data over several records.
void PutRecord(std::string& out, unsigned id, const std::string& body)
{
    PutU16(out, id);
    PutU16(out, static_cast<unsigned>(body.size()));
    out += body;
}

std::string Bof(unsigned kind)
{
    std::string b;
    PutU16(b, kBiff8Version);
    PutU16(b, kind);
    PutU16(b, 0x0DBB);  // build
    PutU16(b, 0x07CC);  // year
    PutU32(b, 0);       // file history flags
    PutU32(b, 0x0006);  // lowest version that can read the file
    return b;
}

std::string U16Body(unsigned value)
{
    std::string b;
    PutU16(b, value);
    return b;
}

std::string Window1(unsigned sheets)
{
    std::string b;
    PutU16(b, 0x0000);  // left
    PutU16(b, 0x0000);  // top
    PutU16(b, 0x4000);  // width
    PutU16(b, 0x2000);  // height
    PutU16(b, 0x0038);  // horizontal and vertical scroll bars, sheet tabs
    PutU16(b, 0);       // active sheet
    PutU16(b, 0);       // first visible tab
    // Must agree with the WINDOW2 records: BuildStream marks just the first sheet as selected.
    PutU16(b, sheets ? 1 : 0);  // selected sheets
    PutU16(b, 0x0258);  // tab bar width ratio
    return b;
}

std::string Font()
{
    std::string b;
    // Twenty twips make a point, so this is 10 pt.
    PutU16(b, 200);     // height, twips
    PutU16(b, 0);       // attributes
    PutU16(b, 0x7FFF);  // automatic colour
    PutU16(b, 400);     // normal weight
    PutU16(b, 0);       // no super- or subscript
    PutU8(b, 0);        // no underline
    PutU8(b, 0);        // family
    PutU8(b, 0);        // character set
    PutU8(b, 0);
    PutShortString(b, u"Arial");
    return b;
}

// Style XFs have no parent (0xFFF); the cell XF has the Normal style XF 0 as parent.
std::string Xf(unsigned font, bool style, unsigned usedAttributes)
{
    std::string b;
    PutU16(b, font);
    PutU16(b, 0);                                   // number format: General
    // The parent takes the upper 12 bits: 0xFFF5 is parent 0xFFF with style bit 4 and locked bit
    // 1, and 0x0001 is parent 0 with the locked bit alone.
    PutU16(b, style ? 0xFFF5 : 0x0001);             // locked; style flag and parent
    PutU8(b, 0x20);                                 // aligned to the bottom
    PutU8(b, 0);                                    // no rotation
    PutU8(b, 0);                                    // no indent
    PutU8(b, usedAttributes);
    PutU32(b, 0);                                   // no borders
    PutU32(b, 0);
    PutU16(b, 0x20C0);                              // pattern colours: automatic
    return b;
}

// Both arguments are one past the last used index, and the used area is taken to start at 0. A
// single cell at row 4, column 2 gives 5 and 3; an empty sheet gives 0 and 0.
std::string Dimensions(int rows, int columns)
{
    std::string b;
    PutU32(b, 0);
    PutU32(b, static_cast<std::uint32_t>(rows));
    PutU16(b, 0);
    PutU16(b, static_cast<unsigned>(columns));
    PutU16(b, 0);
    return b;
}

std::string Window2(bool selected)
{
    std::string b;
    // grid lines, headers, zeros, automatic grid colour, outline symbols, (selected, shown)
    PutU16(b, selected ? 0x06B6 : 0x00B6);
    PutU16(b, 0);      // first visible row
    PutU16(b, 0);      // first visible column
    PutU32(b, 0x40);   // grid colour index
    PutU16(b, 0);      // page break preview zoom: default
    PutU16(b, 0);      // normal zoom: default
    PutU32(b, 0);
    return b;
}

// The shared string table: SST with as many CONTINUE records as the strings need, then EXTSST.
// A string's header never splits; characters split only between whole characters (never inside
// a surrogate pair), and a CONTINUE that goes on inside characters starts with the flag byte.
class CSstWriter {
public:
    // Writes straight into the workbook stream, because the EXTSST buckets need absolute stream
    // offsets.
    CSstWriter(std::string& out) : m_out(out) {}

    void Write(const std::vector<const std::u16string*>& strings, std::uint32_t references)
    {
        const std::size_t count = strings.size();
        // Keeps EXTSST to at most 128 buckets: 1000 strings give 8 per bucket and 125 buckets,
        // 2000 give 16 and again 125.
        const std::size_t perBucket = std::max<std::size_t>(8, count / 128 + 1);
        std::string buckets;

        StartRecord(kSst);
        PutU32(m_out, references);
        PutU32(m_out, static_cast<std::uint32_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            const std::u16string& text = *strings[i];
            // Decided once for the whole string, so one wide character makes all its pieces two
            // bytes per character.
            const bool compressed = FitsInOneByte(text);
            const std::size_t unit = compressed ? 1 : 2;
            // The 3 bytes are the length and the flag byte. Asking for one character more avoids
            // leaving a header alone at the end of a record.
            if (Room() < 3 + (text.empty() ? 0 : unit))
                StartRecord(kContinue);
            // Has to follow the possible StartRecord, so that the bucket names the record that
            // really holds the string. The second offset counts the record header too: the first
            // string lies at 4 + 8 = 12.
            if (i % perBucket == 0) {
                PutU32(buckets, static_cast<std::uint32_t>(m_out.size()));
                PutU16(buckets, static_cast<unsigned>(m_out.size() - m_record));
                PutU16(buckets, 0);
            }
            PutU16(m_out, static_cast<unsigned>(text.size()));
            PutU8(m_out, compressed ? 0 : 1);
            std::size_t done = 0;
            while (done < text.size()) {
                std::size_t take = std::min(text.size() - done, Room() / unit);
                if (take < text.size() - done && take > 0 && !compressed &&
                    text[done + take - 1] >= 0xD800 && text[done + take - 1] <= 0xDBFF)
                    --take;
                // Nothing more fits here, so the loop tries the same characters again in a new
                // record.
                if (take == 0) {
                    StartRecord(kContinue);
                    PutU8(m_out, compressed ? 0 : 1);
                    continue;
                }
                PutChars(m_out, std::u16string_view(text).substr(done, take), compressed);
                done += take;
            }
        }
        // Without this the last record would keep the length 0 that StartRecord gave it.
        EndRecord();

        std::string ext;
        PutU16(ext, static_cast<unsigned>(perBucket));
        ext += buckets;
        PutRecord(m_out, kExtSst, ext);
    }

private:
    // The 4 is the record header, which does not count as data. The result is unsigned, so Write
    // must never add more than it returns.
    std::size_t Room() const { return kMaxRecordData - (m_out.size() - m_record - 4); }
    void StartRecord(unsigned id)
    {
        EndRecord();
        m_record = m_out.size();
        m_open = true;
        PutU16(m_out, id);
        PutU16(m_out, 0);
    }
    // Does nothing while no record is open, which lets StartRecord call it even for the first one.
    void EndRecord()
    {
        if (m_open)
            PatchU16(m_out, m_record + 2, static_cast<unsigned>(m_out.size() - m_record - 4));
        m_open = false;
    }

    std::string& m_out;
    std::size_t m_record = 0;
    bool m_open = false;
};

// Leaves wide untouched when the name is refused.
bool ValidSheetName(std::string_view name, std::u16string& wide)
{
    auto converted = Utf8ToWide(name);
    if (!converted || converted->empty() || converted->size() > kMaxSheetNameUnits)
        return false;
    if (converted->find_first_of(u":\\/?*[]") != std::u16string::npos)
        return false;
    wide = std::move(*converted);
    return true;
}

} // namespace

// Returns the new sheet's index, or -1 for a bad name or one that differs from an existing name
// only in case.
int CWorkbookWriter::AddSheet(std::string_view name)
{
    std::u16string wide;
    if (!ValidSheetName(name, wide))
        return -1;
    for (const CSheet& sheet : m_sheets)
        if (EqualsNoCase(sheet.m_name, name))
            return -1;
    m_sheets.push_back(CSheet{std::string(name), {}});
    return static_cast<int>(m_sheets.size()) - 1;
}

// The pointer goes into m_sheets, so it must not be kept across a call of AddSheet.
CWorkbookWriter::CSheet* CWorkbookWriter::FindSheet(int sheet, int row, int col)
{
    if (sheet < 0 || sheet >= SheetCount() || row < 0 || row >= kWorkbookMaxRows || col < 0 ||
        col >= kWorkbookMaxColumns)
        return nullptr;
    return &m_sheets[static_cast<std::size_t>(sheet)];
}

bool CWorkbookWriter::SetText(int sheet, int row, int col, std::string_view text)
{
    CSheet* target = FindSheet(sheet, row, col);
    if (!target)
        return false;
    // The text is checked before the cell is touched, so a refused text leaves the old content in
    // place.
    auto wide = Utf8ToWide(text);
    if (!wide || wide->size() > kWorkbookMaxTextUnits)
        return false;
    // Row and column share one key: row 3, column 5 is 773, and BuildStream gets them back as 773
    // / 256 and 773 % 256. This needs columns below 256.
    CCell& cell = target->m_cells[static_cast<std::uint32_t>(row) * 256 + static_cast<std::uint32_t>(col)];
    cell = CCell{true, 0, std::move(*wide)};
    return true;
}

bool CWorkbookWriter::SetNumber(int sheet, int row, int col, double value)
{
    CSheet* target = FindSheet(sheet, row, col);
    if (!target)
        return false;
    target->m_cells[static_cast<std::uint32_t>(row) * 256 + static_cast<std::uint32_t>(col)] =
        CCell{false, value, {}};
    return true;
}

std::string CWorkbookWriter::BuildStream() const
{
    if (m_sheets.empty())
        return {};

    // Shared strings in order of first use, sheet by sheet.
    std::unordered_map<std::u16string, std::uint32_t> index;
    // Points at the keys inside index. An unordered_map keeps its elements in place when it
    // rehashes, so the pointers stay good while it grows.
    std::vector<const std::u16string*> strings;
    std::uint32_t references = 0;
    for (const CSheet& sheet : m_sheets)
        for (const auto& [key, cell] : sheet.m_cells)
            if (cell.m_isText) {
                ++references;
                // A new text gets the next free index and a known one keeps its own: the cells
                // "a", "b", "a" give indexes 0, 1, 0 with 3 references and 2 strings.
                auto [it, added] = index.emplace(cell.m_text, static_cast<std::uint32_t>(strings.size()));
                if (added)
                    strings.push_back(&it->first);
            }

    std::string out;
    PutRecord(out, kBof, Bof(kBofGlobals));
    PutRecord(out, kCodePage, U16Body(1200));
    PutRecord(out, kWindow1, Window1(static_cast<unsigned>(m_sheets.size())));
    PutRecord(out, kDateMode, U16Body(0));
    PutRecord(out, kPrecision, U16Body(1));
    for (int i = 0; i < 5; ++i)  // readers number them 0 to 3 and 5: index 4 does not exist
        PutRecord(out, kFont, Font());
    PutRecord(out, kXf, Xf(0, true, 0x00));
    for (unsigned i = 1; i < 15; ++i)
        PutRecord(out, kXf, Xf(i <= 2 ? 1 : i <= 4 ? 2 : 0, true, 0xF4));
    PutRecord(out, kXf, Xf(0, false, 0x00));
    std::string style;
    PutU16(style, 0x8000);  // built-in style on XF 0
    PutU8(style, 0);        // Normal
    PutU8(style, 0xFF);
    PutRecord(out, kStyle, style);

    std::vector<std::size_t> offsetFields;
    for (const CSheet& sheet : m_sheets) {
        std::string b;
        // The sheet's offset is the first field of the body, right behind the 4-byte record
        // header.
        offsetFields.push_back(out.size() + 4);
        PutU32(b, 0);  // patched below
        PutU8(b, 0);   // visible
        PutU8(b, 0);   // worksheet
        // Can be dereferenced untested because AddSheet took the name only after the same
        // conversion had succeeded.
        PutShortString(b, *Utf8ToWide(sheet.m_name));
        PutRecord(out, kBoundSheet, b);
    }
    // Records absolute offsets, so nothing may be inserted into out ahead of this point later.
    CSstWriter(out).Write(strings, references);
    PutRecord(out, kEof, {});

    for (std::size_t s = 0; s < m_sheets.size(); ++s) {
        const CSheet& sheet = m_sheets[s];
        // The stream's size at this moment is where the sheet's BOF will start, so this must run
        // before that record is written.
        PatchU32(out, offsetFields[s], static_cast<std::uint32_t>(out.size()));
        int rows = 0, columns = 0;
        for (const auto& [key, cell] : sheet.m_cells) {
            rows = std::max(rows, static_cast<int>(key / 256) + 1);
            columns = std::max(columns, static_cast<int>(key % 256) + 1);
        }
        PutRecord(out, kBof, Bof(kBofWorksheet));
        PutRecord(out, kDimensions, Dimensions(rows, columns));
        for (const auto& [key, cell] : sheet.m_cells) {
            std::string b;
            PutU16(b, key / 256);
            PutU16(b, key % 256);
            PutU16(b, kDefaultCellXf);
            if (cell.m_isText) {
                // Cannot miss, since the first pass entered the text of every text cell.
                PutU32(b, index.at(cell.m_text));
                PutRecord(out, kLabelSst, b);
            } else {
                PutF64(b, cell.m_number);
                PutRecord(out, kNumber, b);
            }
        }
        PutRecord(out, kWindow2, Window2(s == 0));
        PutRecord(out, kEof, {});
    }
    return out;
}

namespace {

// Takes over the error and frees it, so the message is copied first. A null error gives the
// fallback.
std::string GsfErrorText(GError* error, const char* fallback)
{
    std::string text = error && error->message ? error->message : fallback;
    if (error)
        g_error_free(error);
    return text;
}

} // namespace

// After the file is created, a failure no longer ends the method early: each object is still
// closed and released, and ok stays false once it has become false.
Result CWorkbookWriter::Save(const std::string& path) const
{
    if (m_sheets.empty())
        return Result::Failure("the workbook has no sheet");
    const std::string stream = BuildStream();

    GError* error = nullptr;
    GsfOutput* file = gsf_output_stdio_new(path.c_str(), &error);
    if (!file)
        return Result::Failure(path + ": " + GsfErrorText(error, "cannot be created"));
    GsfOutfile* ole = gsf_outfile_msole_new(file);
    GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
    bool ok = child && gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.data()));
    std::string failure;
    if (child) {
        // The close stands before "&& ok" so that it also runs after a failed write.
        ok = gsf_output_close(child) && ok;
        g_object_unref(child);
    }
    // libgsf writes the container's directory when it is closed, so the child must be closed by
    // then.
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    // Closing the container may already have closed the file below it.
    if (!gsf_output_is_closed(file))
        ok = gsf_output_close(file) && ok;
    if (!ok) {
        // The error belongs to file, so its message is copied before file is released.
        const GError* fileError = gsf_output_error(file);
        failure = fileError && fileError->message ? fileError->message : "write failed";
    }
    g_object_unref(file);
    if (!ok)
        return Result::Failure(path + ": " + failure);
    return Result::Success();
}
