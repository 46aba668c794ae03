/*
 * Turns an Excel 97-2003 workbook into sheets of empty, number and text cells. Open takes the
 * workbook stream out of the compound file and hands it to OpenStream, which runs
 * CBiffStreamParser over it: first the globals, which give the sheet list and the shared strings,
 * then each sheet at the offset the globals named. Damage in the stream is thrown as CBiffFault;
 * OpenStream catches it, empties the reader and returns a failure with the offset. Texts live in
 * one table that stored cells index, and Cell builds the public cell from it on request.
 */
#include "model/workbook/BiffRecords.h"
#include "model/workbook/Workbook.h"
#include "platform/CodePage.h"
#include "platform/TextUtil.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

using namespace biff;

CWorkbookCell CWorkbookCell::MakeNumber(double value)
{
    CWorkbookCell cell;
    cell.m_kind = Kind::Number;
    cell.m_number = value;
    return cell;
}

CWorkbookCell CWorkbookCell::MakeText(std::string text)
{
    CWorkbookCell cell;
    cell.m_kind = Kind::Text;
    cell.m_text = std::move(text);
    return cell;
}

bool CWorkbookCell::IsInteger() const
{
    // Both limits of int are exact as doubles, so the comparison is too: 3.0 passes, while 3.5,
    // 3e9, NaN and infinity do not.
    return m_kind == Kind::Number && std::isfinite(m_number) && std::trunc(m_number) == m_number &&
           m_number >= INT_MIN && m_number <= INT_MAX;
}

int CWorkbookCell::ToInt() const
{
    if (m_kind != Kind::Number || std::isnan(m_number))
        return 0;
    // The limits are tested before the cast, because converting a double outside the range of int
    // is undefined. 3e9 gives INT_MAX and -2.7 gives -2.
    if (m_number <= INT_MIN)
        return INT_MIN;
    if (m_number >= INT_MAX)
        return INT_MAX;
    return static_cast<int>(m_number);  // truncates toward zero
}

namespace {

// A fault in the workbook stream; it never leaves this file (OpenStream turns it into a result).
struct CBiffFault {
    std::string m_what;
    std::size_t m_offset;
};

// The offset counts from the start of the workbook stream. Being [[noreturn]], a call may end a
// function that has to return a value, as in ReadGlobals and ReadSheet.
[[noreturn]] void Fail(std::size_t offset, std::string what)
{
    throw CBiffFault{std::move(what), offset};
}

// Takes the low 16 bits from the highest four down, so 0x85 becomes "0x0085".
std::string Hex4(unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4)
        text += digits[(value >> shift) & 0xF];
    return text;
}

// Repairs wide in place when the first conversion fails, so the caller's text may be changed.
std::string ToUtf8(std::u16string& wide)
{
    if (auto utf8 = WideToUtf8(wide))
        return std::move(*utf8);
    // Unpaired surrogates from a damaged file become replacement characters.
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char16_t c = wide[i];
        // A proper pair is stepped over whole: D83D DE00 stays, while D83D on its own is replaced.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            wide[i] = 0xFFFD;
    }
    return WideToUtf8(wide).value_or(std::string());
}

// A view of one record. m_data points into the stream's bytes, which must outlive it.
struct CRecord {
    unsigned m_id = 0;
    std::size_t m_offset = 0;  // of the record header in the stream
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    // The 4 is the header, two bytes of id and two of size: a record at 100 with an 8-byte body
    // ends at 112, where the next header starts.
    std::size_t End() const { return m_offset + 4 + m_size; }
};

// The body of a record and of the CONTINUE records after it, read as one sequence of bytes.
// Characters of a string that go on in the next segment are preceded there by a new flag byte.
// The segments are walked once: what remains is kept as a count, never summed again.
class CSegmentCursor {
public:
    void Add(const CRecord& record)
    {
        m_segments.push_back(record);
        m_total += record.m_size;
    }

    unsigned U8() { return ReadFixed<1>(GetU8); }
    unsigned U16() { return ReadFixed<2>(GetU16); }
    std::uint32_t U32() { return ReadFixed<4>(GetU32); }

    void Skip(std::uint64_t count)
    {
        // Checked for the whole count before anything moves, so the loop below finds bytes on each
        // pass and comes to an end.
        if (count > Remaining())
            Fail(Where(), "data runs past the end of the record");
        while (count > 0) {
            NextIfAtEnd();
            std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(count, LeftInSegment()));
            m_pos += take;
            count -= take;
        }
    }

    // A string with a one- or two-byte character count, a flag byte and, in the long form, optional
    // formatting runs and phonetic data (skipped).
    std::string String(bool shortLength)
    {
        std::size_t count = shortLength ? U8() : U16();
        unsigned flags = U8();
        // The run count comes before the phonetic size, and both before the characters. The data
        // they measure follows the characters and is skipped at the end.
        unsigned runs = (!shortLength && (flags & 0x08)) ? U16() : 0;
        std::uint32_t extra = (!shortLength && (flags & 0x04)) ? U32() : 0;
        // A character takes at least one byte, so a count above the bytes that remain is refused
        // before memory is reserved for it.
        if (count > Remaining())
            Fail(Where(), "string of " + IntToText(static_cast<long long>(count)) +
                              " characters runs past the end of the record");
        std::u16string wide;
        wide.reserve(count);
        bool high = flags & 0x01;
        while (wide.size() < count) {
            if (LeftInSegment() == 0) {
                if (m_segment + 1 >= m_segments.size())
                    Fail(Where(), "string runs past the end of the record");
                NextSegment();
                // The new flag byte sets the width afresh: a string may begin with one-byte
                // characters and go on with two-byte ones.
                high = U8() & 0x01;
                continue;
            }
            std::size_t unit = high ? 2 : 1;
            // Takes whole characters from this segment only. With 5 bytes left and two-byte
            // characters still due, 2 are taken, and the odd byte makes the next pass fail as a
            // split character.
            std::size_t take = std::min(count - wide.size(), LeftInSegment() / unit);
            if (take == 0)
                Fail(Where(), "a character is split between records");
            const unsigned char* p = Segment().m_data + m_pos;
            // A one-byte character is the low byte of its UTF-16 unit, so it is widened without a
            // code page.
            for (std::size_t i = 0; i < take; ++i)
                wide.push_back(static_cast<char16_t>(high ? GetU16(p + 2 * i) : p[i]));
            m_pos += take * unit;
        }
        // Worked out in 64 bits, because extra alone can fill 32 and a wrapped sum would skip too
        // little. 3 runs and 20 extra bytes skip 32.
        Skip(4ull * runs + extra);
        return ToUtf8(wide);
    }

    // m_pos counts within the current segment, so the segments before it are taken off separately.
    // With segments of 100 and 50 bytes and 10 read of the second, 150 - 100 - 10 = 40 remain.
    std::uint64_t Remaining() const { return m_total - m_before - m_pos; }
    std::size_t Where() const { return m_segments.empty() ? 0 : Segment().m_offset + 4 + m_pos; }

private:
    const CRecord& Segment() const { return m_segments[m_segment]; }
    std::size_t LeftInSegment() const { return m_segments.empty() ? 0 : Segment().m_size - m_pos; }
    // Both callers make sure that the current segment is used up and that another follows; neither
    // is tested here.
    void NextSegment()
    {
        m_before += Segment().m_size;
        ++m_segment;
        m_pos = 0;
    }
    void NextIfAtEnd()
    {
        // A loop, because a CONTINUE record may have an empty body. The last segment is not left,
        // so Segment() stays valid at the very end.
        while (LeftInSegment() == 0 && m_segment + 1 < m_segments.size())
            NextSegment();
    }
    // Gathers the bytes one at a time, so a value split between two records still reads correctly.
    // No flag byte is expected at such a break, unlike within the characters of a string.
    template <std::size_t N, typename Get>
    std::uint32_t ReadFixed(Get get)
    {
        unsigned char bytes[N];
        for (std::size_t i = 0; i < N; ++i) {
            NextIfAtEnd();
            if (LeftInSegment() == 0)
                Fail(Where(), "data runs past the end of the record");
            bytes[i] = Segment().m_data[m_pos++];
        }
        return get(bytes);
    }

    std::vector<CRecord> m_segments;
    std::size_t m_segment = 0;
    std::size_t m_pos = 0;
    std::uint64_t m_total = 0;   // bytes of all segments
    std::uint64_t m_before = 0;  // bytes of the segments before the current one
};

// Unpacks a number held in 32 bits: bit 1 chooses between an integer and a shortened double, and
// bit 0 divides the result by 100. 0x134B has both bits set, and its upper 30 bits are 1234, so it
// gives 12.34.
double DecodeRk(std::uint32_t rk)
{
    double value;
    if (rk & 0x02) {
        // Shifted as a signed value to keep the sign: 0xFFFFFFFE gives -1.
        value = static_cast<std::int32_t>(rk) >> 2;
    } else {
        // The upper 30 bits become the top of a double whose other bits are zero: 0x3FF00000 gives
        // 1.0.
        std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

} // namespace

// Walks the workbook stream: the globals first, then each worksheet's records.
class CBiffStreamParser {
public:
    // Keeps a pointer to the stream's bytes, not a copy, so they must outlive the parser.
    CBiffStreamParser(CWorkbookReader& reader, std::string_view stream)
        : m_reader(reader), m_data(reinterpret_cast<const unsigned char*>(stream.data())), m_size(stream.size())
    {
    }

    void Run()
    {
        // Has to come first, since it fills the sheet list walked here and the shared strings that
        // cells refer to.
        std::size_t globalsEnd = ReadGlobals();
        // Sheets are read in stream order and may not overlap, so that every byte is read once.
        std::vector<std::size_t> order(m_reader.m_sheets.size());
        std::iota(order.begin(), order.end(), 0);
        // Sorts indexes rather than the sheets, so the reader keeps the order in which the globals
        // list them.
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return m_reader.m_sheets[a].m_offset < m_reader.m_sheets[b].m_offset;
        });
        std::size_t end = globalsEnd;
        for (std::size_t index : order) {
            CWorkbookReader::CSheet& sheet = m_reader.m_sheets[index];
            // Sheets at 900 and 500 are read as 500, then 900. If the first ended at 950, the
            // second would be refused, as would two sheets with the same offset.
            if (sheet.m_offset < end)
                Fail(sheet.m_offset, "sheet '" + sheet.m_name + "' overlaps the records before it");
            end = ReadSheet(sheet);
        }
    }

private:
    CRecord RecordAt(std::size_t pos) const
    {
        // Compares the bytes left instead of adding to pos. The subtraction is unsigned, so pos
        // must not exceed m_size; the callers test that first.
        if (m_size - pos < 4)
            Fail(pos, "record header runs past the end of the stream");
        CRecord record;
        record.m_id = GetU16(m_data + pos);
        record.m_size = GetU16(m_data + pos + 2);
        record.m_offset = pos;
        if (m_size - pos - 4 < record.m_size)
            Fail(pos, "record " + Hex4(record.m_id) + " of " + IntToText(static_cast<long long>(record.m_size)) +
                          " bytes runs past the end of the stream");
        record.m_data = m_data + pos + 4;
        return record;
    }

    // The record with its CONTINUE records; pos moves past them all.
    CSegmentCursor Continued(const CRecord& first, std::size_t& pos) const
    {
        CSegmentCursor cursor;
        cursor.Add(first);
        // Fewer than 4 bytes left just end the run here; the caller's loop then reports them
        // through RecordAt.
        while (pos < m_size && m_size - pos >= 4 && GetU16(m_data + pos) == kContinue) {
            CRecord next = RecordAt(pos);
            cursor.Add(next);
            pos = next.End();
        }
        return cursor;
    }

    // Must run before a read at a fixed offset in m_data, because the Get functions check nothing.
    // Bytes in CONTINUE records do not count.
    static void NeedSize(const CRecord& record, std::size_t size)
    {
        if (record.m_size < size)
            Fail(record.m_offset, "record " + Hex4(record.m_id) + " is too short");
    }

    static void CheckBof(const CRecord& record)
    {
        if (record.m_id != kBof)
            Fail(record.m_offset, "no BOF record where a substream starts");
        // Also covers the substream type at offset 2, which ReadGlobals reads after this check.
        NeedSize(record, 4);
        unsigned version = GetU16(record.m_data);
        if (version != kBiff8Version)
            Fail(record.m_offset, "workbook version " + Hex4(version) + " is not Excel 97-2003 (BIFF8)");
    }

    // Fills the sheet list and the shared strings, and returns the position after the EOF record,
    // the lowest offset at which a sheet may start.
    std::size_t ReadGlobals()
    {
        if (m_size == 0)
            Fail(0, "the workbook stream is empty");
        CRecord bof = RecordAt(0);
        CheckBof(bof);
        if (GetU16(bof.m_data + 2) != kBofGlobals)
            Fail(0, "the workbook stream does not start with the workbook globals");
        std::size_t pos = bof.End();
        while (pos < m_size) {
            CRecord record = RecordAt(pos);
            // Moved on before the switch, because a case that reads CONTINUE records advances pos
            // further.
            pos = record.End();
            switch (record.m_id) {
            case kEof:
                return pos;
            case kFilePass:
                // The record bodies that follow are encrypted, so reading stops here. Fail does
                // not return, so the case cannot run into the next.
                Fail(record.m_offset, "the workbook is encrypted");
            case kBoundSheet: {
                NeedSize(record, 8);
                CSegmentCursor cursor;
                cursor.Add(record);
                std::uint32_t offset = cursor.U32();
                cursor.U8();  // visibility
                unsigned type = cursor.U8();
                std::string name = cursor.String(true);
                if (type == 0)  // worksheets only: charts and macro sheets hold no cells we read
                    m_reader.m_sheets.push_back(CWorkbookReader::CSheet{std::move(name), offset, 0, 0, {}});
                break;
            }
            case kSst:
                // Only the first table is read: shared indexes count from the start of m_strings,
                // and a second table would be appended behind it.
                if (!m_haveSst) {
                    CSegmentCursor cursor = Continued(record, pos);
                    ReadSst(cursor);
                    m_haveSst = true;
                }
                break;
            default:
                break;
            }
        }
        Fail(m_size, "the workbook globals end without an EOF record");
    }

    void ReadSst(CSegmentCursor& cursor)
    {
        cursor.U32();  // references
        std::uint32_t unique = cursor.U32();
        // Each string takes at least three bytes: never trust the count for the allocation.
        m_reader.m_strings.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(unique, cursor.Remaining() / 3)));
        for (std::uint32_t i = 0; i < unique; ++i) {
            // Without this test a short table would still fail inside String, but the message
            // would not say how many strings were read.
            if (cursor.Remaining() == 0)
                Fail(cursor.Where(), "the shared string table ends after " + IntToText(i) + " of its " +
                                         IntToText(unique) + " strings");
            m_reader.m_strings.push_back(cursor.String(false));
        }
        // Stays fixed while PutText adds texts behind the shared ones. With 10 shared strings,
        // index 10 is refused even when a cell's own text sits there.
        m_sstCount = unique;
    }

    struct CCellPosition {
        unsigned m_row;
        unsigned m_col;
    };

    // Takes the column apart from the record because MULRK and MULBLANK cover several. The row
    // needs no check, as 16 bits cannot exceed 65535.
    static CCellPosition Position(const CRecord& record, unsigned col)
    {
        if (col >= static_cast<unsigned>(kWorkbookMaxColumns))
            Fail(record.m_offset, "column " + IntToText(col) + " is out of range");
        return {GetU16(record.m_data), col};
    }

    // Empty cells widen the used range but are not stored. The last record for a position wins,
    // and an empty one removes what an earlier one put there.
    void Put(CWorkbookReader::CSheet& sheet, CCellPosition at, CWorkbookCell::Kind kind, double number = 0,
             std::uint32_t string = 0)
    {
        sheet.m_rows = std::max(sheet.m_rows, static_cast<int>(at.m_row) + 1);
        sheet.m_columns = std::max(sheet.m_columns, static_cast<int>(at.m_col) + 1);
        // Row 2, column 3 gives 515. Columns stay below 256, so no two positions share a key.
        std::uint32_t key = at.m_row * 256 + at.m_col;
        if (kind == CWorkbookCell::Kind::Empty)
            sheet.m_cells.erase(key);
        else
            sheet.m_cells[key] = CWorkbookReader::CStoredCell{kind, number, string};
    }

    // Appends behind the shared strings, which leaves their indexes unchanged.
    void PutText(CWorkbookReader::CSheet& sheet, CCellPosition at, std::string text)
    {
        m_reader.m_strings.push_back(std::move(text));
        Put(sheet, at, CWorkbookCell::Kind::Text, 0, static_cast<std::uint32_t>(m_reader.m_strings.size() - 1));
    }

    // Reads the sheet's records up to its EOF; returns the stream position after it.
    std::size_t ReadSheet(CWorkbookReader::CSheet& sheet)
    {
        if (sheet.m_offset >= m_size)
            Fail(sheet.m_offset, "sheet '" + sheet.m_name + "' starts past the end of the stream");
        CRecord bof = RecordAt(sheet.m_offset);
        CheckBof(bof);
        std::size_t pos = bof.End();
        int depth = 1;  // embedded charts bring BOF/EOF pairs of their own
        bool pendingString = false;
        CCellPosition pendingAt{0, 0};
        while (pos < m_size) {
            CRecord record = RecordAt(pos);
            pos = record.End();
            // A nested BOF raises depth to 2 and its EOF brings it back to 1, so only the sheet's
            // own EOF reaches 0 and returns.
            if (record.m_id == kBof) {
                ++depth;
                continue;
            }
            if (record.m_id == kEof) {
                if (--depth == 0)
                    return pos;
                continue;
            }
            if (depth != 1)
                continue;
            const unsigned char* d = record.m_data;
            switch (record.m_id) {
            case kLabelSst: {
                // Cell records hold the row at 0, the column at 2 and their contents from 6 on, so
                // a four-byte index needs 10 bytes.
                NeedSize(record, 10);
                std::uint32_t index = GetU32(d + 6);
                if (index >= m_sstCount)
                    Fail(record.m_offset, "shared string " + IntToText(index) + " does not exist");
                Put(sheet, Position(record, GetU16(d + 2)), CWorkbookCell::Kind::Text, 0, index);
                break;
            }
            case kLabel:
            case kRString: {
                NeedSize(record, 9);
                CCellPosition at = Position(record, GetU16(d + 2));
                // The text may run on into CONTINUE records, so it is read through a cursor, which
                // first skips the six bytes before it.
                CSegmentCursor cursor = Continued(record, pos);
                cursor.Skip(6);
                PutText(sheet, at, cursor.String(false));
                break;
            }
            case kNumber:
                NeedSize(record, 14);
                Put(sheet, Position(record, GetU16(d + 2)), CWorkbookCell::Kind::Number, GetF64(d + 6));
                break;
            case kRk:
                NeedSize(record, 10);
                Put(sheet, Position(record, GetU16(d + 2)), CWorkbookCell::Kind::Number, DecodeRk(GetU32(d + 6)));
                break;
            case kMulRk:
            case kMulBlank: {
                // An entry is a two-byte format index, followed in MULRK by a four-byte number.
                const std::size_t each = record.m_id == kMulRk ? 6 : 2;
                // The 6 bytes are the row, the first column and, at the very end, the last column.
                // Three MULRK entries make 6 + 18 = 24 bytes, with the last column at 22.
                if (record.m_size < 6 + each || (record.m_size - 6) % each != 0)
                    Fail(record.m_offset, "record " + Hex4(record.m_id) + " has a broken length");
                const std::size_t count = (record.m_size - 6) / each;
                const unsigned first = GetU16(d + 2);
                const unsigned last = GetU16(d + record.m_size - 2);
                // The order is tested first, because last - first would wrap below zero. Columns 2
                // to 4 must come with 3 entries.
                if (last < first || last - first + 1 != count)
                    Fail(record.m_offset, "record " + Hex4(record.m_id) + " does not match its column range");
                // Called for its range check alone, so a bad last column fails before a cell of
                // this record is stored.
                Position(record, last);
                for (std::size_t i = 0; i < count; ++i) {
                    CCellPosition at = Position(record, first + static_cast<unsigned>(i));
                    if (record.m_id == kMulRk)
                        Put(sheet, at, CWorkbookCell::Kind::Number, DecodeRk(GetU32(d + 4 + 6 * i + 2)));
                    else
                        Put(sheet, at, CWorkbookCell::Kind::Empty);
                }
                break;
            }
            case kFormula: {
                NeedSize(record, 20);
                CCellPosition at = Position(record, GetU16(d + 2));
                // A new formula ends the wait for an earlier formula's text, which would otherwise
                // land in the wrong cell.
                pendingString = false;
                // FFFF in the top two bytes of the result would make the double a NaN. It marks a
                // result that is not a number, with byte 6 telling which kind.
                if (GetU16(d + 12) != 0xFFFF) {
                    Put(sheet, at, CWorkbookCell::Kind::Number, GetF64(d + 6));
                } else if (d[6] == 0) {  // the text follows in a STRING record
                    // Clears the cell now, so it reads as empty if no STRING record follows.
                    Put(sheet, at, CWorkbookCell::Kind::Empty);
                    pendingString = true;
                    pendingAt = at;
                } else if (d[6] == 3) {
                    PutText(sheet, at, std::string());
                } else {  // boolean or error result
                    Put(sheet, at, CWorkbookCell::Kind::Empty);
                }
                break;
            }
            case kString: {
                CSegmentCursor cursor = Continued(record, pos);
                // Read even when no formula waits for it, which checks the record and moves pos
                // past its CONTINUE records; the text is then dropped.
                std::string text = cursor.String(false);
                if (pendingString)
                    PutText(sheet, pendingAt, std::move(text));
                pendingString = false;
                break;
            }
            case kBlank:
            case kBoolErr:
                NeedSize(record, 6);
                Put(sheet, Position(record, GetU16(d + 2)), CWorkbookCell::Kind::Empty);
                break;
            default:
                break;
            }
        }
        Fail(m_size, "sheet '" + sheet.m_name + "' ends without an EOF record");
    }

    CWorkbookReader& m_reader;
    const unsigned char* m_data;
    std::size_t m_size;
    bool m_haveSst = false;
    std::uint32_t m_sstCount = 0;
};

void CWorkbookReader::Clear()
{
    m_sheets.clear();
    m_strings.clear();
}

Result CWorkbookReader::OpenStream(std::string_view stream)
{
    Clear();
    try {
        CBiffStreamParser(*this, stream).Run();
    } catch (const CBiffFault& fault) {
        // The parser writes straight into the reader, so a fault halfway leaves sheets and strings
        // behind that must go.
        Clear();
        return Result::Failure(fault.m_what + " (at offset " + IntToText(static_cast<long long>(fault.m_offset)) + ")",
                               fault.m_offset);
    }
    return Result::Success();
}

namespace {

// Takes over the error and frees it, after copying its message. A null error or message gives the
// fallback.
std::string TakeErrorText(GError* error, const char* fallback)
{
    std::string text = error && error->message ? error->message : fallback;
    if (error)
        g_error_free(error);
    return text;
}

// Drops a GObject reference when it goes out of scope.
struct CGObjectRef {
    gpointer m_object;
    ~CGObjectRef()
    {
        if (m_object)
            g_object_unref(m_object);
    }
};

} // namespace

Result CWorkbookReader::Open(const std::string& path)
{
    // OpenStream clears too, but the failures before it is reached must also leave the reader
    // empty.
    Clear();
    GError* error = nullptr;
    GsfInput* file = gsf_input_stdio_new(path.c_str(), &error);
    if (!file)
        return Result::Failure(path + ": " + TakeErrorText(error, "cannot be opened"));
    CGObjectRef fileRef{file};
    GsfInfile* ole = gsf_infile_msole_new(file, &error);
    if (!ole)
        return Result::Failure(path + ": not an Excel 97-2003 workbook (" +
                                        TakeErrorText(error, "no compound file") + ")");
    CGObjectRef oleRef{ole};

    GsfInput* child = nullptr;
    bool older = false;
    // Stops at the first stream named Workbook. Book is merely noted for the message, so a file
    // holding both still loads.
    for (int i = 0, n = gsf_infile_num_children(ole); i < n && !child; ++i) {
        const char* name = gsf_infile_name_by_index(ole, i);
        if (name && EqualsNoCase(name, "Workbook"))
            child = gsf_infile_child_by_index(ole, i);
        else if (name && EqualsNoCase(name, "Book"))
            older = true;
    }
    if (!child)
        return Result::Failure(path + (older ? ": an Excel 5.0/95 workbook, which is not read"
                                                      : ": the compound file holds no workbook stream"));
    // The three references go out of scope in reverse order: the stream, the compound file, then
    // the file beneath.
    CGObjectRef childRef{child};

    const gsf_off_t size = gsf_input_size(child);
    // The stream's bytes must all be in the file: a larger declared size is a damaged directory.
    if (size < 0 || size > gsf_input_size(file))
        return Result::Failure(path + ": the workbook stream's size is larger than the file");
    std::string stream(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < stream.size()) {
        // Reading in pieces lets a failure name the offset of the piece that failed. 150000 bytes
        // are read as 65536, 65536 and 18928.
        std::size_t chunk = std::min<std::size_t>(stream.size() - done, 65536);
        if (!gsf_input_read(child, chunk, reinterpret_cast<guint8*>(stream.data() + done)))
            return Result::Failure(path + ": the workbook stream cannot be read at offset " +
                                       IntToText(static_cast<long long>(done)),
                                   done);
        done += chunk;
    }
    Result result = OpenStream(stream);
    // OpenStream does not know the path, so it is put before the message here; the offset in the
    // result stays as it was.
    if (!result)
        result.m_error = path + ": " + result.m_error;
    return result;
}

std::string CWorkbookReader::SheetName(int sheet) const
{
    if (sheet < 0 || sheet >= SheetCount())
        return {};
    return m_sheets[static_cast<std::size_t>(sheet)].m_name;
}

int CWorkbookReader::RowCount(int sheet) const
{
    return sheet < 0 || sheet >= SheetCount() ? 0 : m_sheets[static_cast<std::size_t>(sheet)].m_rows;
}

int CWorkbookReader::ColumnCount(int sheet) const
{
    return sheet < 0 || sheet >= SheetCount() ? 0 : m_sheets[static_cast<std::size_t>(sheet)].m_columns;
}

CWorkbookCell CWorkbookReader::Cell(int sheet, int row, int col) const
{
    // The range is tested before the key is built, since column 256 of row 0 would give the key of
    // row 1, column 0.
    if (sheet < 0 || sheet >= SheetCount() || row < 0 || row >= kWorkbookMaxRows || col < 0 ||
        col >= kWorkbookMaxColumns)
        return {};
    const auto& cells = m_sheets[static_cast<std::size_t>(sheet)].m_cells;
    auto it = cells.find(static_cast<std::uint32_t>(row) * 256 + static_cast<std::uint32_t>(col));
    if (it == cells.end())
        return {};
    const CStoredCell& stored = it->second;
    if (stored.m_kind == CWorkbookCell::Kind::Number)
        return CWorkbookCell::MakeNumber(stored.m_number);
    // The index is valid, because it was either checked against the shared count or made by
    // PutText. The text is copied into the cell here.
    if (stored.m_kind == CWorkbookCell::Kind::Text)
        return CWorkbookCell::MakeText(m_strings[stored.m_string]);
    return {};
}
