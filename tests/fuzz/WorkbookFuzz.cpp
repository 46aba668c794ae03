// The workbook reader: a BIFF8 workbook stream, then every cell of every sheet read by kind, and
// the tag rows imported from the first sheet.
#include "FuzzTree.h"

#include "model/TagRows.h"
#include "model/workbook/Workbook.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CWorkbookReader reader;
    if (!reader.OpenStream(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    for (int sheet = 0; sheet < reader.SheetCount(); ++sheet) {
        (void)reader.SheetName(sheet);
        const int rows = reader.RowCount(sheet) < 300 ? reader.RowCount(sheet) : 300;
        const int columns = reader.ColumnCount(sheet) < 20 ? reader.ColumnCount(sheet) : 20;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const CWorkbookCell cell = reader.Cell(sheet, row, column);
                (void)cell.Text();
                (void)cell.Number();
            }
    }
    CFuzzTree tree;
    (void)tree.group->ImportExcel(reader, tree.table);
    return 0;
}
