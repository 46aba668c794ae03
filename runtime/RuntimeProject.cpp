// The stand-in's own project reader; why it stays independent of the tool's reader is said in
// RuntimeProject.h.
#include "runtime/RuntimeProject.h"

#include "model/DataTypes.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// The element tree of the file, as the markup parser hands it over.
struct CElement {
    std::string m_name;
    // In file order; a name given twice reads its first value, as the tool reads it. A start tag
    // holds few attributes, so a list is searched faster than a map.
    std::vector<std::pair<std::string, std::string>> m_attributes;
    std::string m_text;
    std::vector<std::unique_ptr<CElement>> m_children;

    const std::string& Attr(const char* name) const
    {
        // The returned reference must outlive the call, so a missing attribute refers to one
        // shared empty string. Absent and empty look alike here; a caller that must tell them
        // apart uses Find.
        static const std::string empty;
        const std::string* value = Find(name);
        return value ? *value : empty;
    }
    // Gives null for an absent attribute. The pointer reaches into this element, so it holds only
    // while the tree stands.
    const std::string* Find(std::string_view name) const
    {
        for (const auto& [own, value] : m_attributes)
            if (own == name)
                return &value;
        return nullptr;
    }
    // Looks at direct children and takes the first match, so a second "Tags" element under one
    // device is not read.
    const CElement* Child(std::string_view name) const
    {
        for (const auto& child : m_children)
            if (child->m_name == name)
                return child.get();
        return nullptr;
    }
    int Int(const char* name) const;
    // Any number but 0 counts as true; a word such as "true" reads as 0 and so as false.
    bool Flag(const char* name) const { return Int(name) != 0; }
    // Calls read for each child element of the name, in order.
    template <class Read>
    void ForEachChild(std::string_view name, Read read) const
    {
        for (const auto& child : m_children)
            if (child->m_name == name)
                read(*child);
    }
};

// What the markup callbacks share through their data pointer: OnStart pushes an element, OnText
// writes to the top one and OnEnd pops it.
struct CParseState {
    std::unique_ptr<CElement> m_root; // a synthetic element holding the document's top level
    // The path from the synthetic root down to the element being read, as plain pointers into the
    // tree that m_root owns. The root stays at the bottom, since the parser reports an end only
    // for an element it has started, so back() is valid in every callback.
    std::vector<CElement*> m_open;
};

void OnStart(GMarkupParseContext*, const gchar* name, const gchar** names, const gchar** values,
             gpointer data, GError**)
{
    auto* state = static_cast<CParseState*>(data);
    auto element = std::make_unique<CElement>();
    element->m_name = name;
    int count = 0;
    // Names and values are parallel arrays closed by a null name, so one count serves both.
    while (names[count] != nullptr)
        ++count;
    element->m_attributes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        element->m_attributes.emplace_back(names[i], values[i]);
    // Taken before the move into the parent's list. The element itself stays where it is when that
    // list grows, because the list holds owning pointers, so the pointers on the stack remain
    // good.
    CElement* raw = element.get();
    state->m_open.back()->m_children.push_back(std::move(element));
    state->m_open.push_back(raw);
}

void OnEnd(GMarkupParseContext*, const gchar*, gpointer data, GError**)
{
    static_cast<CParseState*>(data)->m_open.pop_back();
}

void OnText(GMarkupParseContext*, const gchar* text, gsize length, gpointer data, GError**)
{
    // Appended, not assigned: an element can get its text in several calls, for instance before
    // and after a child.
    static_cast<CParseState*>(data)->m_open.back()->m_text.append(text, length);
}

// Where a number's text starts: after leading blanks and a plus sign.
std::size_t NumberStart(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // std::from_chars takes a minus sign but neither blanks nor a plus, so both are stepped over
    // here: for " +12" the number starts at index 2.
    if (i < text.size() && text[i] == '+')
        ++i;
    return i;
}

// Leading blanks, an optional sign and digits; anything else gives 0 (the tool's reading).
int Number(const std::string& text)
{
    const std::size_t i = NumberStart(text);
    // Stays 0 when there are no digits or when the number is too large even for long long. Text
    // after the digits is ignored, so "12abc" gives 12.
    long long value = 0;
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    // A number beyond the int range reads as 0 and is not clamped: 2147483648 gives 0.
    if (value > 2147483647LL || value < -2147483648LL)
        return 0;
    return static_cast<int>(value);
}

int CElement::Int(const char* name) const { return Number(Attr(name)); }

// Reads the number at the start of the text and ignores what follows, so "2.5 V" gives 2.5. The
// decimal sign is a point whatever the locale. Text without a number, or one out of range for a
// double, gives the fallback.
double Decimal(const std::string& text, double fallback)
{
    const std::size_t i = NumberStart(text);
    double value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : fallback;
}

CRuntimeTag ReadTag(const CElement& e)
{
    CRuntimeTag tag;
    tag.ItemID = e.Attr("ItemID");
    tag.RegisterID = e.Int("RegisterID");
    tag.RegisterName = e.Attr("RegisterName");
    tag.Address = e.Attr("Address");
    tag.EnableSubAddr = e.Flag("EnableSubAddr");
    tag.SubAddress = e.Int("SubAddress");
    tag.DataType = e.Int("DataType");
    tag.ModbusType = e.Int("ModbusType");
    tag.ModbusAddr = e.Int("ModbusAddr");
    tag.Writable = e.Flag("Writable");
    tag.Digital = e.Flag("Digital");
    tag.Description = e.Attr("Description");
    tag.SaveToHistory = e.Int("SaveToHistory");
    tag.EnableScaling = e.Flag("EnableScaling");
    // Without this element the tag keeps the default ranges of CRuntimeScaling, 0 to 10 raw and 0
    // to 1000 engineering. With it, a range attribute that is missing reads as 0 instead.
    if (const CElement* c = e.Child("Conversion")) {
        tag.Scaling.MinRawRange = Decimal(c->Attr("MinRawRange"), 0);
        tag.Scaling.MaxRawRange = Decimal(c->Attr("MaxRawRange"), 0);
        tag.Scaling.MinEngRange = Decimal(c->Attr("MinEngRange"), 0);
        tag.Scaling.MaxEngRange = Decimal(c->Attr("MaxEngRange"), 0);
    }
    return tag;
}

// Takes the null that Child gives for a missing section and answers with an empty list, so callers
// pass the lookup straight in.
std::vector<CRuntimeTag> ReadTags(const CElement* tags)
{
    std::vector<CRuntimeTag> list;
    if (tags)
        tags->ForEachChild("Tag", [&](const CElement& tag) { list.push_back(ReadTag(tag)); });
    return list;
}

CRuntimeDevice ReadDevice(const CElement& e)
{
    CRuntimeDevice device;
    device.Name = e.Attr("Name");
    device.StationID = e.Attr("StationID");
    device.IntervalDelay = e.Int("IntervalDelay");
    device.WordSwap = e.Flag("WordSwap");
    device.WordAdjacentSpan = e.Int("WordAdjacentSpan");
    device.WordMaxSpan = e.Int("WordMaxSpan");
    device.BitAdjacentSpan = e.Int("BitAdjacentSpan");
    device.BitMaxSpan = e.Int("BitMaxSpan");
    device.Tags = ReadTags(e.Child("Tags"));
    if (const CElement* groups = e.Child("Groups"))
        groups->ForEachChild("Group", [&](const CElement& g) {
            // Groups go one level deep: the "Tags" section of a group is searched for "Tag"
            // elements and for nothing else.
            device.Groups.push_back({g.Attr("Name"), ReadTags(g.Child("Tags"))});
        });
    return device;
}

// Network and serial settings are all read whatever the driver type; those that the file leaves
// out are empty or 0.
CRuntimeChannel ReadChannel(const CElement& e)
{
    CRuntimeChannel channel;
    channel.Name = e.Attr("Name");
    channel.IP = e.Attr("IP");
    channel.Port = e.Int("Port");
    channel.TimeOut = e.Int("TimeOut");
    channel.Baud = e.Int("Baud");
    channel.DataBits = e.Int("DataBits");
    channel.Parity = e.Int("Parity");
    channel.Stop = e.Int("Stop");
    channel.Flow = e.Int("Flow");
    if (const CElement* devices = e.Child("Devices"))
        devices->ForEachChild("Device", [&](const CElement& d) { channel.Devices.push_back(ReadDevice(d)); });
    return channel;
}

// Appends drivers to p, so p must come in fresh, as Finish hands it over. An absent number
// attribute reads as 0 and replaces the default in CRuntimeProject, so Port becomes 0 and not 502
// when the file does not give it.
void FillProject(const CElement& vmp, CRuntimeProject& p)
{
    p.ShowASCII = vmp.Int("ShowASCII");
    p.UpdateInterval = vmp.Int("UpdateInterval");
    p.Port = vmp.Int("Port");
    p.DeviceID = vmp.Int("DeviceID");
    p.EnablePort = vmp.Int("EnablePort");
    p.ComPort = vmp.Int("ComPort");
    p.BaudRate = vmp.Int("BaudRate");
    p.DataBits = vmp.Int("DataBits");
    p.StopBits = vmp.Int("StopBits");
    p.Paritybits = vmp.Int("Paritybits");
    p.WhichPort = vmp.Int("WhichPort");
    for (const auto& child : vmp.m_children) {
        if (child->m_name == "Driver") {
            CRuntimeDriver driver;
            driver.Name = child->Attr("Name");
            driver.PluginName = child->Attr("PluginName");
            driver.PluginType = child->Int("PluginType");
            driver.PollingTime = child->Int("PollingTime");
            // A driver of another type is kept, but with an empty channel list, so its devices add
            // nothing to Items().
            if (const CElement* channels = child->Child("Channels"))
                if (driver.PluginType == 1 || driver.PluginType == 2)
                    channels->ForEachChild("Channel",
                                           [&](const CElement& c) { driver.Channels.push_back(ReadChannel(c)); });
            p.Drivers.push_back(std::move(driver));
        } else if (child->m_name == "Vars") {
            // Replaces the list, so the last of several "Vars" sections counts, whereas "Driver"
            // elements add up.
            p.Vars = ReadTags(child.get());
        } else if (child->m_name == "script") {
            // Find and not Attr, so that an absent attribute keeps the default "javascript" while
            // one given empty overrides it.
            if (const std::string* language = child->Find("language"))
                p.ScriptLanguage = *language;
            if (const std::string* type = child->Find("type"))
                p.ScriptType = *type;
            if (const CElement* js = child->Child("js"))
                p.ScriptCode = js->m_text;
        }
    }
}

CRuntimeItem TagItem(const CRuntimeTag& tag, std::string name)
{
    return {std::move(name), tag.DataType, tag.Writable, false, tag.SaveToHistory, tag.Description};
}

} // namespace

// Items() compares this exact spelling with the names in the variable section; a change here would
// make each device get a second status item.
std::string CommStatusName(std::string_view driver, std::string_view channel, std::string_view device)
{
    std::string name = "$.";
    name.append(driver).append(".").append(channel).append(".").append(device).append(".CommStatus");
    return name;
}

std::vector<CRuntimeItem> CRuntimeProject::Items() const
{
    std::vector<CRuntimeItem> items;
    std::vector<std::string> statusNames;
    for (const CRuntimeDriver& driver : Drivers)
        for (const CRuntimeChannel& channel : driver.Channels)
            for (const CRuntimeDevice& device : channel.Devices) {
                // The item name is built from the names on the way down: driver "D", channel "C",
                // device "Dev", group "G" and tag "T1" give "D.C.Dev.G.T1". SoapTags sends the
                // same names to the client, so the two must agree.
                const std::string path = driver.Name + "." + channel.Name + "." + device.Name + ".";
                for (const CRuntimeTag& tag : device.Tags)
                    items.push_back(TagItem(tag, path + tag.ItemID));
                for (const CRuntimeGroup& group : device.Groups)
                    for (const CRuntimeTag& tag : group.Tags)
                        items.push_back(TagItem(tag, path + group.Name + "." + tag.ItemID));
                statusNames.push_back(CommStatusName(driver.Name, channel.Name, device.Name));
            }
    // Goes by the form of the name alone; no matching device is needed for an entry to count as a
    // status tag.
    auto isStatus = [](const std::string& name) {
        return name.starts_with("$.") && name.ends_with(".CommStatus");
    };
    for (const CRuntimeTag& tag : Vars) {
        CRuntimeItem item = TagItem(tag, tag.ItemID);
        if (isStatus(tag.ItemID)) {
            // A status tag is a read-only Boolean here, whatever type and rights the file gives
            // it.
            item.Status = true;
            item.DataType = DATATYPE_BOOLEAN;
            item.Writable = false;
            // Strikes the device off the list of those that still need a status item. With devices
            // Dev1 and Dev2 and an entry for Dev1 only, the loop below adds just the one for Dev2.
            std::erase(statusNames, tag.ItemID);
        }
        items.push_back(std::move(item));
    }
    for (std::string& name : statusNames)
        items.push_back({std::move(name), DATATYPE_BOOLEAN, false, true, 0, {}});
    return items;
}

// Holds one parse from its first byte to the finished tree. After an error m_bFailed stays set
// until Start, and the message and line of that first error are kept for Finish.
struct CRuntimeProjectReader::CImpl {
    CParseState m_state;
    GMarkupParseContext* m_context = nullptr;
    std::string m_head; // the first bytes, held until a byte-order mark can be told apart
    bool m_bHeadDone = false;
    bool m_bFailed = false;
    bool m_bFinished = false; // the file is read; what it left is freed at the next start
    std::string m_strError;
    int m_nLine = 0;

    CImpl() { Start(); }
    ~CImpl() { g_markup_parse_context_free(m_context); }

    // Brings every field back to the state before the first byte, and frees the old context and
    // tree on the way. The constructor relies on m_context being null the first time.
    void Start()
    {
        static const GMarkupParser parser = {OnStart, OnEnd, OnText, nullptr, nullptr};
        if (m_context)
            g_markup_parse_context_free(m_context);
        m_state.m_root = std::make_unique<CElement>();
        // The stack still holds pointers into the tree just freed, so it is rebuilt with the new
        // root alone.
        m_state.m_open.assign(1, m_state.m_root.get());
        // The context keeps the address of m_state, so this object must not move while a context
        // exists.
        m_context = g_markup_parse_context_new(&parser, G_MARKUP_PREFIX_ERROR_POSITION, &m_state, nullptr);
        m_head.clear();
        m_bHeadDone = false;
        m_bFailed = false;
        m_bFinished = false;
        m_strError.clear();
        m_nLine = 0;
    }

    // Takes over the error and frees it. The line must be asked for while this context still
    // exists, as Start frees it.
    void Fail(GError* error)
    {
        m_bFailed = true;
        g_markup_parse_context_get_position(m_context, &m_nLine, nullptr);
        m_strError = error ? error->message : "unreadable project";
        if (error)
            g_error_free(error);
    }

    void Parse(std::string_view bytes)
    {
        // A GLib context must not be fed again once it has reported an error, so later pieces are
        // dropped.
        if (m_bFailed || bytes.empty())
            return;
        GError* error = nullptr;
        if (!g_markup_parse_context_parse(m_context, bytes.data(), static_cast<gssize>(bytes.size()), &error))
            Fail(error);
    }

    void ParseHead()
    {
        std::string_view head = m_head;
        if (head.starts_with("\xEF\xBB\xBF"))
            head.remove_prefix(3);
        // Set even when the parse below fails, so that Feed does not hold back bytes a second
        // time.
        m_bHeadDone = true;
        Parse(head);
    }
};

CRuntimeProjectReader::CRuntimeProjectReader()
    : m_impl(std::make_unique<CImpl>())
{
}

CRuntimeProjectReader::~CRuntimeProjectReader() = default;

void CRuntimeProjectReader::Reset()
{
    m_impl->Start();
}

void CRuntimeProjectReader::Feed(std::string_view piece)
{
    if (m_impl->m_bFinished)
        m_impl->Start();
    constexpr std::size_t kMarkLength = 3;
    if (!m_impl->m_bHeadDone) {
        // Tops the head up to three bytes across pieces. With pieces of 2 and 5 bytes, the first
        // is held whole; the second gives 1 byte to the head, which is then parsed, and its other
        // 4 follow directly.
        const std::size_t take = std::min(kMarkLength - m_impl->m_head.size(), piece.size());
        m_impl->m_head.append(piece.substr(0, take));
        piece.remove_prefix(take);
        if (m_impl->m_head.size() < kMarkLength)
            return;
        m_impl->ParseHead();
    }
    m_impl->Parse(piece);
}

Result CRuntimeProjectReader::Finish(CRuntimeProject& project)
{
    // Cleared before anything can fail, which is what leaves the project empty on each failure
    // path.
    project = CRuntimeProject();
    // A second Finish without a Feed between them thus ends an empty file and fails, and does not
    // repeat the first result.
    if (m_impl->m_bFinished)
        m_impl->Start();
    // A file shorter than three bytes is still waiting in the head.
    if (!m_impl->m_bHeadDone)
        m_impl->ParseHead();
    if (!m_impl->m_bFailed) {
        GError* error = nullptr;
        // Finds what no single piece can show: an element left open or a document without any
        // element.
        if (!g_markup_parse_context_end_parse(m_impl->m_context, &error))
            m_impl->Fail(error);
    }
    Result result;
    if (m_impl->m_bFailed) {
        result = Result::Failure(m_impl->m_strError, static_cast<std::size_t>(m_impl->m_nLine));
    } else if (const CElement* vmp = m_impl->m_state.m_root->Child("VMP")) {
        FillProject(*vmp, project);
    } else {
        result = Result::Failure("no project element \"VMP\"");
    }
    m_impl->m_bFinished = true;
    return result;
}

Result ReadRuntimeProject(std::string_view bytes, CRuntimeProject& project)
{
    CRuntimeProjectReader reader;
    reader.Feed(bytes);
    return reader.Finish(project);
}

Result ReadRuntimeProjectFile(const std::string& path, CRuntimeProject& project)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // The reader, which would clear the project, is not reached on this path.
        project = CRuntimeProject();
        return Result::Failure("cannot open " + path);
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ReadRuntimeProject(bytes, project);
}
