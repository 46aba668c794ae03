// The print framework on wxWidgets: a canvas over any wxDC, the printer behind the print
// dialog, a PostScript file as printer (for saving and for tests), and a report list control as
// the list to print.
#pragma once

#include "ui/history/ListPrint.h"

#include <wx/cmndata.h>

#include <memory>
#include <string>

class wxDC;
class wxListCtrl;
class wxWindow;

class CDcPrintCanvas : public IPrintCanvas {
public:
    // The DC must outlive the canvas.
    explicit CDcPrintCanvas(wxDC& dc);
    CRect PageRect() const override;
    double PixelsPerCentimetre() const override;
    void SelectFont(PrintFont font) override;
    int TextHeight() const override;
    int TextWidth(const std::string& text) const override;
    void DrawText(const CRect& rect, const std::string& text, PrintAlign align) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    bool StartPage() override;
    bool EndPage() override;

private:
    // DCs differ in how they map a font's points to their units (a PostScript DC works in points
    // but draws fonts as if at another resolution): the factor that makes a font as high on the
    // page as its point size says, measured once against the screen.
    double FontScale() const;

    wxDC& m_dc;
    mutable double m_fontScale = 0;
};

// The printer the user picks in the print dialog (or the default one).
class CWxPrintDevice : public IPrintDevice {
public:
    explicit CWxPrintDevice(wxWindow* parent);
    ~CWxPrintDevice() override;
    bool ShowDialog() override;
    bool UseDefaultPrinter() override;
    bool PrintToFile() const override { return false; }  // the print dialog asks for the file itself
    bool AskOutputFile() override { return true; }
    IPrintCanvas* Canvas() override { return m_canvas.get(); }
    bool StartDoc(const std::string& name) override;
    void EndDoc(bool abort) override;

private:
    wxWindow* m_parent;
    wxPrintData m_data;
    std::unique_ptr<wxDC> m_dc;
    std::unique_ptr<CDcPrintCanvas> m_canvas;
};

// A PostScript file as the printer: no dialog, every page into the file.
class CPostScriptPrintDevice : public IPrintDevice {
public:
    explicit CPostScriptPrintDevice(std::string path);
    ~CPostScriptPrintDevice() override;
    bool ShowDialog() override;
    bool UseDefaultPrinter() override { return ShowDialog(); }
    bool PrintToFile() const override { return false; }
    bool AskOutputFile() override { return true; }
    IPrintCanvas* Canvas() override { return m_canvas.get(); }
    bool StartDoc(const std::string& name) override;
    void EndDoc(bool abort) override;

private:
    std::string m_path;
    wxPrintData m_data;
    std::unique_ptr<wxDC> m_dc;
    std::unique_ptr<CDcPrintCanvas> m_canvas;
};

class CListCtrlPrintList : public IPrintList {
public:
    explicit CListCtrlPrintList(const wxListCtrl& list) : m_list(list) {}
    int ColumnCount() const override;
    std::string Heading(int column) const override;
    int ScreenWidth(int column) const override;
    int RowCount() const override;
    std::string Cell(int row, int column) const override;

private:
    const wxListCtrl& m_list;
};

// The footer's texts from the profile ("Print" / "MakerAddress", "MakerName").
CPrintFooter ReadPrintFooter();
