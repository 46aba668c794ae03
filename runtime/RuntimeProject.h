// The project as the gateway stand-in holds it: the tree of the project file with the values
// that the web service reports back, and the flat list of live items that it simulates.
//
// The stand-in reads the project file with a reader of its own (GLib's markup parser), not with
// the tool's XML document and records, on purpose: a download is then a real check of the tool.
// The round-trip tests have the stand-in serve a project file, download it into the tool and
// compare the two; were both ends the same reader, a fault in it would be read back the way it
// was written and pass.
// Keep the two independent.
#pragma once

#include "platform/Result.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct CRuntimeScaling {
    double MinRawRange = 0;
    double MaxRawRange = 10;
    double MinEngRange = 0;
    double MaxEngRange = 1000;
};

struct CRuntimeTag {
    std::string ItemID; // the tag's own name (in the variable section the whole item name)
    int RegisterID = 0;
    std::string RegisterName;
    std::string Address;
    bool EnableSubAddr = false;
    int SubAddress = 0;
    int DataType = 0;
    int ModbusType = 0;
    int ModbusAddr = 0;
    bool Writable = false;
    bool Digital = false;
    std::string Description;
    int SaveToHistory = 0;
    bool EnableScaling = false;
    CRuntimeScaling Scaling;
};

struct CRuntimeGroup {
    std::string Name;
    std::vector<CRuntimeTag> Tags;
};

struct CRuntimeDevice {
    std::string Name;
    std::string StationID;
    int IntervalDelay = 0;
    bool WordSwap = false;
    int WordAdjacentSpan = 0;
    int WordMaxSpan = 0;
    int BitAdjacentSpan = 0;
    int BitMaxSpan = 0;
    std::vector<CRuntimeTag> Tags;
    std::vector<CRuntimeGroup> Groups;
};

struct CRuntimeChannel {
    std::string Name;
    std::string IP;
    int Port = 0; // network: TCP port; serial: COM index, 0 = COM1
    int TimeOut = 0;
    int Baud = 0;
    int DataBits = 0;
    int Parity = 0;
    int Stop = 0;
    int Flow = 0;
    std::vector<CRuntimeDevice> Devices;
};

struct CRuntimeDriver {
    std::string Name;
    std::string PluginName;
    int PluginType = 0; // 1 network, 2 serial
    int PollingTime = 0;
    std::vector<CRuntimeChannel> Channels;
};

// One live item: a tag, a device status tag or an internal variable.
struct CRuntimeItem {
    std::string Name; // as the tool asks for it: dotted path, "$.D.C.Dev.CommStatus", or a variable name
    int DataType = 0;
    bool Writable = false;
    bool Status = false; // a device communication status tag
    int SaveToHistory = 0;
    std::string Description;
};

struct CRuntimeProject {
    // Project settings (attributes of the root element).
    int ShowASCII = 0;
    int UpdateInterval = 0;
    int Port = 502;
    int DeviceID = 1;
    int EnablePort = 0;
    int ComPort = 0;
    int BaudRate = 0;
    int DataBits = 0;
    int StopBits = 0;
    int Paritybits = 0;
    int WhichPort = 2;

    std::vector<CRuntimeDriver> Drivers;
    std::vector<CRuntimeTag> Vars; // status tags first, then the internal variables
    std::string ScriptLanguage = "javascript";
    std::string ScriptType = "text/javascript";
    std::string ScriptCode;

    // Every live item: the tags of every device and group in tree order, then the variable
    // section's entries, and a status tag for every device that the variable section lacks.
    std::vector<CRuntimeItem> Items() const;
};

// Reads a project from the bytes of a project file handed over in pieces of any size, as they
// arrive (UTF-8, with or without byte-order mark). Reads exactly as ReadRuntimeProject.
class CRuntimeProjectReader {
public:
    CRuntimeProjectReader();
    ~CRuntimeProjectReader();
    CRuntimeProjectReader(const CRuntimeProjectReader&) = delete;
    CRuntimeProjectReader& operator=(const CRuntimeProjectReader&) = delete;

    // Forgets everything read so far and frees it: the next piece starts a new file.
    void Reset();
    // Parses the next piece. After the first error the rest is ignored and Finish reports it.
    void Feed(std::string_view piece);
    // Ends the file and fills the project from it; on failure the project is left empty and the
    // result names the error and, as where, its line (0 when no line is known). The next Feed starts a new file; what the finished
    // one left in memory stays until then or until Reset.
    Result Finish(CRuntimeProject& project);

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_impl;
};

// Reads a project from the bytes of a project file (UTF-8, with or without byte-order mark).
// On failure the project is left empty and the result names the error and its line (where); text
// without a root element "VMP" is a failure too. Numbers read like the tool reads them:
// leading blanks, sign and digits; anything else reads as 0.
Result ReadRuntimeProject(std::string_view bytes, CRuntimeProject& project);

// Reads the file at the path; a file that cannot be read is a failure at line 0.
Result ReadRuntimeProjectFile(const std::string& path, CRuntimeProject& project);

// The communication status item of a device: "$." + driver + "." + channel + "." + device + ".CommStatus".
std::string CommStatusName(std::string_view driver, std::string_view channel, std::string_view device);
