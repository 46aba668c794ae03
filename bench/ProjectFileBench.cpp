// Opening and saving generated projects of 1,000 to 100,000 tags, against pugixml handling the
// same bytes. The time per tag shows whether a step grows faster than the project.
#include "BenchProject.h"

#include "model/xml/XmlDoc.h"
#include "model/xml/XmlTextFile.h"

#include <benchmark/benchmark.h>

#ifdef VELMORA_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

// Returns the file's bytes as stored, since binary mode turns off newline translation. A file that
// cannot be opened gives an empty string, not an error.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The project file of n tags, saved once by the document into the scratch directory.
const std::string& ProjectPath(std::size_t n)
{
    // Made on the first call and kept until the program ends, so the saved projects stay on disk
    // for the later benchmarks that ask for the same size.
    static bench::CScratchDir scratch;
    static std::map<std::size_t, std::string> paths;
    auto found = paths.find(n);
    if (found != paths.end())
        return found->second;
    const std::string path = scratch.File("project-" + std::to_string(n) + ".vmp");
    bench::SaveProject(path, n);
    // Map nodes do not move when others are added, so a returned reference stays valid while
    // further sizes are saved.
    return paths.emplace(n, path).first->second;
}

void SetFigure(benchmark::State& state, double goal)
{
    // The first argument of the benchmark is the tag count. A goal of 0 leaves the goal counter
    // out of the results.
    state.counters["elements"] = static_cast<double>(state.range(0));
    if (goal > 0)
        state.counters["goal"] = goal;
}

void ProjectOpen(benchmark::State& state)
{
    // Taken before the loop, so generating and saving the project is not timed.
    const std::string& path = ProjectPath(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The document lives inside the iteration, so the time also covers freeing its records.
        CDoc doc;
        if (!doc.OnOpenDocument(path))
            state.SkipWithError("the project did not open");
        benchmark::DoNotOptimize(doc.Drivers().GetCount());
    }
    SetFigure(state, 3.0);
}

void ProjectSave(benchmark::State& state)
{
    CDoc doc;
    // Opened once outside the timing; each iteration then builds its XML from the same records.
    doc.OnOpenDocument(ProjectPath(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        CXmlDoc xml;
        doc.SaveXml(xml);
        std::string bytes, result;
        // Encoding goes to a string in memory, so no disk write enters the figure.
        CXmlTextFile::EncodeText(xml.GetDocText(), bytes, XDF_UTF8, result);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetFigure(state, 2.0);
}

// Building the records of a project of n tags in memory; flat per tag when it stays linear.
void ProjectBuild(benchmark::State& state)
{
    for (auto _ : state) {
        CDoc doc;
        bench::BuildProject(doc, static_cast<std::size_t>(state.range(0)));
        benchmark::DoNotOptimize(doc.Drivers().GetCount());
    }
    SetFigure(state, 0);
}

#ifdef VELMORA_HAVE_PUGIXML
// pugixml hands its output over in chunks, so write appends. Each save needs a new writer to start
// empty.
struct StringWriter : pugi::xml_writer {
    std::string bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

// Reads every attribute name and value of the tree, as a reader of records must.
std::size_t Walk(const pugi::xml_node& node)
{
    // The sum gives the walk a result that depends on each string: an attribute ID="12" adds 2 + 2
    // = 4.
    std::size_t sum = 0;
    for (const pugi::xml_attribute& a : node.attributes())
        sum += std::char_traits<char>::length(a.name()) + std::char_traits<char>::length(a.value());
    for (const pugi::xml_node& child : node.children())
        sum += Walk(child);
    return sum;
}

void ProjectOpenRef(benchmark::State& state)
{
    const std::string& path = ProjectPath(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The file is read again in each iteration, because ProjectOpen also starts from the path.
        const std::string text = FileText(path);
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(Walk(doc));
    }
    SetFigure(state, 0);
}

void ProjectSaveRef(benchmark::State& state)
{
    const std::string text = FileText(ProjectPath(static_cast<std::size_t>(state.range(0))));
    pugi::xml_document doc;
    // parse_default drops the XML declaration; with this flag it stays in the tree and is written
    // back by save.
    doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration);
    for (auto _ : state) {
        StringWriter writer;
        doc.save(writer, "", pugi::format_raw | pugi::format_write_bom, pugi::encoding_utf8);
        benchmark::DoNotOptimize(writer.bytes.data());
    }
    SetFigure(state, 0);
}

// The name differs from the measured benchmark only by ".ref", so ProjectOpen.ref/1000 pairs with
// ProjectOpen/1000.
BENCHMARK(ProjectOpenRef)->Name("ProjectOpen.ref")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectSaveRef)->Name("ProjectSave.ref")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(ProjectOpen)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ProjectSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Has no reference to pair with; its three sizes are compared with each other.
BENCHMARK(ProjectBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
