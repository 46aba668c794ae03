/*
 * Holds the project being edited and carries out the changes to its tree. An edit typically runs a
 * dialog, changes the tree, sends the observers a hint and marks the document modified; removals
 * send the hint before the record is deleted. The drivers own the tree below them, internal
 * variables live in a separate group, and the slave table is shared by all linked tags. The
 * current node is a plain pointer into the tree, so it must be dropped before the records under it
 * go.
 */
#include "model/Doc.h"

#include "model/Channel.h"
#include "model/DataTypes.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/Globals.h"
#include "model/ModbusLinking.h"
#include "model/MonitoringPause.h"
#include "model/ServerSettings.h"
#include "model/StringFields.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <filesystem>

// The first document constructed while none is set; its destructor clears it again.
CDoc* g_pDoc = nullptr;

namespace {

// Not owned, and may be null: without dialogs the operations that need one give up.
IDocDialogs* g_pDocDialogs = nullptr;

void Beep()
{
    if (IDocDialogs* dialogs = DocDialogs())
        dialogs->Beep();
}

// The steps of every new channel, device and group: under a wait cursor and a monitoring pause
// the record is made, given its parent and its dialog; on OK the new-record hint goes out, the
// parent adopts it and the project is modified. Null without a parent, a record or OK.
template <class Child, class Make, class RunDialog, class Adopt>
Child* AddByDialog(CDoc& doc, CTreeNode* parent, DocHint hint, Make make, RunDialog runDialog, Adopt adopt)
{
    if (!parent)
        return nullptr;
    CWaitCursor wait;
    CMonitoringPause pause;
    std::unique_ptr<Child> child = make();
    if (!child || !DocDialogs())
        return nullptr;
    // The parent is set before the dialog runs, so the dialog can reach the surroundings of a
    // record that is not yet in the tree.
    child->SetParent(parent);
    if (!runDialog(*DocDialogs(), *child))
        return nullptr;
    // Views are told before adoption, so they get the record while its parent does not list it
    // yet. The pointer stays good afterwards, as adopting moves ownership and not the object.
    doc.UpdateAllViews(nullptr, hint, {child.get(), {}});
    Child* added = adopt(std::move(child));
    doc.SetModified(true);
    return added;
}

} // namespace

IDocDialogs* DocDialogs() { return g_pDocDialogs; }
void SetDocDialogs(IDocDialogs* dialogs) { g_pDocDialogs = dialogs; }

CDoc::CDoc()
{
    // The variables' group is its own parent, as a driver is: it has nothing above it.
    m_variables.SetParent(&m_variables);
    for (int area = 0; area < kModbusAreaCount; ++area)
        m_slaveTable.DefineDataBlock(area, kModbusAreaSize);
    if (!g_pDoc)
        g_pDoc = this;
    g_nMonitorMode = MONITOR_REMOTE;
}

CDoc::~CDoc()
{
    // Emptied first, so the hints sent by DeleteContents reach no view during destruction.
    m_observers.clear();
    DeleteContents();
    if (g_pDoc == this)
        g_pDoc = nullptr;
}


// --- views ---------------------------------------------------------------------------------

void CDoc::Subscribe(IDocObserver* observer)
{
    // A second subscription is ignored; otherwise the observer would get each hint twice.
    if (observer && !HasObserver(observer))
        m_observers.push_back(observer);
}

void CDoc::Unsubscribe(IDocObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

bool CDoc::HasObserver(IDocObserver* observer) const
{
    return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void CDoc::UpdateAllViews(IDocObserver* sender, DocHint hint, const CDocUpdate& record)
{
    // Works on a copy, because an observer may subscribe or unsubscribe within OnUpdate.
    // HasObserver skips one that left during the round; one that joined gets its first call with
    // the next hint.
    const std::vector<IDocObserver*> observers = m_observers;
    for (IDocObserver* observer : observers)
        if (observer != sender && HasObserver(observer))
            observer->OnUpdate(sender, hint, record);
}

// --- edit operations -------------------------------------------------------------------------

void CDoc::OnNewDriver()
{
    auto driver = std::make_unique<CDriver>();
    {
        // The inner block ends the pause before the driver is added.
        CMonitoringPause pause;
        if (!DocDialogs() || !DocDialogs()->RunDriverDialog(*driver))
            return;
    }
    CDriver* added = driver.get();
    // No notification from AddDriver, because the new-driver hint below takes its place.
    AddDriver(driver.release(), false);
    UpdateAllViews(nullptr, HINT_NEW_DRIVER, {added, {}});
    SetModified(true);
}

// Takes ownership of the pointer. A false return means null and nothing else.
bool CDoc::AddDriver(CDriver* driver, bool notify)
{
    if (!driver)
        return false;
    // A driver is the top of its tree and so its own parent; walks up the tree must stop at the
    // root instead of waiting for null.
    driver->SetParent(driver);
    m_drivers.AddChild(std::unique_ptr<CTreeNode>(driver));
    if (notify) {
        UpdateAllViews(nullptr, HINT_ADD_DRIVER, {driver, {}});
        SetModified(true);
    }
    return true;
}

// Climbs from the current node towards its root. The comparison comes before the root test, so a
// driver being removed is matched as well, and the root test ends a climb that would otherwise
// circle on a driver that is its own parent.
void CDoc::ForgetCurrentUnder(const CTreeNode* node)
{
    // A current node inside a removed subtree would be left pointing at deleted records.
    for (const CTreeNode* n = m_pCurrentNode; n != nullptr; n = n->GetParent()) {
        if (n == node) {
            m_pCurrentNode = nullptr;
            return;
        }
        if (n->IsRoot())
            return;
    }
}

bool CDoc::RemoveDriver(CDriver* driver)
{
    if (!driver || !m_drivers.Contains(driver))
        return false;
    // Sent while the driver still exists, so the views can read it as they let go of it.
    UpdateAllViews(nullptr, HINT_REMOVE_DRIVER, {driver, {}});
    ForgetCurrentUnder(driver);
    m_drivers.Delete(driver);
    if (m_drivers.IsEmpty())
        m_pCurrentNode = nullptr;
    SetModified(true);
    return true;
}

CChannel* CDoc::NewChannel(CDriver* driver)
{
    return AddByDialog<CChannel>(
        *this, driver, HINT_NEW_CHANNEL, [driver] { return driver->CreateChannel(); },
        [](IDocDialogs& dialogs, CChannel& channel) {
            // CreateChannel has fixed the kind by now, and it decides both the dialog and the
            // cast.
            return channel.GetChannelKind() == PLUGIN_NETWORK
                       ? dialogs.RunNetworkChannelDialog(static_cast<CNetWorkChannel&>(channel))
                       : dialogs.RunSerialChannelDialog(static_cast<CSerialPortChannel&>(channel));
        },
        [driver](std::unique_ptr<CChannel> channel) { return driver->AddChannel(std::move(channel)); });
}

void CDoc::RemoveChannel(CChannel* channel)
{
    if (!channel || !channel->GetDriver())
        return;
    UpdateAllViews(nullptr, HINT_REMOVE_CHANNEL, {channel, {}});
    // Has to come before the deletion, since it follows parent pointers through the subtree.
    ForgetCurrentUnder(channel);
    SetModified(true);
    channel->GetDriver()->RemoveChannel(channel, true);
}

CDevice* CDoc::NewDevice(CChannel* channel)
{
    return AddByDialog<CDevice>(
        *this, channel, HINT_NEW_DEVICE, [] { return std::make_unique<CDevice>(); },
        [](IDocDialogs& dialogs, CDevice& device) { return dialogs.RunDeviceDialog(device); },
        [channel](std::unique_ptr<CDevice> device) { return channel->AddDevice(std::move(device)); });
}

void CDoc::RemoveDevice(CDevice* device)
{
    // A device whose parent is not a channel is left alone.
    auto* channel = device ? dynamic_cast<CChannel*>(device->GetParent()) : nullptr;
    if (!channel)
        return;
    UpdateAllViews(nullptr, HINT_REMOVE_DEVICE, {device, {}});
    ForgetCurrentUnder(device);
    SetModified(true);
    channel->RemoveDevice(device, true);
}

CGroup* CDoc::NewGroup(CDevice* device)
{
    return AddByDialog<CGroup>(
        *this, device, HINT_NEW_GROUP, [] { return std::make_unique<CGroup>(); },
        [](IDocDialogs& dialogs, CGroup& group) { return dialogs.RunGroupDialog(group); },
        [device](std::unique_ptr<CGroup> group) { return device->AddGroup(std::move(group)); });
}

void CDoc::RemoveGroup(CGroup* group)
{
    auto* device = group ? dynamic_cast<CDevice*>(group->GetParent()) : nullptr;
    // A device is also a CGroup and could be its own parent; the second test keeps it from being
    // removed from itself.
    if (!device || device == group)
        return;
    UpdateAllViews(nullptr, HINT_REMOVE_GROUP, {group, {}});
    ForgetCurrentUnder(group);
    SetModified(true);
    device->RemoveGroup(group);
}

// On true the parent owns the record; on false the caller still does. No hint is sent here.
bool CDoc::AddChildToCurrent(CTreeNode* record)
{
    if (!record || !m_pCurrentNode)
        return false;
    const int parentType = m_pCurrentNode->GetType();
    // Relies on the node codes running driver, channel, device, group without gaps: a channel
    // accepts a record one higher, a device. A group is past NODE_DEVICE and takes no child nodes.
    if (parentType > NODE_DEVICE || record->GetType() != parentType + 1)
        return false;
    switch (parentType) {
    case NODE_DRIVER:
        static_cast<CDriver*>(m_pCurrentNode)->AddChannel(std::unique_ptr<CChannel>(static_cast<CChannel*>(record)));
        break;
    case NODE_CHANNEL:
        static_cast<CChannel*>(m_pCurrentNode)->AddDevice(std::unique_ptr<CDevice>(static_cast<CDevice*>(record)));
        break;
    default:
        static_cast<CDevice*>(m_pCurrentNode)->AddGroup(std::unique_ptr<CGroup>(static_cast<CGroup*>(record)));
        break;
    }
    SetModified(true);
    return true;
}

CTagItem* CDoc::NewTag()
{
    // Accepts a device as well as a group, since CDevice derives from CGroup; for other nodes no
    // tag is made.
    auto* owner = dynamic_cast<CGroup*>(m_pCurrentNode);
    if (!owner)
        return nullptr;
    auto tag = std::make_unique<CTagItem>();
    tag->SetParent(owner);
    {
        CMonitoringPause pause;
        if (!DocDialogs() || !DocDialogs()->RunTagDialog(*tag))
            return nullptr;
    }
    CTagItem* added = tag.get();
    owner->AddTag(std::move(tag));
    // The update refers to this array, which therefore has to last until the call returns.
    CTagItem* const tags[] = {added};
    UpdateAllViews(nullptr, HINT_TAGS_ADDED, {nullptr, tags});
    // After AddTag, because linking walks the drivers' tree and would not meet a tag outside it.
    LinkModbusRegisters();
    SetModified(true);
    return added;
}

bool CDoc::EditNode(CTreeNode* node)
{
    if (!node)
        return false;
    CWaitCursor wait;
    CMonitoringPause pause;
    if (!DocDialogs() || !DocDialogs()->RunNodePropertiesDialog(*node))
        return false;
    SetModified(true);
    return true;
}

bool CDoc::EditTag(CTagItem* tag)
{
    if (!tag)
        return false;
    CWaitCursor wait;
    CMonitoringPause pause;
    if (!DocDialogs() || !DocDialogs()->RunTagPropertiesDialog(*tag))
        return false;
    // The dialog may have changed what the tag needs in the slave table, so the whole project is
    // linked again.
    LinkModbusRegisters();
    SetModified(true);
    return true;
}

void CDoc::RemoveTags(std::span<CTagItem* const> tags)
{
    auto* owner = dynamic_cast<CGroup*>(m_pCurrentNode);
    if (!owner)
        return;
    // The tags are gone before the hint goes out, so it carries their owner and has the views show
    // the node afresh.
    owner->RemoveTags(tags, true);
    UpdateAllViews(nullptr, owner->GetType() == NODE_DEVICE ? HINT_SELECT_DEVICE : HINT_SELECT_GROUP,
                   {owner, {}});
    SetModified(true);
}

void CDoc::SetCurrentNode(CTreeNode* node)
{
    m_pCurrentNode = node;
    // Null clears the selection without a hint.
    if (!node)
        return;
    switch (node->GetType()) {
    case NODE_DRIVER: UpdateAllViews(nullptr, HINT_SELECT_DRIVER, {node, {}}); break;
    case NODE_CHANNEL: UpdateAllViews(nullptr, HINT_SELECT_CHANNEL, {node, {}}); break;
    case NODE_DEVICE: UpdateAllViews(nullptr, HINT_SELECT_DEVICE, {node, {}}); break;
    case NODE_GROUP: UpdateAllViews(nullptr, HINT_SELECT_GROUP, {node, {}}); break;
    default: break;
    }
}

// Takes ownership of the tag.
void CDoc::AddVariable(CTagItem* tag)
{
    if (!tag)
        return;
    m_variables.AddTag(std::unique_ptr<CTagItem>(tag));
}

bool CDoc::RemoveVariable(CTagItem* tag)
{
    // Compares addresses alone, so a tag that is not in the list is never dereferenced. The return
    // right after RemoveTags is needed, because the removal invalidates the loop.
    for (const auto& variable : m_variables.GetTags())
        if (variable.get() == tag) {
            CTagItem* const tags[] = {tag};
            m_variables.RemoveTags(tags, true);
            return true;
        }
    return false;
}

void CDoc::OnFrameDisplayHex()
{
    ShowASCII = 0;
    SetModified(true);
}

void CDoc::OnFrameDisplayAscii()
{
    ShowASCII = 1;
    SetModified(true);
}

// --- queries and checks --------------------------------------------------------------------------

CDriver* CDoc::FindDriver(const std::string& name) const
{
    for (const auto& node : m_drivers)
        if (node->GetName() == name)
            return static_cast<CDriver*>(node.get());
    return nullptr;
}

CTagItem* CDoc::FindItem(const std::string& itemId) const
{
    const CStringFields parts(itemId, ".");
    // The number of parts decides the meaning: "T" or "X.T" is an internal variable (the first
    // part is ignored), "Drv.Ch.Dev.T" a device's tag, "Drv.Ch.Dev.Grp.T" a group's tag. A name
    // containing a dot would shift the count.
    switch (parts.size()) {
    case 1:
        return m_variables.FindTag(parts[0]);
    case 2:
        return m_variables.FindTag(parts[1]);
    case 4: {
        CDevice* found = FindDeviceByNames(parts[0], parts[1], parts[2]);
        return found ? found->FindTag(parts[3]) : nullptr;
    }
    case 5: {
        // "$.Drv.Ch.Dev.CommStatus" also has five parts, so this form is tested before the group
        // form.
        if (parts[0] == "$") {
            CDevice* found = FindDeviceByNames(parts[1], parts[2], parts[3]);
            return found ? found->GetCommStatusTag() : nullptr;
        }
        CDevice* found = FindDeviceByNames(parts[0], parts[1], parts[2]);
        CGroup* group = found ? found->FindGroup(parts[3]) : nullptr;
        return group ? group->FindTag(parts[4]) : nullptr;
    }
    default:
        return nullptr;
    }
}

CDevice* CDoc::FindDeviceByNames(const std::string& driverName, const std::string& channelName,
                                 const std::string& deviceName) const
{
    CDriver* driver = FindDriver(driverName);
    CChannel* channel = driver ? driver->FindChannel(channelName) : nullptr;
    return channel ? channel->FindDevice(deviceName) : nullptr;
}

// Compares the plugin name without regard to case, whereas FindDriver matches the driver's own
// name exactly.
bool CDoc::DriverTypeExists(const std::string& pluginName) const
{
    for (const auto& node : m_drivers)
        if (EqualsNoCase(static_cast<const CDriver*>(node.get())->PluginName, pluginName))
            return true;
    return false;
}

CSerialPortChannel* CDoc::FindSerialChannelByPort(int port) const
{
    for (const auto& driver : m_drivers)
        for (const auto& channel : driver->GetChildren())
            if (auto* serial = dynamic_cast<CSerialPortChannel*>(channel.get()); serial && serial->Port == port)
                return serial;
    return nullptr;
}

// Ports are counted from 0, so 3 is COM4 and passes while 4 is COM5 and is reported. The search
// goes on after a hit, giving one log entry per channel but a single beep.
bool CDoc::CheckComPorts() const
{
    bool ok = true;
    for (const auto& driver : m_drivers)
        for (const auto& channel : driver->GetChildren())
            if (auto* serial = dynamic_cast<CSerialPortChannel*>(channel.get()); serial && serial->Port >= 4) {
                ok = false;
                LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_PORT_IS_MORE_THAN_COM4), {driver->GetName(), serial->GetName()}));
            }
    const CServerSettings& server = ServerSettings();
    if (server.EnablePort == 1 && server.ComPort >= 4) {
        ok = false;
        LogEventRes(EVENT_ERROR, IDS_MODBUSRTU_SERVER_IS_MORE_THAN_COM4);
    }
    if (!ok)
        Beep();
    return ok;
}

bool CDoc::LinkModbusRegisters()
{
    // Internal variables are placed when they are read and are not part of the check.
    CModbusLinkSummary summary;
    // The leading :: selects the free function; without it the member of the same name would be
    // found. The counters below are taken over whether or not the check succeeded.
    const bool ok = ::LinkModbusRegisters(m_drivers, nullptr, m_slaveTable, summary);
    SaveHistory = summary.SaveHistory;
    BO = summary.BO;
    BI = summary.BI;
    AI = summary.AI;
    AO = summary.AO;
    if (summary.Beep)
        Beep();
    return ok;
}

// Reads the counters from the table as it stands, without linking anything again.
void CDoc::UpdateRegisterCounts()
{
    BO = GetHighestRegister(m_slaveTable, 0);
    BI = GetHighestRegister(m_slaveTable, 1);
    AI = GetHighestRegister(m_slaveTable, 2);
    AO = GetHighestRegister(m_slaveTable, 3);
}

// --- modified flag and title ---------------------------------------------------------------------

void CDoc::SetModified(bool modified)
{
    SetModifiedFlag(modified);
    std::string title = m_title;
    if (modified) {
        // "plant *" gets no second star, so repeated calls leave the title alone.
        if (title.find(" *") == std::string::npos)
            title += " *";
    } else if (title.find(" *") != std::string::npos) {
        // Strips spaces and stars from the end: "plant *" becomes "plant".
        while (!title.empty() && (title.back() == ' ' || title.back() == '*'))
            title.pop_back();
    }
    if (title != m_title)
        SetTitle(title);
}

void CDoc::SetPathName(const std::string& path)
{
    m_pathName = path;
    SetTitle(std::filesystem::path(path).filename().string());
    // The new title has no star yet, so a document that is still modified gets it back here.
    if (m_modified)
        SetModified(true);
}

// --- lifecycle -------------------------------------------------------------------------------------

void CDoc::DeleteContents()
{
    CWaitCursor wait;
    // Monitoring is switched off and its generation changed before a driver is deleted.
    if (g_bMonitoring) {
        g_bMonitoring = false;
        NewMonitorGeneration();
    }
    // The runtime started for these contents goes with them (New, Open, a download, Exit).
    m_localRuntime.StopStarted();
    UpdateAllViews(nullptr, HINT_CONTENTS_DELETED);
    // Takes the first driver until none is left. Each ends its monitoring, is announced to the
    // views and is then deleted, so the views still see a whole record.
    while (!m_drivers.IsEmpty()) {
        auto* driver = static_cast<CDriver*>(m_drivers.GetAt(0));
        driver->EndMonitor();
        UpdateAllViews(nullptr, HINT_REMOVE_DRIVER, {driver, {}});
        m_drivers.Delete(driver);
    }
    m_variables.ClearTags(true);
    m_script.code = kDefaultScriptCode;
    // Cleared without ForgetCurrentUnder, since no node it could point to is left.
    m_pCurrentNode = nullptr;
    UpdateInterval = 0;
    SaveHistory = 0;
}

bool CDoc::OnNewDocument()
{
    DeleteContents();
    // Sets the flag alone; SetModified would also edit a title that is replaced just below.
    SetModifiedFlag(false);
    m_pathName.clear();
    m_title = "Untitled";
    return true;
}
