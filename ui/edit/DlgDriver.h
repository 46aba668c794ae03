// "Driver Properties": a new driver's type, name and scan rate, or an existing driver's name
// and scan rate (its type shown but fixed).
#pragma once

#include "ui/edit/DriverDialogLogic.h"
#include "ui/edit/ObjectDialog.h"

class CDlgDriver : public CObjectDialog {
public:
    enum ControlId { ID_TYPE = 1134, ID_NAME = 6003, ID_SCAN_RATE = 1000 };

    // isNew: the driver is a fresh record, not yet in the document.
    CDlgDriver(wxWindow* parent, CDoc& doc, CDriver& driver, bool isNew);

    CDriverDialogLogic& Logic() { return m_logic; }

protected:
    bool Accept() override;

private:
    CDriverDialogLogic m_logic;
    wxString m_name;
};
