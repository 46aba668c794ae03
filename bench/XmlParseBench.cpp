// Parsing, building and writing documents shaped like project files, against pugixml.
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlTextFile.h"

#include <benchmark/benchmark.h>

#ifdef VELMORA_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

#include <string>
#include <vector>

namespace {

// Drives a sink through a project-shaped tree of about n elements: a root with attributes, then
// drivers, channels, devices and tags with 10 to 15 attributes each.
template <class Sink>
void ProjectShape(Sink& s, std::size_t n)
{
    // Starts at 1 for the root. A driver adds 4 elements, a device 2 and a tag 2, so a full driver
    // holds 4 + 10 * (2 + 50 * 2) = 1,024. For n = 1000 one driver is enough: nine full devices
    // bring the count to 923, and the tenth stops after 38 tags at 1,001. The loops test the count
    // before adding, so it passes n by 3 at most.
    std::size_t count = 1;
    auto num = [](std::size_t v) { return std::to_string(v); };
    s.Open("VMP");
    // Attributes are set right after an element is opened and before its first child; TextSink
    // depends on that order.
    for (const char* a : {"ShowASCII", "UpdateInterval", "SaveHistory", "Port", "DeviceID", "AI", "AO", "BI", "BO",
                          "EnablePort", "ComPort", "BaudRate", "DataBits", "StopBits", "Paritybits", "WhichPort"})
        s.Attr(a, "1");
    for (std::size_t d = 0; count < n; ++d) {
        s.Open("Driver");
        s.Attr("ID", num(d));
        s.Attr("Name", "Driver" + num(d));
        s.Attr("PluginName", "ModbusTCP");
        s.Attr("PluginType", "1");
        s.Attr("PollingTime", "500");
        s.Open("Channels");
        s.Open("Channel");
        s.Attr("ID", num(d));
        s.Attr("Name", "Net" + num(d));
        s.Attr("IP", "127.0.0.1");
        s.Attr("Port", "502");
        s.Attr("TimeOut", "1000");
        s.Open("Devices");
        count += 4;
        for (std::size_t v = 0; v < 10 && count < n; ++v) {
            s.Open("Device");
            for (const char* a : {"StationID", "IntervalDelay", "WordSwap", "WordAdjacentSpan", "WordMaxSpan",
                                  "BitAdjacentSpan", "BitMaxSpan", "ID"})
                s.Attr(a, num(v));
            s.Attr("Name", "Device" + num(v));
            s.Open("Tags");
            count += 2;
            for (std::size_t t = 0; t < 50 && count < n; ++t) {
                const std::string name = "Tag" + num(t);
                s.Open("Tag");
                // The running count serves as the ID, so no two tags share one. The first tag gets
                // 7 and the next 9, as each tag adds two elements.
                s.Attr("ID", num(count));
                s.Attr("ItemName", "Driver" + num(d) + ".Net" + num(d) + ".Device" + num(v) + "." + name);
                s.Attr("ItemID", name);
                s.Attr("RegisterID", "3");
                s.Attr("RegisterName", "4X");
                s.Attr("Address", num(t * 2 + 1));
                s.Attr("EnableSubAddr", "0");
                s.Attr("SubAddress", "0");
                s.Attr("DataType", "6");
                s.Attr("ModbusType", "3");
                s.Attr("ModbusAddr", num(t * 2 + 1));
                s.Attr("Writable", "1");
                // The ampersand makes writers escape and parsers decode, so that work is part of
                // the figures.
                s.Attr("Description", "Line " + num(v) + " temperature & pressure");
                s.Attr("SaveToHistory", "0");
                s.Attr("EnableScaling", "0");
                s.Open("Conversion");
                s.Attr("MinRawRange", "0");
                s.Attr("MaxRawRange", "10");
                s.Attr("MinEngRange", "0");
                s.Attr("MaxEngRange", "1000");
                // Closes Conversion, which has no children, and then Tag.
                s.Close();
                s.Close();
                count += 2;
            }
            // Closes Tags and Device.
            s.Close();
            s.Close();
        }
        // Closes Devices, Channel, Channels and Driver, in that order.
        s.Close();
        s.Close();
        s.Close();
        s.Close();
    }
    s.Close();
}

// Writes the text the document builds, directly.
struct TextSink {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    // The open elements, innermost last, from which Close takes the name for the end tag.
    std::vector<std::string> names;
    // True while the last start tag still lacks its closing bracket, so attributes can be added.
    // The next Open or Close finishes the tag.
    bool pending = false;
    void Open(const std::string& name)
    {
        if (pending)
            text += ">\r\n";
        text += '<';
        text += name;
        names.push_back(name);
        pending = true;
    }
    void Attr(const std::string& name, const std::string& value)
    {
        text += ' ';
        text += name;
        text += "=\"";
        // Uses the document's own escaping, so the text has the form the document itself writes.
        text += CXmlDoc::EscapeText(value, XIF_ATTRIBUTE);
        text += '"';
    }
    void Close()
    {
        // An element closed while still pending had no child and becomes self-closing. Opening a,
        // opening b and closing both gives <a>, <b/> and </a> on three lines.
        if (pending)
            text += "/>\r\n";
        else
            text += "</" + names.back() + ">\r\n";
        // The parent's start tag was finished when this child was opened, so nothing is pending
        // after a close.
        pending = false;
        names.pop_back();
    }
};

struct DocSink {
    CXmlDoc doc{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"};
    // The first element has no parent and is appended at the top level. Later ones are added as
    // children and then entered, so that the attributes and children that follow go to them.
    bool root = true;
    void Open(const std::string& name)
    {
        if (root) {
            doc.AppendElem(name);
            root = false;
        } else {
            doc.AppendChildElem(name);
            doc.EnterElem();
        }
    }
    void Attr(const std::string& name, const std::string& value) { doc.SetAttr(name, value); }
    void Close() { doc.LeaveElem(); }
};

const std::string& ProjectText(std::size_t n)
{
    // The reference returned points into this vector and lasts only until another size is added,
    // since growth may move the strings. A benchmark that holds one may therefore ask only for the
    // same size again, as SetFigure does.
    static std::vector<std::pair<std::size_t, std::string>> cache;
    for (const auto& [size, text] : cache)
        if (size == n)
            return text;
    TextSink sink;
    ProjectShape(sink, n);
    // The text is moved out of the sink, which is not used again.
    cache.emplace_back(n, std::move(sink.text));
    return cache.back().second;
}

void SetFigure(benchmark::State& state, double goal)
{
    state.counters["elements"] = static_cast<double>(state.range(0));
    if (goal > 0)
        state.counters["goal"] = goal;
    // The build benchmarks also count the length of the finished text, though they never read it,
    // so their rates can be set beside those of parsing and writing. For them the text may be
    // generated here, after the timed loop.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(ProjectText(static_cast<std::size_t>(state.range(0))).size()));
}

void XmlParse(benchmark::State& state)
{
    const std::string& text = ProjectText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // A fresh document for each iteration, so freeing the parsed one is timed as well.
        CXmlDoc doc;
        benchmark::DoNotOptimize(doc.SetDocText(text));
    }
    SetFigure(state, 1.5);
}

void XmlWrite(benchmark::State& state)
{
    // Parsed once before the loop; only fetching the text and encoding it are timed.
    CXmlDoc doc(ProjectText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::string bytes, result;
        CXmlTextFile::EncodeText(doc.GetDocText(), bytes, XDF_UTF8, result);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetFigure(state, 2.0);
}

void XmlBuild(benchmark::State& state)
{
    for (auto _ : state) {
        DocSink sink;
        // The same shape drives both sinks, so the two libraries receive identical elements and
        // attributes.
        ProjectShape(sink, static_cast<std::size_t>(state.range(0)));
        benchmark::DoNotOptimize(sink.doc.GetDocText().data());
    }
    SetFigure(state, 0);
}

#ifdef VELMORA_HAVE_PUGIXML
// Collects the chunks of one save in memory, which keeps file output out of the timing.
struct StringWriter : pugi::xml_writer {
    std::string bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
};

struct PugiSink {
    pugi::xml_document doc;
    // The stack of open nodes begins with the document itself, so the root element becomes its
    // child. Nodes are light handles to the tree, and copying one copies no content. doc must be
    // declared first, as this initializer uses it.
    std::vector<pugi::xml_node> open{doc};
    void Open(const std::string& name) { open.push_back(open.back().append_child(name.c_str())); }
    void Attr(const std::string& name, const std::string& value)
    {
        open.back().append_attribute(name.c_str()).set_value(value.c_str());
    }
    void Close() { open.pop_back(); }
};

void XmlParseRef(benchmark::State& state)
{
    const std::string& text = ProjectText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        // Using the parse status keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()).status);
    }
    SetFigure(state, 0);
}

void XmlWriteRef(benchmark::State& state)
{
    const std::string& text = ProjectText(static_cast<std::size_t>(state.range(0)));
    pugi::xml_document doc;
    // The declaration is kept in the tree so that save writes it as part of the output.
    doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration);
    for (auto _ : state) {
        StringWriter writer;
        // Raw format adds no indentation or line breaks of its own, and the flag beside it puts a
        // byte order mark first.
        doc.save(writer, "", pugi::format_raw | pugi::format_write_bom, pugi::encoding_utf8);
        benchmark::DoNotOptimize(writer.bytes.data());
    }
    SetFigure(state, 0);
}

void XmlBuildRef(benchmark::State& state)
{
    for (auto _ : state) {
        PugiSink sink;
        ProjectShape(sink, static_cast<std::size_t>(state.range(0)));
        // Touches the root element, so the finished tree counts as used. No text is written here.
        benchmark::DoNotOptimize(sink.doc.first_child());
    }
    SetFigure(state, 0);
}

// Registered ahead of the measured benchmarks, so the references run first. Without pugixml they
// are left out and the others still run.
BENCHMARK(XmlParseRef)->Name("XmlParse.ref")->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(XmlWriteRef)->Name("XmlWrite.ref")->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(XmlBuildRef)->Name("XmlBuild.ref")->Arg(1000)->Arg(10000)->Arg(100000);
#endif

BENCHMARK(XmlParse)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(XmlWrite)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(XmlBuild)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
