// Excel 97-2003 workbooks: BIFF8 records in the "Workbook" stream of an OLE compound file.
// The compound file is libgsf's; the records are written and read here. Text is UTF-8.
// The reader (and the cells) are defined in WorkbookReader.cpp, the writer in WorkbookWriter.cpp,
// the record layouts they share in BiffRecords.h.
#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Rows 0..65535 and columns 0..255 are the limits of the format.
inline constexpr int kWorkbookMaxRows = 65536;
inline constexpr int kWorkbookMaxColumns = 256;
// Longest cell text the format's readers accept, in UTF-16 units.
inline constexpr std::size_t kWorkbookMaxTextUnits = 32767;

// One cell as read: empty, a number or a text. Boolean and error cells read as empty.
class CWorkbookCell {
public:
    enum class Kind { Empty, Number, Text };

    CWorkbookCell() = default;
    static CWorkbookCell MakeNumber(double value);
    static CWorkbookCell MakeText(std::string text);

    Kind GetKind() const { return m_kind; }
    bool IsEmpty() const { return m_kind == Kind::Empty; }
    bool IsNumber() const { return m_kind == Kind::Number; }
    bool IsText() const { return m_kind == Kind::Text; }
    // The number (0 unless a number cell).
    double Number() const { return m_number; }
    // The text (empty unless a text cell).
    const std::string& Text() const { return m_text; }
    // A number cell holding a whole number within the range of int.
    bool IsInteger() const;
    // The number truncated toward zero, limited to the range of int (NaN and non-numbers give 0).
    int ToInt() const;

private:
    Kind m_kind = Kind::Empty;
    double m_number = 0;
    std::string m_text;
};

// Builds a workbook in memory and saves it. Cells are kept per sheet, sorted by position.
class CWorkbookWriter {
public:
    // Adds a sheet; returns its index, or -1 when the name is empty, longer than 31 UTF-16 units,
    // not valid UTF-8, holds one of : \ / ? * [ ] or repeats a sheet's name (ignoring case).
    int AddSheet(std::string_view name);
    // Sets a text cell (replacing what the cell held); false when the sheet or position is out of
    // range or the text is not valid UTF-8 or longer than kWorkbookMaxTextUnits.
    bool SetText(int sheet, int row, int col, std::string_view text);
    // Sets a number cell; false when the sheet or position is out of range.
    bool SetNumber(int sheet, int row, int col, double value);
    int SheetCount() const { return static_cast<int>(m_sheets.size()); }

    // The bytes of the workbook stream (what Save puts into the compound file); empty when the
    // workbook has no sheet.
    std::string BuildStream() const;
    // Writes the compound file to the path, replacing a file there; fails with the reason when
    // there is no sheet or the file cannot be written.
    Result Save(const std::string& path) const;

private:
    struct CCell {
        bool m_isText = false;
        double m_number = 0;
        std::u16string m_text;
    };
    struct CSheet {
        std::string m_name;
        std::map<std::uint32_t, CCell> m_cells;  // key: row * 256 + column
    };
    CSheet* FindSheet(int sheet, int row, int col);

    std::vector<CSheet> m_sheets;
};

// Loads a workbook: its worksheets (charts and macro sheets are left out) and their cell values.
class CWorkbookReader {
public:
    // Loads the file; on failure the reader is empty and the result names the fault (a missing
    // or foreign file, no workbook stream, an older or encrypted workbook, a broken record) and,
    // for a fault inside the workbook stream, its offset there as where.
    Result Open(const std::string& path);
    // Loads from the bytes of a workbook stream; failures as Open.
    Result OpenStream(std::string_view stream);

    int SheetCount() const { return static_cast<int>(m_sheets.size()); }
    // The sheet's name; empty when there is no such sheet.
    std::string SheetName(int sheet) const;
    // The used range: one past the last row (column) holding a cell record, blanks included;
    // 0 for an empty or missing sheet.
    int RowCount(int sheet) const;
    int ColumnCount(int sheet) const;
    // The cell; empty when the sheet or the cell does not exist.
    CWorkbookCell Cell(int sheet, int row, int col) const;

private:
    // Cells keep an index into m_strings rather than a copy, so that a small record referring to
    // a long shared string costs no more than its own bytes.
    struct CStoredCell {
        CWorkbookCell::Kind m_kind = CWorkbookCell::Kind::Empty;
        double m_number = 0;
        std::uint32_t m_string = 0;
    };
    struct CSheet {
        std::string m_name;
        std::uint32_t m_offset = 0;
        int m_rows = 0;
        int m_columns = 0;
        std::map<std::uint32_t, CStoredCell> m_cells;  // key: row * 256 + column
    };
    friend class CBiffStreamParser;

    void Clear();

    std::vector<CSheet> m_sheets;
    std::vector<std::string> m_strings;
};
