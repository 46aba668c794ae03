// The project's Modbus server settings and the local runtime's port choice: application-wide
// values that travel in the project file.
#pragma once

struct CServerSettings {
    int Port = 502;         // Modbus TCP server port
    int DeviceID = 1;       // Modbus server station id
    int EnablePort = 0;     // Modbus RTU server enabled
    int ComPort = 0;        // Modbus RTU server COM index (0 = COM1)
    int BaudRate = 5;       // Modbus RTU baud-rate list index
    int DataBits = 1;       // Modbus RTU data-bits list index
    int StopBits = 0;       // Modbus RTU stop-bits list index
    int Paritybits = 0;     // Modbus RTU parity list index
    int WhichPort = 2;      // local runtime web port: 1 port 81, 2 port 8080, else 80
};

// The one set of settings of the running program (GUI thread only). Never fails.
CServerSettings& ServerSettings();
