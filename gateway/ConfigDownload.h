// Turning a configuration received from a gateway (GetConfigFile's CRoot tree) into the
// project's records. Every received text is UTF-8 and is kept without loss (invalid sequences
// become U+FFFD); a missing text leaves its field as it was; names are repaired as the object
// dialogs would have them (RepairReceivedName). The received tree belongs to the proxy: all of it
// is copied.
#pragma once

#include "gateway/GatewayClient.h"

#include <memory>
#include <optional>
#include <string>

class CDoc;
class CDownloadedProject;
class CDriver;
class CNetWorkChannel;
class CSerialPortChannel;
class CDevice;
class CGroup;
class CTagItem;
struct CTagScaling;
class CDocScript;

// The received text, decoded from UTF-8 (invalid sequences as U+FFFD); nullopt for a missing one.
std::optional<std::string> ReceivedText(const char* text);

// Each record operation runs on a new record whose parent is already set (a driver, at the top,
// has none); the caller appends the record afterwards. Tags are queued in `project` for
// registration.

// Name, PluginName, the protocol template, then the received PluginType and PollingTime, then
// the channels of the driver's kind (none for another PluginType).
void FromSoap(CDriver& driver, const Driver& received, CDownloadedProject& project);
// The members of the channel's kind, then its devices.
void FromSoap(CNetWorkChannel& channel, const Channel& received, CDownloadedProject& project);
void FromSoap(CSerialPortChannel& channel, const Channel& received, CDownloadedProject& project);
// The device's members, its own tags, then its groups with their tags.
void FromSoap(CDevice& device, const Device& received, CDownloadedProject& project);
// The tags of a received list (null: none) into the group or device.
void FromSoap(CGroup& group, const Tags* received, CDownloadedProject& project);
// The tag's members and its scaling (a tag without Conversion keeps the default scaling); the
// name is taken as received (the caller repairs it among the siblings).
void CopyFromSoap(CTagItem& tag, const Tag& received);
void CopyFromSoap(CTagScaling& scaling, const Conversion& received);
// The code of a received script (its missing text gives the empty code); language and type stay.
void SetFromSoap(CDocScript& target, const ::script& received);

// Builds the whole received project into `project` (settings, drivers, Vars, script).
void BuildFromRoot(const CRoot& root, CDownloadedProject& project);
// Builds the received project and then replaces the document's project by it
// (CDoc::AdoptProject). The caller marks the document modified and sends
// HINT_PROJECT_LOADED.
void LoadFromRoot(CDoc& doc, const CRoot& root);

// Gateway / Download after the dialog: calls GetConfigFile at the endpoint and, only when the
// call succeeded with a configuration, replaces the open project by it, marks it modified, sends
// HINT_PROJECT_LOADED and posts IDS_SUCCEED_TO_DOWNLOAD_PROJECT (information). Otherwise posts
// IDS_FAILED_TO_DOWNLOAD_PROJECT (error) and leaves the open project as it was. TRUE when the project was replaced.
bool DownloadProject(CDoc& doc, const CGatewayEndpoint& endpoint);

// A configuration received from a gateway, kept together with the proxy that holds it, so that
// it can be received on one thread and built into the project on another.
class CReceivedConfiguration {
public:
    explicit CReceivedConfiguration(const CGatewayEndpoint& endpoint) : m_call(endpoint, "GetConfigFile") {}
    CReceivedConfiguration(const CReceivedConfiguration&) = delete;
    CReceivedConfiguration& operator=(const CReceivedConfiguration&) = delete;

    // The received tree; null when none arrived.
    const CRoot* Root() const { return m_response.GetConfigFileResult; }

private:
    friend std::unique_ptr<CReceivedConfiguration> FetchConfiguration(const CGatewayEndpoint& endpoint);
    CGatewayCall m_call;
    _GetConfigFileResponse m_response;
};

// Any thread (touches no document): calls GetConfigFile at the endpoint. Null, with
// IDS_FAILED_TO_DOWNLOAD_PROJECT posted (error), when the call failed or the reply held no configuration.
std::unique_ptr<CReceivedConfiguration> FetchConfiguration(const CGatewayEndpoint& endpoint);
// GUI thread: replaces the open project by the received configuration, marks the document
// modified, sends HINT_PROJECT_LOADED and posts IDS_SUCCEED_TO_DOWNLOAD_PROJECT (information).
// Never fails.
void ApplyConfiguration(CDoc& doc, const CReceivedConfiguration& received);
