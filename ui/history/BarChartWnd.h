// The bar chart window: shaded, labelled bars painted into an off-screen bitmap, shown at its
// size or stretched to the window, with a tool tip naming the bar under the pointer; it prints
// itself on one page and saves its bitmap as a BMP file.
#pragma once

#include "ui/history/BarList.h"

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <string>

class CBarTipWnd;

class CBarChartWnd : public wxWindow {
public:
    CBarChartWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, const std::string& title);
    ~CBarChartWnd() override;

    void AddBar(double value, const std::string& label, ChartColor color, bool repaint);
    void AddBar(const std::string& value, const std::string& label, ChartColor color, bool repaint);
    void InsertBar(double value, const std::string& label, ChartColor color, bool repaint);
    void RemoveAt(std::size_t index);
    void RemoveAll();
    void Reset();

    void ShowLabels(bool show, bool repaint);
    void ShowGrid(bool show, bool repaint);
    void ShowBarText(int mode, bool show, bool repaint);
    void ShowTooltip(bool show);
    void SetScale(bool stretch);
    void SetTitle(const std::string& title);
    void SetBkColor(ChartColor color);
    // With the default mode the line counts become 0 and the step the given one (10 when 0).
    void SetGridLines(int horizontal, int vertical, bool defaultMode, int step = 10);

    // Rebuilds the bitmap and repaints.
    void RedrawAll();
    // The chart's picture as it is painted (the content rectangle).
    wxImage Picture() const;
    // Writes the picture as a BMP file; false with the reason in GetLastErrorText. An empty path
    // asks for one ("Canceled by user" when the user cancels).
    bool SaveToFile(const std::string& path);
    const std::string& GetLastErrorText() const { return m_lastError; }
    // Prints the picture over one page through the print dialog.
    void Print();

    const CBarList& Bars() const { return m_bars; }
    // The bar under the client point (-1 when none) and the tool tip it would show.
    int BarAt(const wxPoint& client) const;

private:
    void Rebuild();
    void DrawContent();
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);

    CBarList m_bars;
    bool m_showGrid = false;
    int m_gridHorizontal = 0, m_gridVertical = 0, m_gridStep = 10;
    bool m_stretch = false, m_tooltips = true;
    std::string m_title, m_lastError;
    ChartColor m_background = ChartRgb(0xF0, 0xF0, 0xF0);
    wxBitmap m_bitmap;
    wxSize m_content;
    CBarTipWnd* m_tip = nullptr;
};
