// What the Modbus server settings dialogs decide: the TCP server's port range, and the RTU
// server's COM port kept free of the project's serial channels. The settings are the project's
// (ServerSettings(), saved with the project file); Cancel changes nothing.
#pragma once

#include "model/ServerSettings.h"

#include <optional>
#include <string>

class CDoc;

// The port field of "Modbus TCP Server Setting": a decimal number of 1 to 65535; otherwise
// message 61227 and nullopt.
std::optional<int> ModbusTcpPort(const std::string& text);

// The fields of "Modbus RTU Server Setting", as list indexes (see CServerSettings).
struct CModbusRtuChoice {
    int DeviceID = 1;  // station 0 to 247
    int ComPort = 0;   // COM1 to COM9
    int BaudRate = 5, DataBits = 1, StopBits = 0, Paritybits = 0;
    int EnablePort = 0;
};

// The choice as the settings hold it now.
CModbusRtuChoice CurrentModbusRtuChoice(const CServerSettings& settings);
// OK of the RTU dialog: an enabled server on a COM port that a serial channel of the project
// uses is refused with message 61205 naming the port and the channel ("Driver.Channel"); a
// disabled server may share its port. True when the dialog may close.
bool ModbusRtuOk(const CDoc& doc, const CModbusRtuChoice& choice);

// Web Server...: the local runtime's web-service port, chosen among 81, 8080 and 80. The choice's
// position in that list for the project's WhichPort (1, 2, anything else), and back.
int WebServerChoiceOf(int whichPort);
int WhichPortOfWebServerChoice(int choice);
// After OK: the project takes the port choice and is marked modified when it changed.
void StoreWebServerPort(CDoc& doc, CServerSettings& settings, int choice);

// After OK: the settings take the values and the project is marked modified.
void StoreModbusTcp(CDoc& doc, CServerSettings& settings, int port);
void StoreModbusRtu(CDoc& doc, CServerSettings& settings, const CModbusRtuChoice& choice);
