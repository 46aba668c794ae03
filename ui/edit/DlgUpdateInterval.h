// "View Update Interval": the tag list's repaint interval in milliseconds, 250 to 10000. The
// value shown is clamped into that range; the toolkit's validator refuses others with its range
// message and keeps the dialog open.
#pragma once

#include <wx/dialog.h>

class CDlgUpdateInterval : public wxDialog {
public:
    CDlgUpdateInterval(wxWindow* parent, int interval);
    // The interval entered; meaningful after OK.
    int Interval() const { return m_interval; }

private:
    int m_interval;
};
