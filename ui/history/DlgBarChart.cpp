/*
 * Shows a series of values in a chart window and keeps the two in step while the user scrolls.
 * Values are collected in the series first and become bars once, when Fill runs; after that each
 * scroll step changes both. The buttons sit in a sizer, whereas the chart is placed by hand
 * whenever the dialog changes size.
 */
#include "ui/history/DlgBarChart.h"

#include "model/NumberText.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/history/BarChartWnd.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <ctime>

namespace {

// B, G and R each rand() % 255, drawn in that order.
ChartColor RandomColor()
{
    // Separate statements fix the order of the draws; the evaluation order of function arguments
    // is unspecified.
    const int b = std::rand() % 255;
    const int g = std::rand() % 255;
    const int r = std::rand() % 255;
    return ChartRgb(r, g, b);
}

} // namespace

CDlgBarChart::CDlgBarChart(const std::string& unit, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Tr("Bar Chart"), wxDefaultPosition, wxSize(820, 540),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_unit(unit)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto add = [&](const char* caption, auto handler) {
        auto* button = new wxButton(this, wxID_ANY, Tr(caption));
        button->Bind(wxEVT_BUTTON, handler);
        buttons->Add(button, 0, wxEXPAND | wxALL, 4);
    };
    add("Previous", [this](wxCommandEvent&) { OnPrevious(); });
    add("Next", [this](wxCommandEvent&) { OnNext(); });
    add("Print", [this](wxCommandEvent&) {
        if (m_chart != nullptr)
            m_chart->Print();
    });
    add("Save...", [this](wxCommandEvent&) {
        if (m_chart == nullptr)
            return;
        // Tips stay off while the file dialog is open and return at the end, whether the user
        // saves or cancels or saving fails.
        m_chart->ShowTooltip(false);
        wxFileDialog dialog(wxTheApp->GetTopWindow(), wxEmptyString, wxEmptyString, wxEmptyString,
                            "All Files(*.bmp)|*.bmp", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() == wxID_OK) {
            std::string path = FromWx(dialog.GetPath());
            if (!path.ends_with(".bmp"))
                path += ".bmp";
            if (!m_chart->SaveToFile(path))
                UserInterface().ShowMessage(m_chart->GetLastErrorText(), UiIcon::Information);
        }
        m_chart->ShowTooltip(true);
    });
    m_scale = new wxCheckBox(this, wxID_ANY, Tr("Scale"));
    m_scale->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetScale(m_scale->GetValue()); });
    buttons->Add(m_scale, 0, wxALL, 4);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, Tr("Cancel")), 0, wxEXPAND | wxALL, 4);
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizer(outer);

    const wxSize client = GetClientSize();
    m_chart = new CBarChartWnd(this, 1050, wxPoint(110, 50), wxSize(client.GetWidth() - 120, client.GetHeight() - 100), "");
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the default handling lay out the sizer too; without it the buttons would not
        // follow the new size.
        event.Skip();
        LayoutChart();
    });
}

// A client area of 800 by 500 gives a chart of 680 by 400, with the constructor's margins. The
// minimum of 1 keeps a tiny dialog from asking for a negative size.
void CDlgBarChart::LayoutChart()
{
    if (m_chart == nullptr)
        return;
    const wxSize client = GetClientSize();
    m_chart->SetSize(110, 50, std::max(client.GetWidth() - 120, 1), std::max(client.GetHeight() - 60 - 50 + 10, 1));
}

void CDlgBarChart::Fill()
{
    if (m_filled || m_chart == nullptr)
        return;
    // Keeps a second call, such as ShowModal after a direct Fill, from adding the bars twice.
    m_filled = true;
    m_chart->SetGridLines(0, 0, true);
    m_chart->SetTitle(m_series.Title(m_unit));
    m_chart->SetBkColor(ChartRgb(255, 255, 240));
    m_chart->ShowGrid(false, false);
    m_chart->ShowTooltip(true);
    for (const CChartValue& v : m_series.Shown())
        m_chart->AddBar(WideToDouble(v.value), v.timestamp, RandomColor(), false);
    m_chart->RedrawAll();
    m_scale->SetValue(false);
}

int CDlgBarChart::ShowModal()
{
    Fill();
    return wxDialog::ShowModal();
}

void CDlgBarChart::OnPrevious()
{
    // The bar goes only if the series really scrolled; otherwise chart and series would drift
    // apart.
    if (m_chart != nullptr && m_series.ScrollOut())
        m_chart->RemoveAt(0);
}

void CDlgBarChart::OnNext()
{
    if (m_chart == nullptr || m_series.ScrolledOut().empty())
        return;
    // Copied because the value is still needed after ScrollIn. A returning bar gets a newly drawn
    // colour, as none is kept with the value.
    const CChartValue back = m_series.ScrolledOut().back();
    m_series.ScrollIn();
    m_chart->InsertBar(WideToDouble(back.value), back.timestamp, RandomColor(), true);
}

void CDlgBarChart::SetScale(bool stretch)
{
    if (m_chart == nullptr)
        return;
    // SetValue sends no checkbox event, so this does not re-enter itself, and a direct call
    // updates the box too.
    m_scale->SetValue(stretch);
    m_chart->ShowLabels(false, false);
    m_chart->ShowBarText(1, !stretch, false);
    m_chart->SetScale(stretch);
    LayoutChart();
    m_chart->RedrawAll();
    Refresh();
}
