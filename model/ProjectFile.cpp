// The project file: the document's part of writing and reading it, and opening and saving.
#include "model/Doc.h"

#include "model/Channel.h"
#include "model/DataTypes.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/FileReplace.h"
#include "model/ModbusLinking.h"
#include "model/NumberFormat.h"
#include "model/ServerSettings.h"
#include "model/StringFields.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlIdCounter.h"
#include "model/xml/XmlWriter.h"
#include "platform/TextUtil.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr int kUtf8ByteOrderMark = 0x04;

// A text without a leading number gives 0, so loading overwrites a setting with 0 rather than
// keeping its old value.
int ReadInt(const CXmlDoc& xml, const char* name) { return ReadLeadingInt(xml.GetAttr(name)); }

template <typename Visit>
void ForEachDevice(const CNodeList& drivers, Visit visit)
{
    // The cast is unchecked and rests on the tree's levels: drivers hold channels, and channels
    // hold devices.
    for (const auto& driver : drivers)
        for (const auto& channel : driver->GetChildren())
            for (const auto& device : channel->GetChildren())
                visit(*static_cast<CDevice*>(device.get()));
}

} // namespace

// --- writing -------------------------------------------------------------------------------

void CDoc::EnsureStatusTags()
{
    ForEachDevice(m_drivers, [this](CDevice& device) { device.EnsureCommStatusTag(m_slaveTable); });
}

// Writes the drivers, then Vars, then the script; LoadXml searches forward and depends on this
// order.
void CDoc::SaveXml(CXmlDoc& xml)
{
    // Status tags made now take registers too; the counts in the file must include them.
    EnsureStatusTags();
    UpdateRegisterCounts();

    const CServerSettings& server = ServerSettings();
    CXmlIdCounter ids;
    xml.SetDocText(kDeclaration);
    CXmlWriter out(xml);
    out.StartElem("VMP");
    const std::pair<const char*, int> attributes[] = {
        {"ShowASCII", ShowASCII},         {"UpdateInterval", UpdateInterval}, {"SaveHistory", SaveHistory},
        {"Port", server.Port},            {"DeviceID", server.DeviceID},      {"AI", AI},
        {"AO", AO},                       {"BI", BI},                         {"BO", BO},
        {"EnablePort", server.EnablePort}, {"ComPort", server.ComPort},       {"BaudRate", server.BaudRate},
        {"DataBits", server.DataBits},    {"StopBits", server.StopBits},      {"Paritybits", server.Paritybits},
        {"WhichPort", server.WhichPort},
    };
    for (const auto& [name, value] : attributes)
        out.AttrInt(name, value);

    for (const auto& driver : m_drivers) {
        out.StartElem("Driver");
        driver->SaveXml(out, ids);
        out.EndElem();
    }

    out.StartElem("Vars");
    auto writeFlat = [&](const CTagItem& tag) {
        out.StartElem("Tag");
        tag.SaveXmlFlat(out, ids);
        out.EndElem();
    };
    // Status tags are fetched from their devices, not from m_variables, so they are gathered here;
    // ReadVars hands them back by their ItemID.
    ForEachDevice(m_drivers, [&](CDevice& device) {
        if (const CTagItem* status = device.GetCommStatusTag())
            writeFlat(*status);
    });
    for (const auto& tag : m_variables.GetTags())
        writeFlat(*tag);
    out.EndElem();

    m_script.SaveXml(out);
    out.EndElem();
}

// --- reading -------------------------------------------------------------------------------

bool CDoc::LoadXml(const std::string& path)
{
    CXmlDoc xml;
    xml.LoadFile(path);
    xml.SetPositions(0, 0, 0);
    // This search is the test of the file: LoadFile's result is not looked at, and until VMP is
    // found the current document stays untouched.
    if (!xml.FindNextElem("VMP"))
        return false;
    // The overload called below searches for VMP itself, so the position is set back to the start
    // first.
    xml.SetPositions(0, 0, 0);
    DeleteContents();
    return LoadXml(xml);
}

// Adds to what the document holds, so its contents must have been deleted before; the position
// must be ahead of VMP.
bool CDoc::LoadXml(CXmlDoc& xml)
{
    if (!xml.FindNextElem("VMP"))
        return false;
    ShowASCII = ReadInt(xml, "ShowASCII");
    UpdateInterval = ReadInt(xml, "UpdateInterval");
    CServerSettings& server = ServerSettings();
    server.Port = ReadInt(xml, "Port");
    server.DeviceID = ReadInt(xml, "DeviceID");
    server.EnablePort = ReadInt(xml, "EnablePort");
    server.ComPort = ReadInt(xml, "ComPort");
    server.BaudRate = ReadInt(xml, "BaudRate");
    server.DataBits = ReadInt(xml, "DataBits");
    server.StopBits = ReadInt(xml, "StopBits");
    server.Paritybits = ReadInt(xml, "Paritybits");
    server.WhichPort = ReadInt(xml, "WhichPort");

    xml.EnterElem();
    // Drivers come before Vars because ReadStatusTag looks up devices by name and drops the tag
    // when the device is not found.
    while (xml.FindNextElem("Driver")) {
        auto driver = std::make_unique<CDriver>();
        driver->LoadXml(xml, m_slaveTable);
        m_drivers.AddChild(std::move(driver));
    }
    // Elements are searched forward: Vars after the last driver, the script after Vars.
    if (xml.FindNextElem("Vars"))
        ReadVars(xml);
    if (!m_script.LoadXml(xml))
        m_script.code = kDefaultScriptCode;
    xml.LeaveElem();
    return true;
}

void CDoc::ReadVars(CXmlDoc& xml)
{
    xml.EnterElem();
    while (xml.FindNextElem("Tag")) {
        // An ItemID such as $.A.B.C.D has five parts: the $ marks a status tag, and A, B and C
        // find its device. Five parts with another first part are skipped; any other count is a
        // variable.
        const CStringFields parts(xml.GetAttr("ItemID"), ".");
        if (parts.size() == 5) {
            if (parts[0] == "$")
                ReadStatusTag(xml, parts);
            continue;
        }
        auto tag = std::make_unique<CTagItem>();
        tag->SetParent(&m_variables);
        tag->LoadXml(xml);
        // Only 0 to 3 are areas of the slave table; a tag of another type is kept in the list
        // without being linked.
        if (tag->ModbusType >= 0 && tag->ModbusType <= 3)
            tag->LinkByArea(m_slaveTable);
        // Moving the pointer leaves the tag at its address, so a slot that points to it stays
        // valid.
        m_variables.AddTag(std::move(tag));
    }
    xml.LeaveElem();
}

void CDoc::ReadStatusTag(CXmlDoc& xml, const std::vector<std::string>& parts)
{
    CDevice* device = FindDeviceByNames(parts[1], parts[2], parts[3]);
    if (!device)
        return;
    auto tag = std::make_unique<CTagItem>();
    tag->ItemID = xml.GetAttr("ItemID");
    // The type is set here and not read: a status tag loaded this way is Boolean whatever the file
    // says.
    tag->DataType = DATATYPE_BOOLEAN;
    tag->ModbusType = ReadInt(xml, "ModbusType");
    tag->ModbusAddr = ReadInt(xml, "ModbusAddr");
    // A device named twice keeps the later entry; the earlier tag leaves the table with it.
    CTagItem* status = device->SetCommStatusTag(std::move(tag));
    // The local pointer is empty after the move, so registration goes through the pointer that
    // SetCommStatusTag returned.
    status->RegisterModbusAddress(m_slaveTable);
}

// --- opening and saving ---------------------------------------------------------------------

namespace {

// Why a project file that did not load could not be opened.
std::string OpenFailureReason(const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return LoadResString(IDS_FILE_DOES_NOT_EXIST);
    if (!std::filesystem::is_regular_file(status) || !std::ifstream(path, std::ios::binary))
        return LoadResString(IDS_FILE_CANNOT_BE_READ);
    return LoadResString(IDS_FILE_HOLDS_NO_PROJECT);
}

} // namespace

// A file without VMP leaves the open project, its path and its modified mark as they were; only
// the error text and the log tell of the failure.
bool CDoc::OnOpenDocument(const std::string& path)
{
    m_lastOpenError.clear();
    if (!LoadXml(path)) {
        m_lastOpenError = OpenFailureReason(path);
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_OPEN_PROJECT), {path}));
        return false;
    }
    SetPathName(path);
    SetModified(false);
    // Views are told last, when the path and modified mark already fit the loaded project.
    UpdateAllViews(nullptr, HINT_PROJECT_LOADED);
    LogEvent(EVENT_INFO, FormatText(LoadResString(IDS_OPEN_PROJECT), {path}));
    return true;
}

bool CDoc::OnSaveDocument(const std::string& path)
{
    LinkModbusRegisters();
    CXmlDoc xml;
    xml.SetDocFlags(kUtf8ByteOrderMark);
    SaveXml(xml);

    // The old file is replaced only by a complete new one.
    const bool saved = WriteFileReplacing(path, [&xml](const std::string& temporary) { return xml.SaveFile(temporary); });
    // After a failed write the path and modified mark are not updated, so the changes still count
    // as unsaved.
    if (!saved) {
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_SAVE_PROJECT), {path}));
        return false;
    }
    SetPathName(path);
    SetModified(false);
    return true;
}

bool CDoc::DoFileSave()
{
    IDocDialogs* dialogs = DocDialogs();
    if (dialogs)
        dialogs->OnBeforeFileSave();
    std::string path = m_pathName;
    if (!path.empty())
        return OnSaveDocument(path);
    // The tests run in order: without dialogs, when the dialog returns false or with an empty path
    // nothing is written, and OnSavedAs follows only a successful save to a newly chosen path.
    if (!dialogs || !dialogs->RunSaveAsDialog(path) || path.empty() || !OnSaveDocument(path))
        return false;
    dialogs->OnSavedAs(path);
    return true;
}
