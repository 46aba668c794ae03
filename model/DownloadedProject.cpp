/*
 * Builds a received project apart from the open one and then moves it into the document. While
 * records arrive, their names are claimed per list and their tags are queued; AdoptProject then
 * resets the document, moves settings, drivers and variables over, and registers the queued tags
 * last. The queue holds bare pointers, so a tag deleted before adoption has to be forgotten first.
 */
#include "model/DownloadedProject.h"

#include "model/Channel.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/StringTable.h"
#include "model/TagList.h"
#include "platform/TextUtil.h"

#include <algorithm>

CDownloadedProject::CDownloadedProject()
{
    Variables.SetParent(&Variables);
}

void CDownloadedProject::QueueRegistration(CTagItem* tag)
{
    if (tag)
        m_registrations.push_back(tag);
}

void CDownloadedProject::ForgetRegistration(const CTagItem* tag)
{
    // Removes every entry for the tag, so one queued twice is gone entirely; an unqueued tag
    // changes nothing.
    std::erase(m_registrations, tag);
}

CUniqueNames& CDownloadedProject::TakenNames(const CNodeList& list)
{
    // An existing set is left alone, which keeps names claimed since the first call. References
    // handed out stay valid while the map grows, as unordered_map does not move its elements.
    auto [entry, made] = m_names.try_emplace(&list);
    if (made)
        entry->second = list.TakenNames();
    return entry->second;
}

CUniqueNames& CDownloadedProject::TakenNames(const CTagList& list)
{
    auto [entry, made] = m_names.try_emplace(&list);
    if (made)
        entry->second = list.TakenNames();
    return entry->second;
}

std::string RepairReceivedName(std::string name, const std::string& fallback, CUniqueNames& taken)
{
    const std::string received = name;
    // Dots go before the claim, so "a.b" beside a sibling "a_b" is recognised as a duplicate.
    std::replace(name.begin(), name.end(), '.', '_');
    if (name.empty())
        name = fallback;
    taken.Claim(name);
    if (name != received)
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_RECEIVED_NAME_CHANGED_TO), {received, name}));
    return name;
}

void CDoc::AdoptProject(CDownloadedProject& project)
{
    // Has to run first: the received values below are written over whatever the reset leaves.
    // Without a received script, the reset document's code stays.
    OnNewDocument();
    ShowASCII = project.ShowASCII;
    UpdateInterval = project.UpdateInterval;
    ServerSettings() = project.Server;
    if (project.ScriptCode)
        m_script.code = *project.ScriptCode;

    while (!project.Drivers.IsEmpty()) {
        // Taking the head each time keeps the received order and empties the list, which ends the
        // loop.
        std::unique_ptr<CTreeNode> driver = project.Drivers.Take(project.Drivers.GetAt(0));
        AddDriver(static_cast<CDriver*>(driver.release()), false);
    }
    std::vector<CTagItem*> variables;
    // The pointers are gathered first because RemoveTags changes the list being walked here.
    for (const auto& tag : project.Variables.GetTags())
        variables.push_back(tag.get());
    for (auto& tag : project.Variables.RemoveTags(variables, false))
        AddVariable(tag.release());

    // The last of two tags at one address holds the slot, as the gateway had them.
    for (CTagItem* tag : project.PendingRegistrations())
        tag->RegisterModbusAddress(m_slaveTable);
    // The tags have left this project by now, so it must not keep pointers to them.
    project.ClearRegistrations();

    for (const auto& driver : m_drivers)
        for (const auto& channel : driver->GetChildren())
            for (const auto& device : channel->GetChildren())
                if (auto* received = static_cast<CDevice*>(device.get()); received->GetCommStatusTag())
                    received->EnsureCommStatusTag(m_slaveTable);
}
