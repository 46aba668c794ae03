#include "runtime/RuntimeProject.h"

#include <glib.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

namespace {

// The element tree of the file, as the markup parser hands it over.
struct CElement {
    std::string m_name;
    std::map<std::string, std::string> m_attributes;
    std::string m_text;
    std::vector<std::unique_ptr<CElement>> m_children;

    const std::string& Attr(const char* name) const
    {
        static const std::string empty;
        const auto it = m_attributes.find(name);
        return it == m_attributes.end() ? empty : it->second;
    }
    const CElement* Child(std::string_view name) const
    {
        for (const auto& child : m_children)
            if (child->m_name == name)
                return child.get();
        return nullptr;
    }
};

struct CParseState {
    std::unique_ptr<CElement> m_root; // a synthetic element holding the document's top level
    std::vector<CElement*> m_open;
};

void OnStart(GMarkupParseContext*, const gchar* name, const gchar** names, const gchar** values,
             gpointer data, GError**)
{
    auto* state = static_cast<CParseState*>(data);
    auto element = std::make_unique<CElement>();
    element->m_name = name;
    for (int i = 0; names[i] != nullptr; ++i)
        element->m_attributes[names[i]] = values[i];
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
    static_cast<CParseState*>(data)->m_open.back()->m_text.append(text, length);
}

// Leading blanks, an optional sign and digits; anything else gives 0 (the tool's reading).
int Number(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    long long value = 0;
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (value > 2147483647LL || value < -2147483648LL)
        return 0;
    return static_cast<int>(value);
}

double Decimal(const std::string& text, double fallback)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : fallback;
}

CRuntimeTag ReadTag(const CElement& e)
{
    CRuntimeTag tag;
    tag.ItemID = e.Attr("ItemID");
    tag.RegisterID = Number(e.Attr("RegisterID"));
    tag.RegisterName = e.Attr("RegisterName");
    tag.Address = e.Attr("Address");
    tag.EnableSubAddr = Number(e.Attr("EnableSubAddr")) != 0;
    tag.SubAddress = Number(e.Attr("SubAddress"));
    tag.DataType = Number(e.Attr("DataType"));
    tag.ModbusType = Number(e.Attr("ModbusType"));
    tag.ModbusAddr = Number(e.Attr("ModbusAddr"));
    tag.Writable = Number(e.Attr("Writable")) != 0;
    tag.Digital = Number(e.Attr("Digital")) != 0;
    tag.Description = e.Attr("Description");
    tag.SaveToHistory = Number(e.Attr("SaveToHistory"));
    tag.EnableScaling = Number(e.Attr("EnableScaling")) != 0;
    if (const CElement* c = e.Child("Conversion")) {
        tag.Scaling.MinRawRange = Decimal(c->Attr("MinRawRange"), 0);
        tag.Scaling.MaxRawRange = Decimal(c->Attr("MaxRawRange"), 0);
        tag.Scaling.MinEngRange = Decimal(c->Attr("MinEngRange"), 0);
        tag.Scaling.MaxEngRange = Decimal(c->Attr("MaxEngRange"), 0);
    }
    return tag;
}

std::vector<CRuntimeTag> ReadTags(const CElement* tags)
{
    std::vector<CRuntimeTag> list;
    if (tags)
        for (const auto& child : tags->m_children)
            if (child->m_name == "Tag")
                list.push_back(ReadTag(*child));
    return list;
}

CRuntimeDevice ReadDevice(const CElement& e)
{
    CRuntimeDevice device;
    device.Name = e.Attr("Name");
    device.StationID = e.Attr("StationID");
    device.IntervalDelay = Number(e.Attr("IntervalDelay"));
    device.WordSwap = Number(e.Attr("WordSwap")) != 0;
    device.WordAdjacentSpan = Number(e.Attr("WordAdjacentSpan"));
    device.WordMaxSpan = Number(e.Attr("WordMaxSpan"));
    device.BitAdjacentSpan = Number(e.Attr("BitAdjacentSpan"));
    device.BitMaxSpan = Number(e.Attr("BitMaxSpan"));
    device.Tags = ReadTags(e.Child("Tags"));
    if (const CElement* groups = e.Child("Groups"))
        for (const auto& g : groups->m_children)
            if (g->m_name == "Group")
                device.Groups.push_back({g->Attr("Name"), ReadTags(g->Child("Tags"))});
    return device;
}

CRuntimeChannel ReadChannel(const CElement& e)
{
    CRuntimeChannel channel;
    channel.Name = e.Attr("Name");
    channel.IP = e.Attr("IP");
    channel.Port = Number(e.Attr("Port"));
    channel.TimeOut = Number(e.Attr("TimeOut"));
    channel.Baud = Number(e.Attr("Baud"));
    channel.DataBits = Number(e.Attr("DataBits"));
    channel.Parity = Number(e.Attr("Parity"));
    channel.Stop = Number(e.Attr("Stop"));
    channel.Flow = Number(e.Attr("Flow"));
    if (const CElement* devices = e.Child("Devices"))
        for (const auto& d : devices->m_children)
            if (d->m_name == "Device")
                channel.Devices.push_back(ReadDevice(*d));
    return channel;
}

void FillProject(const CElement& vmp, CRuntimeProject& p)
{
    p.ShowASCII = Number(vmp.Attr("ShowASCII"));
    p.UpdateInterval = Number(vmp.Attr("UpdateInterval"));
    p.Port = Number(vmp.Attr("Port"));
    p.DeviceID = Number(vmp.Attr("DeviceID"));
    p.EnablePort = Number(vmp.Attr("EnablePort"));
    p.ComPort = Number(vmp.Attr("ComPort"));
    p.BaudRate = Number(vmp.Attr("BaudRate"));
    p.DataBits = Number(vmp.Attr("DataBits"));
    p.StopBits = Number(vmp.Attr("StopBits"));
    p.Paritybits = Number(vmp.Attr("Paritybits"));
    p.WhichPort = Number(vmp.Attr("WhichPort"));
    for (const auto& child : vmp.m_children) {
        if (child->m_name == "Driver") {
            CRuntimeDriver driver;
            driver.Name = child->Attr("Name");
            driver.PluginName = child->Attr("PluginName");
            driver.PluginType = Number(child->Attr("PluginType"));
            driver.PollingTime = Number(child->Attr("PollingTime"));
            if (const CElement* channels = child->Child("Channels"))
                if (driver.PluginType == 1 || driver.PluginType == 2)
                    for (const auto& c : channels->m_children)
                        if (c->m_name == "Channel")
                            driver.Channels.push_back(ReadChannel(*c));
            p.Drivers.push_back(std::move(driver));
        } else if (child->m_name == "Vars") {
            p.Vars = ReadTags(child.get());
        } else if (child->m_name == "script") {
            if (child->m_attributes.count("language"))
                p.ScriptLanguage = child->Attr("language");
            if (child->m_attributes.count("type"))
                p.ScriptType = child->Attr("type");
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
                const std::string path = driver.Name + "." + channel.Name + "." + device.Name + ".";
                for (const CRuntimeTag& tag : device.Tags)
                    items.push_back(TagItem(tag, path + tag.ItemID));
                for (const CRuntimeGroup& group : device.Groups)
                    for (const CRuntimeTag& tag : group.Tags)
                        items.push_back(TagItem(tag, path + group.Name + "." + tag.ItemID));
                statusNames.push_back(CommStatusName(driver.Name, channel.Name, device.Name));
            }
    auto isStatus = [](const std::string& name) {
        return name.starts_with("$.") && name.ends_with(".CommStatus");
    };
    for (const CRuntimeTag& tag : Vars) {
        CRuntimeItem item = TagItem(tag, tag.ItemID);
        if (isStatus(tag.ItemID)) {
            item.Status = true;
            item.DataType = 1;
            item.Writable = false;
            std::erase(statusNames, tag.ItemID);
        }
        items.push_back(std::move(item));
    }
    for (std::string& name : statusNames)
        items.push_back({std::move(name), 1, false, true, 0, {}});
    return items;
}

CProjectReadResult ReadRuntimeProject(std::string_view bytes, CRuntimeProject& project)
{
    project = CRuntimeProject();
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    CParseState state;
    state.m_root = std::make_unique<CElement>();
    state.m_open.push_back(state.m_root.get());
    const GMarkupParser parser = {OnStart, OnEnd, OnText, nullptr, nullptr};
    GMarkupParseContext* context =
        g_markup_parse_context_new(&parser, G_MARKUP_PREFIX_ERROR_POSITION, &state, nullptr);
    GError* error = nullptr;
    const bool parsed = g_markup_parse_context_parse(context, bytes.data(), static_cast<gssize>(bytes.size()), &error)
                        && g_markup_parse_context_end_parse(context, &error);
    CProjectReadResult result;
    if (!parsed) {
        int line = 0;
        g_markup_parse_context_get_position(context, &line, nullptr);
        result.Error = error ? error->message : "unreadable project";
        result.Line = line;
        if (error)
            g_error_free(error);
        g_markup_parse_context_free(context);
        return result;
    }
    g_markup_parse_context_free(context);
    const CElement* vmp = state.m_root->Child("VMP");
    if (!vmp) {
        result.Error = "no project element \"VMP\"";
        return result;
    }
    FillProject(*vmp, project);
    result.Ok = true;
    return result;
}

CProjectReadResult ReadRuntimeProjectFile(const std::string& path, CRuntimeProject& project)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        project = CRuntimeProject();
        return {false, "cannot open " + path, 0};
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return ReadRuntimeProject(bytes, project);
}
