// "Device Properties" and "Group Properties".
#pragma once

#include "ui/edit/DeviceDialogLogic.h"
#include "ui/edit/ObjectDialog.h"

class CDlgDevice : public CObjectDialog {
public:
    enum ControlId {
        ID_NAME = 1007, ID_STATION = 1008, ID_WORD_ADJACENT = 1002, ID_WORD_MAX = 1003,
        ID_BIT_ADJACENT = 1004, ID_BIT_MAX = 1005, ID_DELAY = 1009, ID_WORD_SWAP = 1049
    };

    // isNew: the device is a fresh record whose parent is its channel.
    CDlgDevice(wxWindow* parent, CDevice& device, bool isNew);

protected:
    bool Accept() override;

private:
    CDeviceDialogLogic m_logic;
    wxString m_name;
    wxString m_station;
};

class CDlgGroup : public CObjectDialog {
public:
    enum ControlId { ID_NAME = 1007 };

    // isNew: the group is a fresh record whose parent is its device.
    CDlgGroup(wxWindow* parent, CGroup& group, bool isNew);

protected:
    bool Accept() override;

private:
    CGroupDialogLogic m_logic;
    wxString m_name;
};
