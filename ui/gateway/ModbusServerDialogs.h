// "Modbus TCP Server Setting" and "Modbus RTU Server Setting": the project's Modbus server
// settings, bound to ui/gateway/ModbusServerLogic.h.
#pragma once

#include "ui/gateway/ModbusServerLogic.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

class CDlgModbusTCP : public wxDialog {
public:
    // The station id passes through unchanged (it is the RTU dialog's to edit).
    CDlgModbusTCP(wxWindow* parent, int port, int stationId);
    int Port() const { return m_port; }
    int StationId() const { return m_stationId; }
    void SetPortText(const std::string& text);
    // OK: the port must lie in 1..65535 (a message box otherwise, the dialog stays open).
    bool TransferDataFromWindow() override;

private:
    int m_port;
    int m_stationId;
    wxTextCtrl* m_portField = nullptr;
};

class CDlgModbusRTU : public wxDialog {
public:
    // The document must outlive the dialog (its serial channels are checked on OK).
    CDlgModbusRTU(wxWindow* parent, const CDoc& doc, const CModbusRtuChoice& choice);
    const CModbusRtuChoice& Choice() const { return m_choice; }
    void SetChoice(const CModbusRtuChoice& choice);
    // The six combos follow the enable box.
    void ApplyEnableState();
    bool CombosEnabled() const;
    // OK: refused while the enabled server's COM port is a serial channel's (message 61205).
    bool TransferDataFromWindow() override;

private:
    void TakeFields();
    const CDoc& m_doc;
    CModbusRtuChoice m_choice;
    wxChoice *m_port, *m_baud, *m_dataBits, *m_stopBits, *m_parity, *m_station;
    wxCheckBox* m_enable;
};
