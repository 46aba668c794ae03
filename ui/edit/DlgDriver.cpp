/*
 * Builds the driver dialog around a logic object that receives the driver types listed from the
 * protocol directory at construction. The type choice and the scan rate are bound to m_logic
 * directly, while the name is edited in m_name and copied over in Accept(), which returns the
 * logic's verdict.
 */
#include "ui/edit/DlgDriver.h"

#include "ui/Translate.h"
#include "ui/WxText.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <climits>

CDlgDriver::CDlgDriver(wxWindow* parent, CDoc& doc, CDriver& driver, bool isNew)
    : CObjectDialog(parent, Tr("Driver Properties")),
      m_logic(doc, driver, isNew, ListDriverTypes(ProtocolDirectory())), m_name(ToWx(m_logic.name))
{
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* list = new wxStaticBoxSizer(wxVERTICAL, this, Tr("Driver List"));
    wxArrayString types;
    // Must keep the order of m_logic.Types(), because the choice works on m_logic.typeIndex, a row
    // number and not a type name.
    for (const std::string& type : m_logic.Types())
        types.Add(ToWx(type));
    auto* typeGrid = MakeGrid();
    wxChoice* type = AddChoice(list->GetStaticBox(), typeGrid, ID_TYPE, "", types, &m_logic.typeIndex);
    type->Enable(m_logic.IsNew());
    list->Add(typeGrid, 0, wxEXPAND | wxALL, 5);
    content->Add(list, 0, wxEXPAND | wxBOTTOM, 8);

    auto* grid = MakeGrid();
    AddText(this, grid, ID_NAME, "Name:", &m_name)->SetMaxLength(32);
    AddNumber(this, grid, ID_SCAN_RATE, "Scan Rate:", &m_logic.pollingTime, {0, INT_MAX}, "ms");
    content->Add(grid, 0, wxEXPAND);
    FinishLayout(content);
}

bool CDlgDriver::Accept()
{
    m_logic.name = FromWx(m_name);
    return m_logic.Accept();
}
