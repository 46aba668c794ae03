// A project built from a configuration received from a gateway, complete before it replaces the
// open one (CDoc::AdoptProject). Its tags are counted but not yet registered in any slave table:
// the registrations wait, in the order received, until the project is adopted.
#pragma once

#include "model/Device.h"
#include "model/DocScript.h"
#include "model/NodeList.h"
#include "model/ServerSettings.h"
#include "model/UniqueName.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CTagItem;
class CTagList;

class CDownloadedProject {
public:
    // An empty project; the internal-variable device is its own parent, as the document's.
    CDownloadedProject();
    // Deletes whatever was not adopted.
    ~CDownloadedProject() = default;
    CDownloadedProject(const CDownloadedProject&) = delete;
    CDownloadedProject& operator=(const CDownloadedProject&) = delete;

    int ShowASCII = 0;
    int UpdateInterval = 0;
    CServerSettings Server;
    CNodeList Drivers;                        // CDriver records
    CDevice Variables;                        // the internal variables in its tag list
    std::optional<std::string> ScriptCode;    // the received script's code, when there was one

    // Remembers that the tag is to be registered at its area and address on adoption.
    void QueueRegistration(CTagItem* tag);
    // Forgets a queued tag (before the tag is deleted).
    void ForgetRegistration(const CTagItem* tag);
    const std::vector<CTagItem*>& PendingRegistrations() const { return m_registrations; }
    void ClearRegistrations() { m_registrations.clear(); }

    // The names taken in a list of the project being built, read from the list on first use;
    // every name given to a record of that list afterwards must be claimed here
    // (RepairReceivedName does).
    CUniqueNames& TakenNames(const CNodeList& list);
    CUniqueNames& TakenNames(const CTagList& list);

private:
    std::vector<CTagItem*> m_registrations;
    std::unordered_map<const void*, CUniqueNames> m_names;  // by list
};

// The repair of a name received from outside, as the object dialogs would have it: every "."
// becomes "_", an empty name becomes `fallback`, and a name that a sibling already has (in
// `taken`) gets a counter (MakeUniqueText); the name is claimed in `taken`. Each change is
// logged as an error entry naming both forms.
std::string RepairReceivedName(std::string name, const std::string& fallback, CUniqueNames& taken);
