// "Serial Port Communication Configuration": a serial channel's name, COM port, line settings
// and response time-out.
#pragma once

#include "ui/edit/ChannelDialogLogic.h"
#include "ui/edit/ObjectDialog.h"

class CDlgSerialPort : public CObjectDialog {
public:
    enum ControlId {
        ID_NAME = 6003, ID_PORT = 1000, ID_BAUD = 1001, ID_PARITY = 1002, ID_FLOW = 1003,
        ID_DATA_BITS = 1004, ID_STOP_BITS = 1005, ID_TIMEOUT = 1012
    };

    // isNew: the channel is a fresh record whose parent is its driver.
    CDlgSerialPort(wxWindow* parent, CDoc& doc, CSerialPortChannel& channel, bool isNew);

protected:
    bool Accept() override;

private:
    CSerialChannelLogic m_logic;
    wxString m_name;
};
