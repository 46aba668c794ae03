// A print job as a template method: the print dialog, the output file, the printer, the document
// and the page loop of the derived job. The device behind it (IPrintDevice) is the real printer
// through wxWidgets, or a fake in tests.
#pragma once

#include "ui/history/PrintCanvas.h"

#include <string>

enum PrintResult : int {
    PRINT_DONE = 0,        // printed
    PRINT_CANCELLED = 1,   // the print dialog was cancelled
    PRINT_NO_PRINTER = 2,  // no printer settings or canvas, or the document could not start
    PRINT_NO_FILE = 3,     // printing to a file, but no file name was given
    PRINT_FAILED = 4,      // the page loop failed (the device refused a page, or a page too small)
};

class IPrintDevice {
public:
    virtual ~IPrintDevice() = default;
    // Shows the print dialog; false when the user cancels.
    virtual bool ShowDialog() = 0;
    // Sets up the default printer without a dialog; false when there is none.
    virtual bool UseDefaultPrinter() = 0;
    // The user chose to print to a file.
    virtual bool PrintToFile() const = 0;
    // Asks for the file's name; false when none is given.
    virtual bool AskOutputFile() = 0;
    // The page surface of the chosen printer; null when there is none.
    virtual IPrintCanvas* Canvas() = 0;
    virtual bool StartDoc(const std::string& name) = 0;
    // Ends the document, or abandons it after a failure.
    virtual void EndDoc(bool abort) = 0;
};

class GPrintJob {
public:
    explicit GPrintJob(IPrintDevice& device) : m_device(device) {}
    virtual ~GPrintJob() = default;

    // Runs the job: dialog, file, printer, document, pages. Never reports a failed page loop as
    // printed.
    PrintResult Print();
    // The number of the page being printed (from 1, running on across the whole job).
    int CurrentPage() const { return m_currentPage; }
    void NextPage() { ++m_currentPage; }

protected:
    // True: the print dialog is shown; false: the default printer is used without one.
    virtual bool UsesPrintDialog() const { return true; }
    virtual std::string DocumentName() const { return {}; }
    // The page loop; false when printing failed.
    virtual bool PrintPages(IPrintCanvas& canvas) = 0;

private:
    IPrintDevice& m_device;
    int m_currentPage = 1;
};
