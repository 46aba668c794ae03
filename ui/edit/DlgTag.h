// "Tag Properties" with its property sheet "Tag Process Settings" (the "Conversion" page).
#pragma once

#include "ui/edit/ObjectDialog.h"
#include "ui/edit/TagDialogLogic.h"

#include <wx/panel.h>
#include <wx/propdlg.h>

class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxButton;

// The page "Conversion": the raw and engineering ranges, exchanged with `values`.
class CTagScalingPage : public wxPanel {
public:
    enum ControlId { ID_ENG_MIN = 1066, ID_RAW_MIN = 1067, ID_ENG_MAX = 1068, ID_RAW_MAX = 1069 };

    // `values` must outlive the page.
    CTagScalingPage(wxWindow* parent, CTagScaling& values);
};

// The sheet "Tag Process Settings" with the conversion page; its OK refuses an empty range and
// keeps the sheet open.
class CTagScalingSheet : public wxPropertySheetDialog {
public:
    CTagScalingSheet(wxWindow* parent, const CTagScaling& values);
    // The confirmed values (meaningful after wxID_OK).
    const CTagScaling& Values() const { return m_logic.values; }
    // The sheet's OK: validators, then the span check; true when the sheet ends with wxID_OK.
    bool PressOk();

private:
    CScalingPageLogic m_logic;
};

class CDlgTag : public CObjectDialog {
public:
    enum ControlId {
        ID_NAME = 1020, ID_ADDRESS = 1021, ID_REGISTER_TYPE = 1022, ID_DESCRIPTION = 1023,
        ID_SETTING = 1030, ID_DATA_TYPE = 1032, ID_BIT = 1033, ID_SUMMARY = 1034, ID_MASK = 1000,
        ID_BIT_LABEL = 1001, ID_SCALING = 1009, ID_MODBUS_TYPE = 1010, ID_MODBUS_ADDRESS = 1056
    };

    // isNew: the tag is a fresh record whose parent is its device or group. The tag is linked
    // in the table on OK.
    CDlgTag(wxWindow* parent, CModbusSlaveTable& table, CTagItem& tag, bool isNew);

    CTagDialogLogic& Logic() { return m_logic; }
    // Applies the rules' state to the controls (after a rule changed a field).
    void ShowRuleState();

protected:
    bool Accept() override;

private:
    void OnDataType();
    void OnSetting();

    CTagDialogLogic m_logic;
    wxString m_name;
    wxString m_address;
    wxString m_description;
    wxChoice* m_dataType = nullptr;
    wxChoice* m_bit = nullptr;
    wxStaticText* m_bitLabel = nullptr;
    wxCheckBox* m_mask = nullptr;
    wxCheckBox* m_scaling = nullptr;
    wxButton* m_setting = nullptr;
    wxStaticText* m_summary = nullptr;
};
