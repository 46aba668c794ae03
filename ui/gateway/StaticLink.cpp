/*
 * Implements a hyperlink control whose click goes through a replaceable opener, and a helper that
 * opens a host and port as an http page in the default browser.
 */
#include "ui/gateway/StaticLink.h"

#include "ui/WxText.h"

#include <wx/utils.h>

CStaticLink::CStaticLink(wxWindow* parent, wxWindowID id, const wxString& text, const wxString& link)
    : wxHyperlinkCtrl(parent, id, text, link.empty() ? text : link, wxDefaultPosition, wxDefaultSize,
                      wxHL_DEFAULT_STYLE),
      m_opener([](const std::string& url) { return wxLaunchDefaultBrowser(ToWx(url)); })
{
    SetNormalColour(wxColour(0, 0, 255));
    SetVisitedColour(wxColour(128, 0, 128));
    SetHoverColour(wxColour(0, 0, 255));
    // The handler does not call Skip(), so the control's own browser launch does not run for the
    // same click.
    Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent&) { OpenLink(); });
}

void CStaticLink::OpenLink()
{
    if (m_opener && m_opener(FromWx(GetURL()))) {
        SetVisited(true);
        Refresh();
    } else {
        wxBell();
    }
}

bool OpenWebPage(const std::string& host, int port)
{
    return wxLaunchDefaultBrowser(ToWx("http://" + host + ":" + std::to_string(port)));
}
