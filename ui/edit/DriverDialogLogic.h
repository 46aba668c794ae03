// The decisions of the driver dialog: which driver types it offers, which one it preselects,
// the defaults of a new driver and the OK sequence.
#pragma once

#include <string>
#include <vector>

class CDoc;
class CDriver;

// The two driver types listed first whenever their templates exist.
inline constexpr const char* kBuiltInDriverTypes[] = {"Tamrick R9 PLC", "Tamrick R7 PLC"};
// The profile section of the driver dialog.
inline constexpr char kDriverProfileSection[] = "Plugin";

// The program directory's Protocol folder, where the driver templates live.
std::string ProtocolDirectory();

// The driver types whose template file ("<type>.xml") is in the directory: the built-in types
// first, then the other names sorted by their UTF-16 code units; other names that contain
// "Tamrick" are left out. A missing directory gives an empty list.
std::vector<std::string> ListDriverTypes(const std::string& protocolDirectory);

// The entry equal to `wanted` without regard to case (the last one when several are), else 0;
// -1 for an empty list.
int PreselectDriverType(const std::vector<std::string>& types, const std::string& wanted);

class CDriverDialogLogic {
public:
    // New mode (the driver is a fresh record, not yet in the document): name and scan rate from
    // the profile ("Plugin" / "DriverName", "PollingTime"), the remembered type preselected.
    // Edit mode: name and scan rate from the driver, its type selected (listed even when its
    // template has gone, since the type never changes).
    CDriverDialogLogic(CDoc& doc, CDriver& driver, bool isNew, std::vector<std::string> types);

    bool IsNew() const { return m_isNew; }
    const std::vector<std::string>& Types() const { return m_types; }

    // The fields the dialog shows and edits.
    int typeIndex = -1;
    std::string name;
    long long pollingTime = 1000;

    // The OK sequence: name tests (119), a driver of that name (114); new mode: the type taken
    // (120), its template missing or unreadable (named in a refusal); then the driver is filled
    // (new: type, template) and the profile written. False, nothing changed, on a refusal.
    bool Accept();

private:
    CDoc& m_doc;
    CDriver& m_driver;
    bool m_isNew;
    std::vector<std::string> m_types;
};
