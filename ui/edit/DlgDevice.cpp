/*
 * Lays out the device and group dialogs and leaves the decisions to a logic object built from the
 * record. The number fields and the check box are bound straight to members of m_logic, while
 * texts go through wxString copies because the logic holds std::string. Accept() carries those
 * copies back and then lets the logic judge and store them.
 */
#include "ui/edit/DlgDevice.h"

#include "ui/Translate.h"
#include "ui/WxText.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <climits>

// m_logic must stay declared before m_name and m_station: members are initialised in declaration
// order, and both texts are read from the filled logic.
CDlgDevice::CDlgDevice(wxWindow* parent, CDevice& device, bool isNew)
    : CObjectDialog(parent, Tr("Device Properties")), m_logic(device, isNew), m_name(ToWx(m_logic.name)),
      m_station(ToWx(m_logic.stationId))
{
    // The four spans may take any int, negative values included; only the poll delay below has a
    // narrower range.
    constexpr CIntRange any{INT_MIN, INT_MAX};
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* grid = MakeGrid();
    AddText(this, grid, ID_NAME, "Name:", &m_name)->SetMaxLength(32);
    AddText(this, grid, ID_STATION, "Device ID:", &m_station);
    content->Add(grid, 0, wxEXPAND | wxBOTTOM, 8);

    auto* bulk = new wxStaticBoxSizer(wxVERTICAL, this, Tr("Bulk Transfer"));
    auto* spans = MakeGrid();
    wxWindow* box = bulk->GetStaticBox();
    AddNumber(box, spans, ID_WORD_ADJACENT, "Analaog Adjacent Span:", &m_logic.wordAdjacentSpan, any);
    AddNumber(box, spans, ID_WORD_MAX, "Analaog Max Span:", &m_logic.wordMaxSpan, any);
    AddNumber(box, spans, ID_BIT_ADJACENT, "Binary Adjacent Span:", &m_logic.bitAdjacentSpan, any);
    AddNumber(box, spans, ID_BIT_MAX, "Binary Max Span:", &m_logic.bitMaxSpan, any);
    bulk->Add(spans, 0, wxEXPAND | wxALL, 5);
    content->Add(bulk, 0, wxEXPAND | wxBOTTOM, 8);

    auto* swap = new wxCheckBox(this, ID_WORD_SWAP, Tr("Word Inverse "), wxDefaultPosition, wxDefaultSize, 0,
                                wxGenericValidator(&m_logic.wordSwap));
    swap->Show(m_logic.WordSwapOffered());
    content->Add(swap, 0, wxBOTTOM, 8);
    auto* delay = MakeGrid();
    AddNumber(this, delay, ID_DELAY, "Delay Between Polls:", &m_logic.delay, kPollDelayRange, "ms");
    content->Add(delay, 0, wxEXPAND);
    FinishLayout(content);
}

// Expects m_name and m_station to hold the typed text already. Without the two copies the logic
// would test and store the texts it started with.
bool CDlgDevice::Accept()
{
    m_logic.name = FromWx(m_name);
    m_logic.stationId = FromWx(m_station);
    return m_logic.Accept();
}

CDlgGroup::CDlgGroup(wxWindow* parent, CGroup& group, bool isNew)
    : CObjectDialog(parent, Tr("Group Properties")), m_logic(group, isNew), m_name(ToWx(m_logic.name))
{
    auto* grid = MakeGrid();
    AddText(this, grid, ID_NAME, "Name:", &m_name)->SetMaxLength(32);
    FinishLayout(grid);
}

bool CDlgGroup::Accept()
{
    m_logic.name = FromWx(m_name);
    return m_logic.Accept();
}
