/*
 * Implements the tag dialog and the sheet for its raw and engineering ranges. Data type, mask, bit
 * and scaling affect one another, so their handlers pass the user's change to m_logic, and
 * ShowRuleState() then redraws the dependent controls from the state the logic returns. The
 * remaining fields are bound to the logic or, for texts, to wxString copies that Accept() moves
 * over. The sheet works on the values of its own logic object, and OnSetting() hands them to the
 * tag's logic only after OK.
 */
#include "ui/edit/DlgTag.h"

#include "model/DataTypes.h"
#include "model/Driver.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "ui/Translate.h"
#include "ui/WxText.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

// --- the conversion page and its sheet -------------------------------------------------------------

CTagScalingPage::CTagScalingPage(wxWindow* parent, CTagScaling& values) : wxPanel(parent)
{
    // The number fields sit inside static boxes and not directly on the page; this flag lets
    // validation and data transfer descend to them.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // Adds one titled box with a minimum and a maximum field. Each validator gets the address of a
    // double in `values`, so a transfer writes straight into the caller's structure, which is why
    // that must outlive the page.
    auto addBox = [&](const char* title, int minId, double* min, int maxId, double* max) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, Tr(title));
        auto* grid = new wxFlexGridSizer(2, 5, 8);
        wxWindow* parentBox = box->GetStaticBox();
        grid->Add(new wxStaticText(parentBox, wxID_ANY, Tr("Min:")), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(parentBox, minId, wxEmptyString, wxDefaultPosition, wxSize(120, -1), 0,
                                 CDecimalValidator(min)));
        grid->Add(new wxStaticText(parentBox, wxID_ANY, Tr("MAX:")), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(parentBox, maxId, wxEmptyString, wxDefaultPosition, wxSize(120, -1), 0,
                                 CDecimalValidator(max)));
        box->Add(grid, 0, wxALL, 5);
        sizer->Add(box, 1, wxEXPAND | wxALL, 5);
    };
    addBox("Raw Data", ID_RAW_MIN, &values.MinRawRange, ID_RAW_MAX, &values.MaxRawRange);
    addBox("Engineer Data", ID_ENG_MIN, &values.MinEngRange, ID_ENG_MAX, &values.MaxEngRange);
    SetSizer(sizer);
}

CTagScalingSheet::CTagScalingSheet(wxWindow* parent, const CTagScaling& values) : m_logic(values)
{
    // The base class is default-constructed, so the window exists only after Create(). Buttons and
    // book control depend on it, and LayoutDialog() comes last because it sizes the sheet around
    // the pages already added.
    Create(parent, wxID_ANY, ToWx(LoadResString(IDS_TAG_PROCESS_SETTINGS)));
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    CreateButtons(wxOK | wxCANCEL);
    GetBookCtrl()->AddPage(new CTagScalingPage(GetBookCtrl(), m_logic.values), Tr("Conversion"));
    LayoutDialog();
    // The handler does not skip the event, so the dialog's standard OK handling does not run and a
    // refusal in PressOk() leaves the sheet open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOk(); }, wxID_OK);
}

bool CTagScalingSheet::PressOk()
{
    // The order matters: Accept() checks the ranges in m_logic.values, which hold the typed
    // numbers only after the transfer. The first failing step stops the rest.
    if (!Validate() || !TransferDataFromWindow() || !m_logic.Accept())
        return false;
    EndDialogWith(*this, wxID_OK);
    return true;
}

// --- the tag dialog ------------------------------------------------------------------------------

CDlgTag::CDlgTag(wxWindow* parent, CModbusSlaveTable& table, CTagItem& tag, bool isNew)
    : CObjectDialog(parent, Tr("Tag Properties")), m_logic(table, tag, isNew), m_name(ToWx(m_logic.name)),
      m_address(ToWx(m_logic.address)), m_description(ToWx(m_logic.description))
{
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* top = MakeGrid();
    AddText(this, top, ID_NAME, "Name:", &m_name)->SetMaxLength(32);
    content->Add(top, 0, wxEXPAND | wxBOTTOM, 8);

    auto* collection = new wxStaticBoxSizer(wxVERTICAL, this, Tr("Collection"));
    wxWindow* cbox = collection->GetStaticBox();
    auto* cgrid = MakeGrid();
    wxArrayString registers;
    // Filled in the order of m_logic.RegisterTypes(), since the choice is bound to registerIndex,
    // a position in that list.
    for (const CRegDef& type : m_logic.RegisterTypes())
        registers.Add(ToWx(type.RegName));
    AddChoice(cbox, cgrid, ID_REGISTER_TYPE, "Register Type:", registers, &m_logic.registerIndex);
    AddText(cbox, cgrid, ID_ADDRESS, "Address:", &m_address);
    wxArrayString dataTypes;
    for (const CTagDataTypeEntry& entry : kTagDataTypeEntries)
        dataTypes.Add(Tr(entry.text));
    cgrid->Add(new wxStaticText(cbox, wxID_ANY, Tr("Data Type:")), 0, wxALIGN_CENTER_VERTICAL);
    m_dataType = new wxChoice(cbox, ID_DATA_TYPE, wxDefaultPosition, wxDefaultSize, dataTypes);
    cgrid->Add(m_dataType, 1, wxEXPAND);
    cgrid->AddSpacer(0);
    // This check box, the bit choice and the scaling check box have no validators. Their handlers
    // below feed the logic, and ShowRuleState() sets what they show.
    m_mask = new wxCheckBox(cbox, ID_MASK, Tr("Mask Value"));
    cgrid->Add(m_mask, 0, wxALIGN_CENTER_VERTICAL);
    auto* bitRow = new wxBoxSizer(wxHORIZONTAL);
    m_bitLabel = new wxStaticText(cbox, ID_BIT_LABEL, Tr("Bit:"));
    m_bit = new wxChoice(cbox, ID_BIT);
    bitRow->Add(m_bitLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    bitRow->Add(m_bit, 1);
    cgrid->Add(bitRow, 1, wxEXPAND);
    cgrid->AddSpacer(0);
    collection->Add(cgrid, 0, wxEXPAND | wxALL, 5);
    content->Add(collection, 0, wxEXPAND | wxBOTTOM, 8);

    auto* transfer = new wxStaticBoxSizer(wxVERTICAL, this, Tr("Transfer(Modbus Server)"));
    wxWindow* tbox = transfer->GetStaticBox();
    auto* tgrid = MakeGrid();
    wxArrayString areas;
    for (int area = 0; area < 4; ++area)
        areas.Add(ToWx(ModbusAreaText(area)));
    AddChoice(tbox, tgrid, ID_MODBUS_TYPE, "Modbus Register Type:", areas, &m_logic.modbusType);
    AddNumber(tbox, tgrid, ID_MODBUS_ADDRESS, "Modbus Register Address:", &m_logic.modbusAddress,
              kTagModbusAddressRange);
    transfer->Add(tgrid, 0, wxEXPAND | wxALL, 5);
    content->Add(transfer, 0, wxEXPAND | wxBOTTOM, 8);

    auto* scale = new wxStaticBoxSizer(wxVERTICAL, this, Tr("Scale"));
    wxWindow* sbox = scale->GetStaticBox();
    auto* srow = new wxBoxSizer(wxHORIZONTAL);
    m_scaling = new wxCheckBox(sbox, ID_SCALING, Tr("Enable"));
    m_setting = new wxButton(sbox, ID_SETTING, Tr("Setting..."));
    srow->Add(m_scaling, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    srow->Add(m_setting, 0);
    scale->Add(srow, 0, wxALL, 5);
    // Starts empty with a fixed size; ShowRuleState() supplies the text.
    m_summary = new wxStaticText(sbox, ID_SUMMARY, wxEmptyString, wxDefaultPosition, wxSize(360, 36));
    scale->Add(m_summary, 0, wxEXPAND | wxALL, 5);
    content->Add(scale, 0, wxEXPAND | wxBOTTOM, 8);

    auto* bottom = MakeGrid();
    AddText(this, bottom, ID_DESCRIPTION, "Description:", &m_description);
    content->Add(bottom, 0, wxEXPAND);

    m_dataType->SetSelection(TagDataTypeEntryOf(m_logic.dataType));
    m_dataType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnDataType(); });
    m_mask->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_logic.SetMask(m_mask->GetValue());
        ShowRuleState();
    });
    m_scaling->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_logic.SetScaling(m_scaling->GetValue());
        ShowRuleState();
    });
    // A missing selection is reported as -1 and is stored as bit 0.
    m_bit->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_logic.bitIndex = std::max(0, m_bit->GetSelection()); });
    m_setting->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetting(); });
    // Must come after all the controls are created, because it uses their member pointers, which
    // are null until then.
    ShowRuleState();
    FinishLayout(content);
}

// Brings the controls in line with one snapshot of the logic's state. Setting a check box or a
// selection from code raises no event in wxWidgets, so the handlers that call this method are not
// triggered again.
void CDlgTag::ShowRuleState()
{
    const CTagControlState state = m_logic.ControlState();
    m_mask->Show(state.maskShown);
    m_bitLabel->Show(state.maskShown);
    m_bit->Show(state.maskShown);
    // The list is rebuilt only when its length is wrong. Going from 8 bits to 16, for example,
    // clears the eight entries and appends 0 to 15.
    if (static_cast<int>(m_bit->GetCount()) != state.bitCount) {
        m_bit->Clear();
        for (int bit = 0; bit < state.bitCount; ++bit)
            m_bit->Append(wxString::Format("%d", bit));
    }
    // Clearing the list also drops its selection, so it is set again after a rebuild.
    // m_logic.bitIndex has to be below bitCount here; with no bits there is nothing to select.
    if (state.bitCount > 0)
        m_bit->SetSelection(m_logic.bitIndex);
    m_mask->SetValue(state.maskChecked);
    m_bitLabel->Enable(state.bitEnabled);
    m_bit->Enable(state.bitEnabled);
    m_scaling->SetValue(state.scalingChecked);
    m_scaling->Enable(state.scalingCheckEnabled);
    m_setting->Enable(state.settingEnabled);
    m_summary->SetLabel(ToWx(state.summary));
    // Showing or hiding the mask row changes the space the sizers have to share out.
    Layout();
}

// Passes the row of kTagDataTypeEntries, not the type code. The state must be applied afterwards,
// because the type can change the mask, bit and scaling controls.
void CDlgTag::OnDataType()
{
    m_logic.SelectDataType(m_dataType->GetSelection());
    ShowRuleState();
}

// Opens the sheet on the current conversion. Any result but wxID_OK returns before
// ConfirmConversion(), so the tag's logic keeps its ranges; after OK the new state and summary are
// shown.
void CDlgTag::OnSetting()
{
    CTagScalingSheet sheet(this, m_logic.conversion);
    if (sheet.ShowModal() != wxID_OK)
        return;
    m_logic.ConfirmConversion(sheet.Values());
    ShowRuleState();
}

// Only the three texts are copied here; the other fields reached m_logic through their bindings or
// handlers. The tag itself is left to the logic's Accept().
bool CDlgTag::Accept()
{
    m_logic.name = FromWx(m_name);
    m_logic.address = FromWx(m_address);
    m_logic.description = FromWx(m_description);
    return m_logic.Accept();
}
