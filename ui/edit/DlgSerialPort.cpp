/*
 * Offers a serial channel's port, line settings and time-out, mostly as choices bound to index
 * members of m_logic. The dialog therefore deals in row numbers, and the order in which the rows
 * are added is part of the contract with the logic. Only the name needs copying back in Accept().
 */
#include "ui/edit/DlgSerialPort.h"

#include "ui/Translate.h"
#include "ui/WxText.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

// Translates each text and keeps the given order, so a text's position in the braces is the index
// its choice yields.
wxArrayString Entries(std::initializer_list<const char*> texts)
{
    wxArrayString entries;
    for (const char* text : texts)
        entries.Add(Tr(text));
    return entries;
}

} // namespace

CDlgSerialPort::CDlgSerialPort(wxWindow* parent, CDoc& doc, CSerialPortChannel& channel, bool isNew)
    : CObjectDialog(parent, Tr("Serial Port Communication Configuration")), m_logic(doc, channel, isNew),
      m_name(ToWx(m_logic.name))
{
    auto* content = new wxBoxSizer(wxVERTICAL);
    AddNameBox(content, "Channel Name", ID_NAME, &m_name);

    wxArrayString ports;
    // Rows count from 0 but ports from 1: row 0 is COM1, and COM3 is row 2.
    for (int i = 1; i <= kSerialPortCount; ++i)
        ports.Add(wxString::Format("COM%d", i));
    wxArrayString bauds;
    for (int rate : kBaudRates)
        bauds.Add(wxString::Format("%d", rate));
    auto* grid = MakeGrid();
    AddChoice(this, grid, ID_PORT, "Port:", ports, &m_logic.portIndex);
    AddChoice(this, grid, ID_BAUD, "Baud Rate:", bauds, &m_logic.baudIndex);
    // The index is not the setting itself: 8 data bits is index 1, as are RTS/CTS, 2 stop bits and
    // odd parity below.
    AddChoice(this, grid, ID_DATA_BITS, "Data Bits:", Entries({"7", "8"}), &m_logic.dataBitsIndex);
    AddChoice(this, grid, ID_FLOW, "Flow Control:", Entries({"None", "RTS/CTS"}), &m_logic.flowIndex);
    AddChoice(this, grid, ID_STOP_BITS, "Stop Bits:", Entries({"1", "2"}), &m_logic.stopBitsIndex);
    AddChoice(this, grid, ID_PARITY, "Parity:", Entries({"None", "Odd", "Even"}), &m_logic.parityIndex);
    AddNumber(this, grid, ID_TIMEOUT, "Response Timeout:", &m_logic.timeOut, kSerialTimeOutRange, "ms");
    content->Add(grid, 0, wxEXPAND);
    FinishLayout(content);
}

bool CDlgSerialPort::Accept()
{
    m_logic.name = FromWx(m_name);
    return m_logic.Accept();
}
