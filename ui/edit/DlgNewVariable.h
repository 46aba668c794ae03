// "New Internal Tag": one internal tag's name, data type, Modbus register and description, also
// for editing an internal tag or a device's status tag (its name then fixed).
#pragma once

#include "ui/edit/InternalTagLogic.h"
#include "ui/edit/ObjectDialog.h"

class wxChoice;

class CDlgNewVariable : public CObjectDialog {
public:
    enum ControlId { ID_NAME = 1060, ID_DATA_TYPE = 1032, ID_MODBUS_TYPE = 1010, ID_MODBUS_ADDRESS = 1056, ID_DESCRIPTION = 1023 };

    // isNew: the tag is a fresh record whose parent is the document's internal-tag device.
    CDlgNewVariable(wxWindow* parent, CDoc& doc, CTagItem& tag, bool isNew);

protected:
    bool Accept() override;

private:
    CNewVariableLogic m_logic;
    wxString m_name;
    wxString m_description;
    wxChoice* m_dataType = nullptr;
};
