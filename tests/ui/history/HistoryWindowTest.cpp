/*
 * Drives list printing and the bar chart through real wx controls and judges them by the files
 * they write. The printed list goes to PostScript, is converted to PDF and is then read back as
 * text with command line tools. The chart is saved as a bitmap, decoded again and compared with
 * the picture in memory. The fixture starts the windows before each test and stops them
 * afterwards, and a skipped test returns before it creates a control.
 */
#include "ui/history/BarChartWnd.h"
#include "ui/history/BmpFile.h"
#include "ui/history/DlgBarChart.h"
#include "ui/history/WxPrinting.h"

#include "ui/WindowFixture.h"

#include <wx/frame.h>
#include <wx/listctrl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class HistoryWindow : public WindowFixture {
protected:
    void SetUp() override { StartWindows("history_window.ini"); }
    void TearDown() override { StopWindows(); }

    // The process id keeps runs at the same time from sharing a file. The name has no extension;
    // callers append their own.
    static std::string Temp(const std::string& name)
    {
        return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
    }
    // Returns the standard output of a shell command. The exit status is dropped and a pipe that
    // cannot be opened gives an empty string, so callers judge by the output or by the file
    // produced. The limit of 60 seconds keeps a hanging tool from blocking the test.
    static std::string Run(const std::string& command)
    {
        std::string output;
        if (FILE* pipe = ::popen(("timeout 60 " + command).c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                output.append(buffer, n);
            ::pclose(pipe);
        }
        return output;
    }
};

} // namespace

TEST_F(HistoryWindow, ListPrintsToPostScriptWithItsPagesAndTexts)
{
    if (IsSkipped())
        return;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "print");
    auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(600, 400), wxLC_REPORT);
    list->AppendColumn("ID", wxLIST_FORMAT_LEFT, 50);
    list->AppendColumn("Timestamp", wxLIST_FORMAT_LEFT, 150);
    list->AppendColumn("Value", wxLIST_FORMAT_LEFT, 80);
    list->AppendColumn("Quality", wxLIST_FORMAT_LEFT, 150);
    const int rows = 150;
    for (int r = 0; r < rows; ++r) {
        list->InsertItem(r, wxString::Format("%d", r + 1));
        // Row number as minutes and seconds: row 149 becomes 12:02:29, so every row has its own
        // timestamp.
        list->SetItem(r, 1, wxString::Format("2026-12-19 12:%02d:%02d", r / 60, r % 60));
        list->SetItem(r, 2, wxString::Format("value%d", r));
        list->SetItem(r, 3, "OPC_QUALITY_GOOD");
    }
    const std::string ps = Temp("history-list") + ".ps";
    const std::string pdf = Temp("history-list") + ".pdf";
    {
        // The inner scope ends the job, the list adapter and the device before the frame that owns
        // the list is destroyed and before the PostScript file is read.
        CPostScriptPrintDevice device(ps);
        CListCtrlPrintList printList(*list);
        GListPrintJob job(device, printList, false, {"www.velmora.test", "Velmora-Orvane"});
        ASSERT_EQ(job.Print(), PRINT_DONE);
    }
    frame->Destroy();
    ASSERT_TRUE(std::filesystem::exists(ps));
    Run("ps2pdf " + ps + " " + pdf);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string info = Run("pdfinfo " + pdf);
    const std::string text = Run("pdftotext -layout " + pdf + " -");
    EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
    // The newline belongs to the search text: without it, a count such as 12 would match as well.
    EXPECT_EQ(info.find("Pages:           1\n"), std::string::npos) << "150 rows take more than one page";
    // value0 and value149 are the first and last rows, so rows lost at either end of the list show
    // up here.
    for (const char* expected : {"Timestamp", "Quality", "value0", "value149", "Page 1", "Page 2", "Orvane"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // After a failed check both files stay on disk and can be inspected.
    if (!HasFailure()) {
        std::filesystem::remove(ps);
        std::filesystem::remove(pdf);
    }
}

TEST_F(HistoryWindow, ChartSavesABitmapThatReadsBack)
{
    if (IsSkipped())
        return;
    auto* dialog = new CDlgBarChart("m/s", nullptr);
    dialog->AddValue({"7.5", "2026-12-19 12:00:00"});
    dialog->AddValue({"-2", "2026-12-19 12:00:01"});
    dialog->AddValue({"10", "2026-12-19 12:00:02"});
    dialog->Fill();
    EXPECT_EQ(dialog->Chart()->Bars().Count(), 3u);
    // Previous three times and Next twice: the second value is at the front again.
    dialog->OnPrevious();
    dialog->OnPrevious();
    dialog->OnPrevious();
    dialog->OnPrevious();  // nothing left to scroll out
    dialog->OnNext();
    dialog->OnNext();
    // The four Previous calls leave 2, 1, 0 and again 0 bars. The first Next then brings back
    // 12:00:02, and the second puts 12:00:01 in front of it.
    ASSERT_EQ(dialog->Chart()->Bars().Count(), 2u);
    EXPECT_EQ(dialog->Chart()->Bars().LabelAt(0), "2026-12-19 12:00:01");

    const std::string path = Temp("chart") + ".bmp";
    ASSERT_TRUE(dialog->Chart()->SaveToFile(path)) << dialog->Chart()->GetLastErrorText();
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(DecodeBmp(bytes, width, height, rgb));
    const wxImage picture = dialog->Chart()->Picture();
    EXPECT_EQ(width, picture.GetWidth());
    EXPECT_EQ(height, picture.GetHeight());
    // Inside the frame, away from bars and texts: the chart's background (255, 255, 240).
    const std::size_t at = (static_cast<std::size_t>(5) * static_cast<std::size_t>(width) + static_cast<std::size_t>(width - 5)) * 3;
    // The index points at row 5, five pixels in from the right edge, with three bytes per pixel.
    // Since only the third channel is 240, swapped red and blue would fail here too.
    EXPECT_EQ(rgb[at], 255);
    EXPECT_EQ(rgb[at + 1], 255);
    EXPECT_EQ(rgb[at + 2], 240);
    // The folder does not exist, so the file cannot be created; the call has to return false and
    // leave a readable error text.
    EXPECT_FALSE(dialog->Chart()->SaveToFile("/nonexistent-folder/chart.bmp"));
    EXPECT_EQ(dialog->Chart()->GetLastErrorText(), "Cannot create file");
    std::filesystem::remove(path);
    dialog->Destroy();
}
