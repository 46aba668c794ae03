/*
 * Runs one job in a fixed order: printer, output file, canvas, document, pages, with a result code
 * for the step that stopped it. Once StartDoc has been tried, EndDoc follows whether or not it
 * worked.
 */
#include "ui/history/PrintJob.h"

PrintResult GPrintJob::Print()
{
    m_currentPage = 1;
    if (UsesPrintDialog()) {
        if (!m_device.ShowDialog())
            return PRINT_CANCELLED;
    } else if (!m_device.UseDefaultPrinter()) {
        return PRINT_NO_PRINTER;
    }
    if (m_device.PrintToFile() && !m_device.AskOutputFile())
        return PRINT_NO_FILE;
    IPrintCanvas* canvas = m_device.Canvas();
    if (canvas == nullptr)
        return PRINT_NO_PRINTER;
    if (!m_device.StartDoc(DocumentName())) {
        m_device.EndDoc(true);
        return PRINT_NO_PRINTER;
    }
    const bool printed = PrintPages(*canvas);
    m_device.EndDoc(!printed);
    return printed ? PRINT_DONE : PRINT_FAILED;
}
