// The project document: owns the project tree, the internal variables, the script and the
// project settings; every structural change goes through it and reaches the views as a hint.
// The members are defined in Doc.cpp (the tree and its commands), ProjectFile.cpp (opening and
// saving the project file), DocMonitoring.cpp (monitoring and the local runtime) and
// DownloadedProject.cpp (adopting a project downloaded from the gateway).
#pragma once

#include "model/DocDialogs.h"
#include "model/DocObserver.h"
#include "model/DocScript.h"
#include "model/ModbusSlaveTable.h"
#include "model/Device.h"
#include "model/LocalRuntime.h"
#include "model/TreeNode.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CXmlDoc;
class CDownloadedProject;

class CDoc {
public:
    // Sets g_pDoc to this document when it is null.
    CDoc();
    // Empties the project; clears g_pDoc when it points here.
    ~CDoc();
    CDoc(const CDoc&) = delete;
    CDoc& operator=(const CDoc&) = delete;

    // Highest register used per area (3X, 4X, 1X, 0X); recomputed by LinkModbusRegisters and
    // while saving.
    int AI = 0;
    int AO = 0;
    int BI = 0;
    int BO = 0;
    int UpdateInterval = 0;   // the gateway's update interval
    int SaveHistory = 0;      // some tag saves history
    int ShowASCII = 0;        // frames shown as 1 ASCII, 0 hexadecimal

    // --- views -------------------------------------------------------------------------
    // Adds the observer (once); it receives every later hint until it unsubscribes.
    void Subscribe(IDocObserver* observer);
    // Removes the observer; safe during a notification and for one never subscribed.
    void Unsubscribe(IDocObserver* observer);
    // Delivers the hint to every subscribed observer except the sender, in subscription order.
    void UpdateAllViews(IDocObserver* sender, DocHint hint, const CDocUpdate& record = {});

    // --- the tree ------------------------------------------------------------------------
    CNodeList& Drivers() { return m_drivers; }
    const CNodeList& Drivers() const { return m_drivers; }
    // The internal variables live in the tag list of this device; its parent is itself.
    CDevice& VariableDevice() { return m_variables; }
    const CTagList& Variables() const { return m_variables.GetTags(); }
    CModbusSlaveTable& SlaveTable() { return m_slaveTable; }
    CTreeNode* GetCurrentNode() const { return m_pCurrentNode; }

    // --- edit operations (GUI thread) ------------------------------------------------------
    // Runs the driver dialog for a new driver; on OK appends it, sends HINT_NEW_DRIVER, marks
    // modified.
    void OnNewDriver();
    // Adopts the driver (null is ignored: FALSE); with notify sends HINT_ADD_DRIVER and marks
    // modified.
    bool AddDriver(CDriver* driver, bool notify);
    // Sends HINT_REMOVE_DRIVER, removes and deletes the driver; the current node becomes none
    // when no driver is left; marks modified. A driver not in the project is left alone (FALSE).
    bool RemoveDriver(CDriver* driver);
    // Runs the channel dialog of the driver's kind; on OK sends HINT_NEW_CHANNEL, appends,
    // marks modified. Returns the new channel or null (cancelled, or a driver of no channel kind).
    CChannel* NewChannel(CDriver* driver);
    // Sends HINT_REMOVE_CHANNEL, marks modified, removes and deletes the channel with its
    // devices.
    void RemoveChannel(CChannel* channel);
    // Runs the device dialog; on OK sends HINT_NEW_DEVICE, appends, marks modified; null on cancel.
    CDevice* NewDevice(CChannel* channel);
    // Sends HINT_REMOVE_DEVICE, marks modified, removes and deletes the device.
    void RemoveDevice(CDevice* device);
    // Runs the group dialog; on OK sends HINT_NEW_GROUP, appends, marks modified; null on cancel.
    CGroup* NewGroup(CDevice* device);
    // Sends HINT_REMOVE_GROUP, marks modified, removes and deletes the group.
    void RemoveGroup(CGroup* group);
    // Adopts a pasted record as the last child of the current node (a channel under a driver,
    // a device under a channel, a group under a device; the caller sends the hint) and marks
    // modified. FALSE, the caller still owning the record, when it does not fit there.
    bool AddChildToCurrent(CTreeNode* record);
    // Runs the tag dialog for a new tag of the current device or group; on OK adds it, sends
    // HINT_TAGS_ADDED with it, relinks the registers, marks modified. Null when cancelled or no
    // node.
    CTagItem* NewTag();
    // Properties of a driver, channel, device or group: with monitoring paused, runs the record's
    // edit dialog; OK marks modified and gives TRUE. FALSE, the record unchanged, on Cancel.
    bool EditNode(CTreeNode* node);
    // Properties of a tag: with monitoring paused, runs the tag dialog on it; OK relinks the
    // registers, marks modified and gives TRUE. FALSE, the tag unchanged, on Cancel.
    bool EditTag(CTagItem* tag);
    // Removes and deletes the tags from the current node; sends HINT_SELECT_DEVICE (device) or
    // HINT_SELECT_GROUP (group); marks modified. Nothing happens without a current device or
    // group.
    void RemoveTags(std::span<CTagItem* const> tags);
    // Makes the node current and sends its select hint by its type.
    void SetCurrentNode(CTreeNode* node);
    // Adopts the tag as an internal variable (item count +1); null is ignored.
    void AddVariable(CTagItem* tag);
    // Removes and deletes the internal variable (item count -1); FALSE when it is not one.
    bool RemoveVariable(CTagItem* tag);
    std::string GetScript() const { return m_script.code; }
    void SetScript(const std::string& code) { m_script.code = code; }
    CDocScript& Script() { return m_script; }
    // The frame display mode commands: ShowASCII 0 / 1, marks modified.
    void OnFrameDisplayHex();
    void OnFrameDisplayAscii();

    // --- queries and checks ------------------------------------------------------------------
    // The first driver of exactly this name, or null.
    CDriver* FindDriver(const std::string& name) const;
    // The tag of a dotted item id (see the rules in the implementation), or null.
    CTagItem* FindItem(const std::string& itemId) const;
    // TRUE when a driver of this plugin name exists (compared without regard to case).
    bool DriverTypeExists(const std::string& pluginName) const;
    // The first serial channel on the COM index (0 = COM1), or null.
    CSerialPortChannel* FindSerialChannelByPort(int port) const;
    // TRUE when every serial channel and the enabled RTU server use COM1 to COM4; posts an
    // error entry for every violation and beeps once when there is any.
    bool CheckComPorts() const;
    // The project check of the Modbus registers: places and checks every device's own, group
    // and status tags, logs duplicates and overlaps (beep on failure), recomputes SaveHistory,
    // BO, BI, AI, AO; FALSE on any conflict.
    bool LinkModbusRegisters();
    // Recomputes BO, BI, AI, AO from the slave table.
    void UpdateRegisterCounts();

    // --- modified flag and title ---------------------------------------------------------------
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }
    // Sets the flag and keeps the " *" mark of the title in step.
    void SetModified(bool modified);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    // The file the project is bound to; empty for a new project.
    const std::string& GetPathName() const { return m_pathName; }
    // Binds the document to the path and takes the file name as its title.
    void SetPathName(const std::string& path);

    // --- lifecycle -------------------------------------------------------------------------------
    // Empties the project (HINT_CONTENTS_DELETED, then HINT_REMOVE_DRIVER per driver); stops
    // monitoring if it runs.
    void DeleteContents();
    // A new empty project "Untitled", not modified, bound to no path. Always TRUE.
    bool OnNewDocument();
    // Opens the project file. FALSE with an error entry when it cannot be read or holds no
    // project; the open project then stays as it was. Otherwise the project is replaced,
    // HINT_PROJECT_LOADED is sent, the opening is logged, and the document is bound to the path,
    // not modified.
    bool OnOpenDocument(const std::string& path);
    // Relinks the registers and writes the project to the path through a temporary file that
    // replaces it only once complete. TRUE on success (the document becomes clean and bound to
    // the path); FALSE with an error entry, the document still modified, the old file intact.
    bool OnSaveDocument(const std::string& path);
    // The File Save command: records the recent files, asks for a path when there is none (a
    // cancel gives FALSE), then saves. The modified flag is cleared only by a successful save.
    bool DoFileSave();

    // --- the project file ------------------------------------------------------------------------
    // Writes the whole project into an empty XML document.
    void SaveXml(CXmlDoc& xml);
    // Reads the project from a parsed XML document into the emptied document; FALSE (nothing
    // read) when the document has no top-level VMP.
    bool LoadXml(CXmlDoc& xml);
    // Replaces the project by the file's. FALSE, the document unchanged, when the file cannot
    // be read or holds no top-level VMP.
    bool LoadXml(const std::string& path);

    // --- a downloaded configuration ----------------------------------------------------------------
    // Replaces the open project by the complete downloaded one: a new untitled project (as File
    // New), then the project's drivers, internal variables, script and settings; every tag is
    // registered at its received area and address in the order received (checked as the project
    // file's direct registration) and the status tags are named. Leaves `project` empty. The
    // caller marks the document modified and sends HINT_PROJECT_LOADED. Never fails.
    void AdoptProject(CDownloadedProject& project);

    // --- monitoring and the local runtime (GUI thread) ------------------------------------------
    // Start Monitor, under a wait cursor. In local mode starts the local runtime first; when that
    // fails (save failed or cancelled, executable missing, old runtime would not end) monitoring
    // stays off and FALSE is returned. Otherwise starts monitoring in every driver, starts a new
    // monitoring generation, raises g_bMonitoring and sends HINT_MONITORING. Already running:
    // TRUE, nothing.
    bool OnStartMonitor();
    // Stop Monitor, under a wait cursor: lowers g_bMonitoring and starts a new monitoring
    // generation (later replies of the stopped session are not applied), resets every live value,
    // in local mode sends the runtime its stop command (result not used), sends HINT_MONITORING.
    void OnStopMonitor();
    // The monitor mode: g_nMonitorMode becomes MONITOR_LOCAL / MONITOR_REMOTE.
    void OnMonitorModeLocal();
    void OnMonitorModeRemote();
    // g_nMessageCount = 0 and every driver's channels are monitored.
    void BeginMonitorDrivers();
    // No channel is monitored; every tag value below the channels and of the internal variables
    // is reset.
    void EndMonitorDrivers();
    // Saves the project (File Save; asks for a path when it has none) and restarts the local
    // runtime with the saved file. FALSE, with the runtime not started, when the executable is
    // missing (error entry), the save fails or is cancelled, an old runtime would not end, or the
    // start fails. Posts IDS_VELMORARUNTIME_IS_STOP after ending the old runtime and
    // IDS_VELMORARUNTIME_IS_RUNNING_NOW once the new one runs.
    bool StartLocalRuntime();
    // Sends the runtime's stop command through the installed command; TRUE when it returned
    // success, FALSE when it failed or none is installed. Posts nothing.
    bool StopLocalRuntime();
    // Installs the command that sends the stop (the gateway client provides it, so that the
    // document needs no web-service code); an empty function removes it.
    void SetRuntimeStopCommand(std::function<bool()> command) { m_runtimeStop = std::move(command); }
    // The local runtime process that the document started.
    CLocalRuntime& LocalRuntime() { return m_localRuntime; }

private:
    void ReadVars(CXmlDoc& xml);
    void ReadStatusTag(CXmlDoc& xml, const std::vector<std::string>& parts);
    void EnsureStatusTags();
    // The device at driver, channel and device name (each matched exactly), or null.
    CDevice* FindDeviceByNames(const std::string& driverName, const std::string& channelName,
                               const std::string& deviceName) const;
    bool HasObserver(IDocObserver* observer) const;
    // Makes the current node none when it is the node or lies below it.
    void ForgetCurrentUnder(const CTreeNode* node);

    CModbusSlaveTable m_slaveTable;
    CNodeList m_drivers;
    CDevice m_variables;
    CDocScript m_script;
    CTreeNode* m_pCurrentNode = nullptr;
    std::vector<IDocObserver*> m_observers;
    bool m_modified = false;
    std::string m_title = "Untitled";
    std::string m_pathName;
    CLocalRuntime m_localRuntime;
    std::function<bool()> m_runtimeStop;
};

// The document of the running program; set by the application (tests set their own).
extern CDoc* g_pDoc;
