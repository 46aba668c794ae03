// Monitoring 1,024 listed tags from the gateway stand-in on loopback, with the real main frame,
// tag list and monitoring thread of the tool:
// - the tool's CPU time per minute of monitoring against the stand-in's CPU time in the same
//   minute (a window of kWindow measured, scaled to a minute);
// - one repaint tick of the visible rows with changed values, against the same repaint of a bare
//   virtual list that shows prepared texts.
#include "BenchProject.h"
#include "GuiBench.h"
#include "RuntimeProcess.h"

#include "model/Doc.h"
#include "model/Globals.h"
#include "model/Group.h"
#include "model/TagItem.h"
#include "ui/CommandIds.h"
#include "ui/GroupView.h"
#include "ui/MainFrame.h"
#include "ui/ProjectSession.h"
#include "ui/TagColumns.h"
#include "ui/TagView.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kTags = 1024;
constexpr auto kWindow = std::chrono::seconds(15);

double SelfCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// User and system time of another process from /proc/<pid>/stat; -1 when it cannot be read.
double ProcessCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');  // the command name may hold spaces
    if (end == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {  // fields 3.. follow the name
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The tool on one project of a single group of 1,024 tags, listed in its tag list, monitoring the
// stand-in that serves the same project.
class CMonitoredProject {
public:
    CMonitoredProject()
        : m_gui(m_scratch.File("config")), m_project(m_scratch.File("Monitor.vmp"))
    {
        if (!m_gui.Ok()) {
            m_error = "no display (run under xvfb-run)";
            return;
        }
        bench::SaveOneGroupProject(m_project, kTags);
        m_runtime = std::make_unique<bench::CRuntimeProcess>(m_project);
        if (!m_runtime->Error().empty()) {
            m_error = m_runtime->Error();
            return;
        }
        m_gui.Profile().WriteString("Adapter", "IP", "127.0.0.1:" + std::to_string(m_runtime->Port()));
        g_nMonitorMode = MONITOR_REMOTE;
        m_session = std::make_unique<CProjectSession>();
        if (!m_session->Commands().OpenProject(m_project)) {
            m_error = "the project does not open";
            return;
        }
        m_frame = m_session->CreateFrame();
        m_frame->SetSize(1280, 800);
        m_frame->ActivateFrame();
        m_frame->Show();
        bench::PumpUntil([this] { return m_frame->IsShownOnScreen(); });
        CTagItem* first = m_session->Doc().FindItem("Line0.Net0.PLC0.Group0.Tag0");
        if (first == nullptr || !m_session->TreeView()->SelectNode(first->GetParent())) {
            m_error = "the group is not in the tree";
            return;
        }
        bench::PumpUntil([&] { return m_session->Doc().GetCurrentNode() == first->GetParent(); });
        if (m_session->TagView()->Items().size() != kTags) {
            m_error = "the tag list does not show the group";
            return;
        }
        m_session->RefreshEndpoint();
    }
    ~CMonitoredProject()
    {
        StopMonitoring();
        if (m_frame != nullptr) {
            m_frame->Close(true);
            bench::PumpUntil([] { return wxTopLevelWindows.empty(); });
        }
        m_session.reset();
    }

    const std::string& Error() const { return m_error; }
    CProjectSession& Session() { return *m_session; }
    CMainFrame& Frame() { return *m_frame; }
    pid_t RuntimePid() const { return m_runtime->Pid(); }

    // Starts monitoring and waits until the listed tags show values; false when they do not.
    bool StartMonitoring()
    {
        if (!m_frame->RouteCommand(ID_TOOLS_START_MONITOR) || !g_bMonitoring)
            return false;
        CTagItem* last = m_session->TagView()->Items().back();
        return bench::PumpUntil([last] { return last->GetUpdateCount() >= 2; });
    }
    void StopMonitoring()
    {
        if (m_frame != nullptr && g_bMonitoring)
            m_frame->RouteCommand(ID_TOOLS_STOP_MONITOR);
    }

private:
    bench::CScratchDir m_scratch;
    bench::CGuiBench m_gui;
    std::string m_project;
    std::unique_ptr<bench::CRuntimeProcess> m_runtime;
    std::unique_ptr<CProjectSession> m_session;
    CMainFrame* m_frame = nullptr;
    std::string m_error;
};

// Made at the first use; main ends it before wxWidgets and the stand-in go.
std::unique_ptr<CMonitoredProject> g_project;

CMonitoredProject& Project()
{
    if (!g_project)
        g_project = std::make_unique<CMonitoredProject>();
    return *g_project;
}

struct SMinute {
    double tool = 0;     // seconds of CPU per minute
    double runtime = 0;
    int reads = 0;       // updates of the last listed tag in the window
    std::string error;
};

const SMinute& MeasuredMinute()
{
    static const SMinute minute = [] {
        SMinute m;
        CMonitoredProject& project = Project();
        if (!project.Error().empty()) {
            m.error = project.Error();
            return m;
        }
        if (!project.StartMonitoring()) {
            m.error = "monitoring shows no values";
            return m;
        }
        const CTagItem* last = project.Session().TagView()->Items().back();
        const int updatesBefore = last->GetUpdateCount();
        const double toolBefore = SelfCpuSeconds();
        const double runtimeBefore = ProcessCpuSeconds(project.RuntimePid());
        const auto start = std::chrono::steady_clock::now();
        bench::RunEventLoopFor(kWindow);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double perMinute = 60.0 / elapsed;
        m.tool = (SelfCpuSeconds() - toolBefore) * perMinute;
        m.runtime = (ProcessCpuSeconds(project.RuntimePid()) - runtimeBefore) * perMinute;
        m.reads = last->GetUpdateCount() - updatesBefore;
        project.StopMonitoring();
        std::fprintf(stderr, "monitoring %zu tags for %.1f s: tool %.3f s CPU/min, stand-in %.3f s CPU/min, %d reads\n",
                     kTags, elapsed, m.tool, m.runtime, m.reads);
        return m;
    }();
    return minute;
}

void ReportMinute(benchmark::State& state, double seconds)
{
    const SMinute& m = MeasuredMinute();
    for (auto _ : state) {
        if (!m.error.empty()) {
            state.SkipWithError(m.error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["reads_per_minute"] = m.reads * 60.0 / static_cast<double>(kWindow.count());
}

// The stand-in's CPU time in one minute of serving the tool.
void MonitorCpuPerMinuteRef(benchmark::State& state)
{
    ReportMinute(state, MeasuredMinute().runtime);
}

// The tool's CPU time (all its threads) in one minute of monitoring the 1,024 listed tags.
void MonitorCpuPerMinute(benchmark::State& state)
{
    ReportMinute(state, MeasuredMinute().tool);
}

// The generic list's inner window, where the rows are painted.
wxWindow* RowWindow(wxListCtrl& list)
{
    for (wxWindow* child : list.GetChildren())
        if (child->GetClassInfo() != nullptr && wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow")
            return child;
    return &list;
}

// Repaints the window now and counts its paint events; false when no paint happened.
class CPaintCounter {
public:
    explicit CPaintCounter(wxWindow* window) : m_window(window)
    {
        m_window->Bind(wxEVT_PAINT, &CPaintCounter::OnPaint, this);
    }
    ~CPaintCounter() { m_window->Unbind(wxEVT_PAINT, &CPaintCounter::OnPaint, this); }
    bool PaintNow()
    {
        const int before = m_count;
        m_window->Update();
        if (m_count == before)
            bench::PumpUntil([&] { return m_count != before; }, std::chrono::seconds(2));
        return m_count != before;
    }

private:
    void OnPaint(wxPaintEvent& event)
    {
        ++m_count;
        event.Skip();
    }
    wxWindow* m_window;
    int m_count = 0;
};

// A bare virtual list: the same columns and rows, the texts prepared beforehand.
class CBareList : public wxListCtrl {
public:
    CBareList(wxWindow* parent, const std::vector<CTagItem*>& tags)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SIMPLE)
    {
        for (int column = 0; column < kTagColumnCount; ++column)
            AppendColumn(wxString::Format("%d", column), wxLIST_FORMAT_LEFT, TagColumnDefaultWidth(column));
        for (const CTagItem* tag : tags)
            for (int column = 0; column < kTagColumnCount; ++column)
                m_texts.push_back(wxString::FromUTF8(TagCellText(*tag, column)));
        SetItemCount(static_cast<long>(tags.size()));
    }
    void Change(long row) { m_texts[static_cast<std::size_t>(row) * kTagColumnCount + TAGCOL_VALUE] += "1"; }

private:
    wxString OnGetItemText(long item, long column) const override
    {
        return m_texts[static_cast<std::size_t>(item) * kTagColumnCount + static_cast<std::size_t>(column)];
    }
    std::vector<wxString> m_texts;
};

// One repaint tick of the tag list: new values in the visible rows, Tick, the paint.
void TagListTick(benchmark::State& state)
{
    MeasuredMinute();  // the monitoring minute first, on an untouched frame
    CMonitoredProject& project = Project();
    if (!project.Error().empty()) {
        state.SkipWithError(project.Error().c_str());
        return;
    }
    project.StopMonitoring();
    CTagView& list = *project.Session().TagView();
    CPaintCounter paints(RowWindow(list));
    const long top = list.GetTopItem();
    const long rows = std::min<long>(list.GetCountPerPage() + 1, static_cast<long>(list.Items().size()) - top);
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (long row = top; row < top + rows; ++row)
            list.Items()[static_cast<std::size_t>(row)]->SetValue(std::to_string(step + row), 192, "2024-01-01 00:00:00");
        list.Tick();
        if (!paints.PaintNow()) {
            state.SkipWithError("the tag list was not repainted");
            break;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The same repaint of a bare virtual list of the same size over prepared texts.
void TagListTickRef(benchmark::State& state)
{
    MeasuredMinute();
    CMonitoredProject& project = Project();
    if (!project.Error().empty()) {
        state.SkipWithError(project.Error().c_str());
        return;
    }
    CTagView& tagList = *project.Session().TagView();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "reference");
    auto* list = new CBareList(frame, tagList.Items());
    frame->SetClientSize(tagList.GetSize());  // the lone child fills the client area
    frame->Show();
    bench::PumpUntil([list] { return list->IsShownOnScreen(); });
    {
        CPaintCounter paints(RowWindow(*list));
        paints.PaintNow();
        const long rows = std::min<long>(list->GetCountPerPage() + 1, list->GetItemCount());
        const int x = list->GetColumnWidth(TAGCOL_NAME);
        for (auto _ : state) {
            for (long row = 0; row < rows; ++row)
                list->Change(row);
            const wxSize client = list->GetClientSize();
            list->RefreshRect(wxRect(x, 0, client.x - x, client.y), false);
            if (!paints.PaintNow()) {
                state.SkipWithError("the bare list was not repainted");
                break;
            }
        }
        state.counters["rows"] = static_cast<double>(rows);
    }
    frame->Destroy();
    bench::PumpUntil([frame] { return wxTopLevelWindows.Find(frame) == nullptr; });
}

} // namespace

BENCHMARK(MonitorCpuPerMinuteRef)->Name("MonitorCpuPerMinute.ref")->Arg(kTags)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MonitorCpuPerMinute)->Arg(kTags)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TagListTickRef)->Name("TagListTick.ref")->Arg(kTags)->Unit(benchmark::kMillisecond);
BENCHMARK(TagListTick)->Arg(kTags)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    g_project.reset();
    benchmark::Shutdown();
    return 0;
}
