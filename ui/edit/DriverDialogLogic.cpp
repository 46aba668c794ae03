/*
 * Decides what the driver dialog offers and what OK does, apart from any window. ListDriverTypes
 * turns the template folder into a list of names, and the CDriverDialogLogic constructor takes
 * such a list and fills the public fields from the profile or the driver. The dialog edits those
 * fields, then Accept tests them and only after the last test writes to the driver and the
 * profile.
 */
#include "ui/edit/DriverDialogLogic.h"

#include "model/Doc.h"
#include "model/Driver.h"
#include "model/FileFinder.h"
#include "model/ProgramDirectory.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "platform/TextUtil.h"
#include "model/UserInterface.h"
#include "platform/CodePage.h"
#include "ui/edit/ObjectDialogRules.h"

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

// Gives the sort key of a name. Text that does not convert from UTF-8 is widened byte by byte
// instead, so such a name still gets a key and stays in the list.
std::u16string Units(const std::string& text)
{
    return Utf8ToWide(text).value_or(std::u16string(text.begin(), text.end()));
}

bool TemplateExists(const CDriver& probe) { return !probe.GetProtocolPath().empty(); }

} // namespace

std::string ProtocolDirectory()
{
    return (std::filesystem::path(GetProgramDirectory()) / "Protocol").string();
}

std::vector<std::string> ListDriverTypes(const std::string& protocolDirectory)
{
    CFileFinder finder;
    finder.Find(protocolDirectory, "*.xml");
    std::vector<std::string> builtIn;
    std::vector<std::string> others;
    for (std::size_t i = 0; i < finder.GetCount(); ++i) {
        const std::string name = finder.GetFilePath(static_cast<int>(i)).GetName();
        if (name.empty())
            continue;  // a folder named like a template
        // Built-in types are kept out of the sorted names here because the loop over
        // kBuiltInDriverTypes below adds them; otherwise they would be listed twice.
        bool isBuiltIn = false;
        for (const char* type : kBuiltInDriverTypes)
            if (EqualsNoCase(name, type))
                isBuiltIn = true;
        if (isBuiltIn)
            continue;
        if (name.find("Tamrick") == std::string::npos)
            others.push_back(name);
    }
    // A built-in type is offered when its template is there, whatever the file's letter case.
    for (const char* type : kBuiltInDriverTypes)
        for (const std::string& path : finder.GetResults())
            if (EqualsNoCase(std::filesystem::path(path).filename().string(), std::string(type) + ".xml")) {
                // The table's spelling is listed, not the file's. Leaving the loop at the first
                // match keeps a type from appearing twice when two files differ only in letter
                // case.
                builtIn.push_back(type);
                break;
            }
    std::vector<std::pair<std::u16string, std::string>> keyed;
    keyed.reserve(others.size());
    for (std::string& name : others)
        keyed.emplace_back(Units(name), std::move(name));
    // Code unit order differs from the byte order of UTF-8: U+1F600 starts with the unit D83D and
    // so sorts before U+FF21, while its first UTF-8 byte F0 would put it after EF.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : keyed)
        builtIn.push_back(std::move(entry.second));
    return builtIn;
}

// For the types A, B, b and the wanted name "B" the result is 2, since the loop runs on after a
// match. An unknown or empty name gives 0.
int PreselectDriverType(const std::vector<std::string>& types, const std::string& wanted)
{
    if (types.empty())
        return -1;
    int selected = 0;
    if (!wanted.empty())
        for (std::size_t i = 0; i < types.size(); ++i)
            if (EqualsNoCase(types[i], wanted))
                selected = static_cast<int>(i);
    return selected;
}

CDriverDialogLogic::CDriverDialogLogic(CDoc& doc, CDriver& driver, bool isNew, std::vector<std::string> types)
    : m_doc(doc), m_driver(driver), m_isNew(isNew), m_types(std::move(types))
{
    if (isNew) {
        name = ProfileText(kDriverProfileSection, "DriverName", "");
        pollingTime = ProfileInt(kDriverProfileSection, "PollingTime", 1000);
        typeIndex = PreselectDriverType(m_types, ProfileText(kDriverProfileSection, "PluginName", kBuiltInDriverTypes[0]));
    } else {
        name = driver.GetName();
        pollingTime = driver.PollingTime;
        const auto listed = std::find_if(m_types.begin(), m_types.end(),
                                         [&](const std::string& type) { return EqualsNoCase(type, driver.PluginName); });
        // Adding the driver's own type guarantees that the lookup below finds it; otherwise an
        // unlisted type would fall back to entry 0 and the dialog would show a wrong one.
        if (listed == m_types.end())
            m_types.push_back(driver.PluginName);
        typeIndex = PreselectDriverType(m_types, driver.PluginName);
    }
}

bool CDriverDialogLogic::Accept()
{
    CWaitCursor wait;
    if (!CheckRange(pollingTime, {0, INT_MAX}) || !CheckNameText(name, IDS_EDIT_INPUT_DRIVER_NAME))
        return false;
    // The driver itself is passed along as the exception, so an edit that keeps the name is not
    // refused as a duplicate.
    if (NameTakenByOther(m_doc.Drivers(), name, &m_driver)) {
        ShowRefusal(IDS_EDIT_NAME_EXISTS);
        return false;
    }
    if (m_isNew) {
        // An empty type list leaves typeIndex at -1 and ends here, with a text that names the
        // folder searched.
        if (typeIndex < 0 || typeIndex >= static_cast<int>(m_types.size())) {
            ShowRefusalText(FormatText(LoadResString(IDS_EDIT_NO_TEMPLATES), {ProtocolDirectory()}));
            return false;
        }
        const std::string& type = m_types[static_cast<std::size_t>(typeIndex)];
        if (m_doc.DriverTypeExists(type)) {
            ShowRefusal(IDS_THE_DRIVER_TYPE_IS_ALREADY_EXIST);
            return false;
        }
        // The template is read into a scratch record first, so that a refusal leaves the
        // dialog's driver untouched.
        CDriver probe;
        probe.PluginName = type;
        // PluginName must be set on the probe before these calls. The template is loaded only when
        // its path is found, and its plugin type is tested only after a successful load.
        if (!TemplateExists(probe) || !probe.LoadProtocol() ||
            (probe.PluginType != PLUGIN_NETWORK && probe.PluginType != PLUGIN_SERIAL)) {
            ShowRefusalText(FormatText(LoadResString(IDS_EDIT_TEMPLATE_MISSING), {type}));
            return false;
        }
        m_driver.PluginName = type;
        m_driver.LoadProtocol();
    }
    // Both modes meet here with no refusal left. An edit has not looked at typeIndex, so the
    // driver's type stays as it was. The cast cannot overflow, because CheckRange has limited the
    // value to 0..INT_MAX.
    m_driver.SetName(name);
    m_driver.PollingTime = static_cast<int>(pollingTime);
    WriteProfileText(kDriverProfileSection, "PluginName", m_driver.PluginName);
    WriteProfileText(kDriverProfileSection, "DriverName", name);
    WriteProfileInt(kDriverProfileSection, "PollingTime", m_driver.PollingTime);
    return true;
}
