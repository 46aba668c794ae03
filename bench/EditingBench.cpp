// Editing a large project in the window: opening a project of 10,000 tags until the tree shows
// it (against opening the file alone), pasting 1,000 tags copied from a tag list back into it,
// and deleting 1,000 selected tags of a list.
#include "BenchProject.h"
#include "GuiBench.h"

#include "model/Doc.h"
#include "model/Globals.h"
#include "model/Group.h"
#include "ui/CommandIds.h"
#include "ui/GroupView.h"
#include "ui/MainFrame.h"
#include "ui/ProjectSession.h"
#include "ui/RecordClipboard.h"
#include "ui/TagView.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr std::size_t kProjectTags = 10000;
constexpr std::size_t kEditedTags = 1000;

// The clipboard in memory: the window system's clipboard would add its own round trips.
class CMemoryClipboard : public IRecordClipboard {
public:
    bool Put(const std::string& format, std::span<const std::uint8_t> block) override
    {
        m_blocks.clear();
        m_blocks[format].assign(block.begin(), block.end());
        return true;
    }
    std::optional<std::vector<std::uint8_t>> Get(const std::string& format) override
    {
        const auto it = m_blocks.find(format);
        return it == m_blocks.end() ? std::nullopt : std::optional(it->second);
    }
    unsigned Formats() override
    {
        unsigned bits = 0;
        for (const auto& [format, block] : m_blocks)
            bits |= ClipboardFormatBitOf(format);
        return bits;
    }

private:
    std::map<std::string, std::vector<std::uint8_t>> m_blocks;
};

// The window side shared by the benchmarks: wx, the generated projects, one session and frame.
class CEditingBench {
public:
    CEditingBench() : m_gui(m_scratch.File("config"))
    {
        if (!m_gui.Ok()) {
            m_error = "no display (run under xvfb-run)";
            return;
        }
        m_project = m_scratch.File("Large.vmp");
        bench::SaveProject(m_project, kProjectTags);
        m_groupProject = m_scratch.File("Group.vmp");
        bench::SaveOneGroupProject(m_groupProject, kProjectTags);
        m_smallGroupProject = m_scratch.File("SmallGroup.vmp");
        bench::SaveOneGroupProject(m_smallGroupProject, kEditedTags);
        m_session = std::make_unique<CProjectSession>();
        m_session->SetClipboard(&m_clipboard);
        m_frame = m_session->CreateFrame();
        m_frame->SetSize(1280, 800);
        m_frame->ActivateFrame();
        m_frame->Show();
        bench::PumpUntil([this] { return m_frame->IsShownOnScreen(); });
    }
    ~CEditingBench()
    {
        if (m_frame != nullptr) {
            m_frame->Close(true);
            bench::PumpUntil([] { return wxTopLevelWindows.empty(); });
        }
        m_session.reset();
    }

    const std::string& Error() const { return m_error; }
    CProjectSession& Session() { return *m_session; }
    CMainFrame& Frame() { return *m_frame; }
    const std::string& Project() const { return m_project; }
    const std::string& GroupProject() const { return m_groupProject; }

    // Opens a project of one group of n tags (kProjectTags or kEditedTags) and lists the group;
    // false when it does not show.
    bool ListTheGroup(std::size_t n)
    {
        if (!m_session->Commands().OpenProject(n == kEditedTags ? m_smallGroupProject : m_groupProject))
            return false;
        CTagItem* first = m_session->Doc().FindItem("Line0.Net0.PLC0.Group0.Tag0");
        if (first == nullptr || !m_session->TreeView()->SelectNode(first->GetParent()))
            return false;
        return m_session->TagView()->Items().size() == n;
    }
    // Selects the first n rows of the tag list alone.
    void SelectRows(std::size_t n)
    {
        CTagView& list = *m_session->TagView();
        list.SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        for (long row = 0; row < static_cast<long>(n); ++row)
            list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

private:
    bench::CScratchDir m_scratch;
    bench::CGuiBench m_gui;
    CMemoryClipboard m_clipboard;
    std::string m_project, m_groupProject, m_smallGroupProject;
    std::unique_ptr<CProjectSession> m_session;
    CMainFrame* m_frame = nullptr;
    std::string m_error;
};

std::unique_ptr<CEditingBench> g_bench;

CEditingBench* Bench(benchmark::State& state)
{
    if (!g_bench) {
        g_bench = std::make_unique<CEditingBench>();
    }
    if (!g_bench->Error().empty()) {
        state.SkipWithError(g_bench->Error().c_str());
        return nullptr;
    }
    return g_bench.get();
}

// The file alone: read into a document that no view watches.
void OpenToTreeRef(benchmark::State& state)
{
    CEditingBench* b = Bench(state);
    if (b == nullptr)
        return;
    for (auto _ : state) {
        CDoc doc;
        if (!doc.OnOpenDocument(b->Project()))
            state.SkipWithError("the project does not open");
        state.PauseTiming();
        doc.DeleteContents();
        state.ResumeTiming();
    }
}

// The same file opened in the window until the tree shows every level and the first driver is
// current.
void OpenToTree(benchmark::State& state)
{
    CEditingBench* b = Bench(state);
    if (b == nullptr)
        return;
    for (auto _ : state) {
        if (!b->Session().Commands().OpenProject(b->Project()))
            state.SkipWithError("the project does not open");
        wxTheApp->ProcessPendingEvents();
        CGroupView& tree = *b->Session().TreeView();
        if (tree.GetCount() == 0 || b->Session().Doc().GetCurrentNode() == nullptr)
            state.SkipWithError("the tree does not show the project");
        state.PauseTiming();
        b->Session().Doc().OnNewDocument();
        wxTheApp->ProcessPendingEvents();
        state.ResumeTiming();
    }
    state.counters["goal"] = 3;
}

// A list of 1,000 tags copied whole and pasted back into the same group (every name and field
// address made unique, registers linked, rows appended and sorted).
void PasteTags(benchmark::State& state)
{
    CEditingBench* b = Bench(state);
    if (b == nullptr || !b->ListTheGroup(kEditedTags)) {
        state.SkipWithError("the group is not listed");
        return;
    }
    CTagView& list = *b->Session().TagView();
    b->SelectRows(kEditedTags);
    list.ExecuteCommand(ID_EDIT_COPY);
    for (auto _ : state) {
        list.ExecuteCommand(ID_EDIT_PASTE);
        state.PauseTiming();
        if (list.Items().size() != 2 * kEditedTags)
            state.SkipWithError("the pasted tags are not listed");
        // Back to the group as it was: the pasted tags leave again.
        auto* group = static_cast<CGroup*>(b->Session().Doc().GetCurrentNode());
        std::vector<CTagItem*> pasted;
        for (std::size_t i = kEditedTags; i < group->GetTags().GetCount(); ++i)
            pasted.push_back(group->GetTags().GetAt(i));
        b->Session().Doc().RemoveTags(pasted);
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(kEditedTags);
}

// 1,000 selected rows of a list of 10,000 deleted (the rest listed again).
void DeleteTags(benchmark::State& state)
{
    CEditingBench* b = Bench(state);
    if (b == nullptr || !b->ListTheGroup(kProjectTags)) {
        state.SkipWithError("the group is not listed");
        return;
    }
    CTagView& list = *b->Session().TagView();
    for (auto _ : state) {
        state.PauseTiming();
        b->SelectRows(kEditedTags);
        state.ResumeTiming();
        list.ExecuteCommand(ID_EDIT_DELETE);
        state.PauseTiming();
        if (list.Items().size() != kProjectTags - kEditedTags)
            state.SkipWithError("the deleted tags are still listed");
        b->ListTheGroup(kProjectTags);  // the whole list again for the next round
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(kEditedTags);
}

} // namespace

BENCHMARK(OpenToTreeRef)->Name("OpenToTree.ref")->Arg(kProjectTags)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenToTree)->Arg(kProjectTags)->Unit(benchmark::kMillisecond);
// One round per measurement: each paste grows the list it pastes into.
BENCHMARK(PasteTags)->Arg(kEditedTags)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteTags)->Arg(kEditedTags)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    g_bench.reset();
    benchmark::Shutdown();
    return 0;
}
