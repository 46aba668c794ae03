// "Bar Chart": the history values of one tag as bars labelled with their time stamps, scrolled
// bar by bar, stretched to the window, printed and saved as a bitmap.
#pragma once

#include "ui/history/BarChartSeries.h"

#include <wx/dialog.h>

class CBarChartWnd;
class wxCheckBox;

class CDlgBarChart : public wxDialog {
public:
    CDlgBarChart(const std::string& unit, wxWindow* parent);
    // Called once per row before the dialog is shown.
    void AddValue(CChartValue value) { m_series.Add(std::move(value)); }
    // Builds the chart from the values; called by ShowModal, and by tests that show nothing.
    void Fill();

    void OnPrevious();
    void OnNext();
    void SetScale(bool stretch);
    CBarChartWnd* Chart() const { return m_chart; }
    const CBarChartSeries& Series() const { return m_series; }
    // Fills the chart, then runs the dialog.
    int ShowModal() override;

private:
    void LayoutChart();

    std::string m_unit;
    CBarChartSeries m_series;
    CBarChartWnd* m_chart = nullptr;
    wxCheckBox* m_scale = nullptr;
    bool m_filled = false;
};
