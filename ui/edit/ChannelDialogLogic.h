// The decisions of the two channel dialogs: defaults per driver type, the mapping of the
// serial line settings onto their lists, and the OK sequences with the COM-port checks.
#pragma once

#include "ui/edit/ObjectDialogRules.h"

#include <string>

class CDoc;
class CNetWorkChannel;
class CSerialPortChannel;

// Entries of the serial dialog's lists.
inline constexpr int kSerialPortCount = 20;  // COM1 .. COM20
inline constexpr int kBaudRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 56000, 57600, 115200};
inline constexpr CIntRange kSerialTimeOutRange{10, 60000};
// The smallest response time-out of a network channel; smaller values are raised to it.
inline constexpr int kMinNetworkTimeOut = 100;

class CNetworkChannelLogic {
public:
    // New mode: IP, port and time-out from the driver type's profile section ("IP", "Port",
    // "NetWorkTimeOuts"), defaults from the driver's template; the name stays the record's.
    // Edit mode: the channel's fields. The channel's parent must be its driver.
    CNetworkChannelLogic(CNetWorkChannel& channel, bool isNew);

    std::string name;
    std::string ip;
    long long port = 502;
    long long timeOut = 100;

    // Name tests (118), empty IP (121), a sibling of that name (114); stores the fields with the
    // time-out raised to 100 (the field too) and writes the profile. False on a refusal.
    bool Accept();

private:
    CNetWorkChannel& m_channel;
};

class CSerialChannelLogic {
public:
    // New mode: COM1 and the line settings from the driver type's profile section ("Baud",
    // "DataBits", "Flow", "StopBits", "Parity" as list indexes, "TimeOuts"), defaults from the
    // template. Edit mode: the channel's fields mapped onto the lists; a stored value that no
    // entry shows gives -1 (nothing selected), and OK then keeps the stored value.
    CSerialChannelLogic(CDoc& doc, CSerialPortChannel& channel, bool isNew);

    std::string name;
    int portIndex = 0;       // 0 = COM1; -1 nothing selected
    int baudIndex = -1;      // into kBaudRates
    int dataBitsIndex = -1;  // 0 = 7, 1 = 8
    int flowIndex = -1;      // 0 none, 1 RTS/CTS
    int stopBitsIndex = -1;  // 0 = "1", 1 = "2"
    int parityIndex = -1;    // 0 none, 1 odd, 2 even
    long long timeOut = 1000;

    // Name tests (118); the port of the enabled Modbus RTU server (61205 with "Modbus RTU
    // Slave"); a sibling of that name (114); a serial channel of the project on that port that is
    // not this one (61205 with its full name). Then stores the fields (an unselected list keeps
    // the stored value) and writes the selected indexes and the time-out to the profile.
    bool Accept();

private:
    // The COM index OK stores: the selection, else the stored port.
    int EffectivePort() const;

    CDoc& m_doc;
    CSerialPortChannel& m_channel;
};
