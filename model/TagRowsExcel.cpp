// Tag rows as workbook rows, and the workbook import of a group.
#include "model/DataTypes.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/FileReplace.h"
#include "model/Group.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "model/TagRowImporter.h"
#include "model/TagRows.h"
#include "model/workbook/Workbook.h"
#include "platform/TextUtil.h"

#include <charconv>
#include <optional>

namespace {


// A cell read as text: an integer as "%d", another number as "%g", a text as it stands;
// nothing for an empty cell.
std::optional<std::string> CellText(const CWorkbookCell& cell)
{
    if (cell.IsText())
        return cell.Text();
    if (!cell.IsNumber())
        return std::nullopt;
    // The integer case comes first so that whole numbers keep all their digits; the general form
    // below would turn 1234567 into 1.23457e+06.
    if (cell.IsInteger())
        return IntToText(cell.ToInt());
    char buffer[64];
    // Six significant digits as printf's %g gives them, without regard to the locale: 3.14159265
    // reads as 3.14159.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, cell.Number(), std::chars_format::general, 6);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// A cell's integer value (numbers truncated toward zero); nothing for other kinds.
std::optional<int> CellInt(const CWorkbookCell& cell)
{
    if (!cell.IsNumber())
        return std::nullopt;
    return cell.ToInt();
}

} // namespace

// The column order must match ReadExcelRow. The row index is also stored in column 0, and the &&
// chain stops at the first cell that fails.
bool CTagItem::WriteExcelRow(int row, CWorkbookWriter& book, int sheet) const
{
    return book.SetNumber(sheet, row, 0, row) && book.SetText(sheet, row, 1, ItemID) &&
           book.SetText(sheet, row, 2, RegisterName) && book.SetText(sheet, row, 3, Address) &&
           book.SetText(sheet, row, 4, GetDataTypeText()) && book.SetNumber(sheet, row, 5, ModbusType) &&
           book.SetNumber(sheet, row, 6, ModbusAddr) && book.SetText(sheet, row, 7, Description);
}

// An empty cell assigns nothing to its field, so a partly filled row is accepted. Column 1, the
// tag name, is handled by ImportExcel before this call.
bool CTagItem::ReadExcelRow(int row, const CWorkbookReader& book, int sheet)
{
    if (auto text = CellText(book.Cell(sheet, row, 2))) {
        RegisterName = *text;
        const CDriver* driver = GetParent() ? GetParent()->GetDriver() : nullptr;
        // The id is looked up anew with the name, and is 0 for a tag whose parent is missing or
        // has no driver.
        RegisterID = driver ? driver->FindRegID(RegisterName) : 0;
    }
    // Runs after the register is settled and before the remaining cells, so the data type and
    // Modbus values given in the row win over any set here.
    ApplyRegisterType(*this);
    if (auto text = CellText(book.Cell(sheet, row, 3)))
        Address = *text;
    if (auto text = CellText(book.Cell(sheet, row, 4)))
        DataType = ParseDataTypeName(*text);
    if (auto number = CellInt(book.Cell(sheet, row, 5)))
        ModbusType = *number;
    if (auto number = CellInt(book.Cell(sheet, row, 6)))
        ModbusAddr = *number;
    if (auto text = CellText(book.Cell(sheet, row, 7)))
        Description = *text;
    return true;
}

CTagImport CGroup::ImportExcel(const CWorkbookReader& book, CModbusSlaveTable& table)
{
    if (book.SheetCount() < 1) {
        CTagImport refused;
        refused.m_result = Result::Failure("the workbook has no sheet");
        return refused;
    }
    CTagRowImporter importer(*this, table);
    const int rows = book.RowCount(0);
    // Row 0 is the header that ExportTagsExcel writes, so a sheet with rows 0 to 3 gives three
    // candidate tags.
    for (int row = 1; row < rows; ++row) {
        // An empty name cell is passed on as an empty string; a row for which the importer returns
        // no tag is skipped.
        CTagItem* tag = importer.TagForName(CellText(book.Cell(0, row, 1)).value_or(std::string()));
        if (!tag)
            continue;
        tag->ReadExcelRow(row, book, 0);
        importer.Register(*tag);
    }
    return importer.Finish();
}

bool ExportTagsExcel(const std::string& path, std::span<const CTagItem* const> tags)
{
    CWorkbookWriter book;
    const int sheet = book.AddSheet(kTagExcelSheetName);
    // The comparison is strict because the header takes one row: a limit of 100 rows would leave
    // room for 99 tags.
    bool ok = sheet >= 0 && tags.size() < static_cast<std::size_t>(kWorkbookMaxRows);
    for (int col = 0; ok && col < static_cast<int>(kTagExcelHeader.size()); ++col)
        ok = book.SetText(sheet, 0, col, kTagExcelHeader[static_cast<std::size_t>(col)]);
    int row = 1;
    for (const CTagItem* tag : tags) {
        if (!ok)
            break;
        ok = tag->WriteExcelRow(row++, book, sheet);
    }
    // Reached only with a complete workbook in memory, so an earlier failure leaves the target
    // file alone.
    ok = ok && WriteFileReplacing(path, [&book](const std::string& temporary) { return static_cast<bool>(book.Save(temporary)); });
    if (!ok)
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_EXPORT_FILE), {path}));
    return ok;
}

CTagImport ImportTagsExcel(CGroup& group, const std::string& path, CModbusSlaveTable& table)
{
    CWorkbookReader book;
    CTagImport result;
    if (Result opened = book.Open(path); !opened)
        result.m_result = std::move(opened);
    else
        result = group.ImportExcel(book, table);
    if (!result.m_result)
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_IMPORT_FILE), {path}));
    return result;
}
