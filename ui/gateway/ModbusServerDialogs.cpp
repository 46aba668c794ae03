/*
 * Edits the Modbus TCP port and the Modbus RTU parameters in two dialogs that work on their own
 * copies of the values. wxWidgets calls TransferDataFromWindow on OK; it takes the fields into the
 * members and asks the functions of ModbusServerLogic whether they are acceptable. A false result
 * keeps the dialog open. The caller reads the accepted values through the getters, as nothing here
 * writes to the project.
 */
#include "ui/gateway/ModbusServerDialogs.h"

#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/gateway/DialogLayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxChoice* AddChoice(wxWindow* parent, wxFlexGridSizer* grid, const char* label, wxWindowID id,
                    std::initializer_list<const char*> entries)
{
    wxArrayString items;
    for (const char* e : entries)
        items.Add(e);
    auto* choice = new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, items);
    AddLabelledRow(parent, grid, label, choice);
    return choice;
}

} // namespace

CDlgModbusTCP::CDlgModbusTCP(wxWindow* parent, int port, int stationId)
    : wxDialog(parent, wxID_ANY, Tr("Modbus TCP Server Setting")), m_port(port), m_stationId(stationId)
{
    auto* row = NewFieldGrid();
    m_portField = new wxTextCtrl(this, 1000, wxString::Format("%d", port));
    AddLabelledRow(this, row, "Port:", m_portField);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
}

void CDlgModbusTCP::SetPortText(const std::string& text)
{
    m_portField->ChangeValue(ToWx(text));
}

bool CDlgModbusTCP::TransferDataFromWindow()
{
    const std::optional<int> port = ModbusTcpPort(FromWx(m_portField->GetValue()));
    if (!port)
        return false;
    // m_port changes only after the check, so Port() keeps the opening value while the text is
    // refused.
    m_port = *port;
    return true;
}

CDlgModbusRTU::CDlgModbusRTU(wxWindow* parent, const CDoc& doc, const CModbusRtuChoice& choice)
    : wxDialog(parent, wxID_ANY, Tr("Modbus RTU Server Setting")), m_doc(doc), m_choice(choice)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, Tr("Parameter"));
    wxWindow* in = box->GetStaticBox();
    auto* grid = NewFieldGrid();
    // The settings hold list positions, not the shown texts, so the order of the entries is part
    // of the stored format. A BaudRate of 5 selects "9600" and a DataBits of 1 selects "8";
    // inserting an entry would shift the meaning of saved projects.
    m_port = AddChoice(in, grid, "Port:", 1000, {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"});
    m_baud = AddChoice(in, grid, "Baud Rate:", 1001,
                       {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "56000", "57600", "115200"});
    m_dataBits = AddChoice(in, grid, "DataBits:", 1004, {"7", "8"});
    m_stopBits = AddChoice(in, grid, "StopBits:", 1005, {"1", "1.5", "2"});
    m_parity = AddChoice(in, grid, "Parity:", 1002, {"None", "Odd", "Even"});
    // AddChoice adds its entries untranslated, so the parity words are replaced here in place;
    // their positions stay the same.
    for (int i = 0; i < 3; ++i)
        m_parity->SetString(static_cast<unsigned>(i), Tr(i == 0 ? "None" : i == 1 ? "Odd" : "Even"));
    m_station = AddChoice(in, grid, "Station ID:", 1021, {});
    // The list starts at 0, so the position equals the station id: position 17 is station 17.
    for (int id = 0; id <= 247; ++id)
        m_station->Append(wxString::Format("%d", id));
    box->Add(grid, 0, wxEXPAND | wxALL, 6);
    m_enable = new wxCheckBox(this, 9002, Tr("Modbus RTU Server Enable:"));
    m_enable->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyEnableState(); });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_enable, 0, wxALL, 10);
    sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    // Comes last because it touches all six combos and the enable box, which must exist by then.
    SetChoice(choice);
}

void CDlgModbusRTU::SetChoice(const CModbusRtuChoice& c)
{
    const auto select = [](wxChoice* choice, int index) {
        // A position outside the list selects nothing. Opened with a ComPort of 12, the nine-entry
        // port list shows no selection, and TakeFields later leaves the 12 as it is.
        choice->SetSelection(index >= 0 && index < static_cast<int>(choice->GetCount()) ? index : wxNOT_FOUND);
    };
    select(m_port, c.ComPort);
    select(m_baud, c.BaudRate);
    select(m_dataBits, c.DataBits);
    select(m_stopBits, c.StopBits);
    select(m_parity, c.Paritybits);
    select(m_station, c.DeviceID);
    // SetValue sends no checkbox event, so the combos are brought in line by the explicit call
    // that follows.
    m_enable->SetValue(c.EnablePort != 0);
    ApplyEnableState();
}

void CDlgModbusRTU::ApplyEnableState()
{
    const bool on = m_enable->GetValue();
    for (wxChoice* c : {m_port, m_baud, m_dataBits, m_stopBits, m_parity, m_station})
        c->Enable(on);
}

bool CDlgModbusRTU::CombosEnabled() const
{
    // Two combos can stand for all six, because ApplyEnableState switches them together.
    return m_port->IsEnabled() && m_station->IsEnabled();
}

void CDlgModbusRTU::TakeFields()
{
    // A combo without a selection keeps the value it was opened with.
    const auto take = [](wxChoice* choice, int& value) {
        if (choice->GetSelection() != wxNOT_FOUND)
            value = choice->GetSelection();
    };
    take(m_port, m_choice.ComPort);
    take(m_baud, m_choice.BaudRate);
    take(m_dataBits, m_choice.DataBits);
    take(m_stopBits, m_choice.StopBits);
    take(m_parity, m_choice.Paritybits);
    take(m_station, m_choice.DeviceID);
    // The combos above are read even while they are disabled, so the parameters of a switched-off
    // server are kept for the next time it is enabled.
    m_choice.EnablePort = m_enable->GetValue() ? 1 : 0;
}

bool CDlgModbusRTU::TransferDataFromWindow()
{
    // TakeFields overwrites m_choice before the check can run, so the old values are saved and put
    // back on a refusal. Choice() then still gives the opening values if the user cancels
    // afterwards.
    const CModbusRtuChoice before = m_choice;
    TakeFields();
    if (!ModbusRtuOk(m_doc, m_choice)) {
        m_choice = before;
        return false;
    }
    return true;
}
