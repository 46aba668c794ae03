/*
 * Edits one internal or status tag through m_logic. Register type and address are bound to the
 * logic directly; name and description are wxString copies, and the data type is a plain choice
 * read by hand. Accept() gathers these three before the logic decides.
 */
#include "ui/edit/DlgNewVariable.h"

#include "model/DataTypes.h"
#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/edit/TagDialogLogic.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CDlgNewVariable::CDlgNewVariable(wxWindow* parent, CDoc& doc, CTagItem& tag, bool isNew)
    : CObjectDialog(parent, Tr("New Internal Tag")), m_logic(doc, tag, isNew), m_name(ToWx(m_logic.name)),
      m_description(ToWx(m_logic.description))
{
    auto* grid = MakeGrid();
    wxTextCtrl* name = AddText(this, grid, ID_NAME, "Tag Name:", &m_name);
    name->Enable(!m_logic.IsStatusTag());
    if (!m_logic.IsStatusTag())
        name->SetMaxLength(32);
    wxArrayString dataTypes;
    for (const CTagDataTypeEntry& entry : kTagDataTypeEntries)
        dataTypes.Add(Tr(entry.text));
    grid->Add(new wxStaticText(this, wxID_ANY, Tr("DataType:")), 0, wxALIGN_CENTER_VERTICAL);
    m_dataType = new wxChoice(this, ID_DATA_TYPE, wxDefaultPosition, wxDefaultSize, dataTypes);
    // The choice holds rows of kTagDataTypeEntries, not type codes, so the code is turned into its
    // row here and back into a code in Accept().
    m_dataType->SetSelection(TagDataTypeEntryOf(m_logic.dataType));
    grid->Add(m_dataType, 1, wxEXPAND);
    grid->AddSpacer(0);
    wxArrayString areas;
    for (int area = 0; area < 4; ++area)
        areas.Add(ToWx(ModbusAreaText(area)));
    AddChoice(this, grid, ID_MODBUS_TYPE, "Modbus Register Type:", areas, &m_logic.modbusType);
    AddNumber(this, grid, ID_MODBUS_ADDRESS, "Modbus Register Address:", &m_logic.modbusAddress, kVariableAddressRange);
    AddText(this, grid, ID_DESCRIPTION, "Description:", &m_description);
    FinishLayout(grid);
}

bool CDlgNewVariable::Accept()
{
    m_logic.name = FromWx(m_name);
    m_logic.description = FromWx(m_description);
    // With nothing selected GetSelection() is -1; the test then keeps the logic's data type
    // instead of reading outside the table.
    if (const int entry = m_dataType->GetSelection(); entry >= 0 && entry < static_cast<int>(std::size(kTagDataTypeEntries)))
        m_logic.dataType = kTagDataTypeEntries[entry].code;
    return m_logic.Accept();
}
