// A text that is a hyperlink: underlined, blue, purple once visited, a hand pointer over it; a
// click opens the link with the desktop's default browser (a beep when that fails, and the
// link stays unvisited).
#pragma once

#include <wx/hyperlink.h>

#include <functional>
#include <string>

class CStaticLink : public wxHyperlinkCtrl {
public:
    // An empty link makes the text the link.
    CStaticLink(wxWindow* parent, wxWindowID id, const wxString& text, const wxString& link = wxString());

    // What opens the link (wxLaunchDefaultBrowser unless replaced); true when it was opened.
    void SetOpener(std::function<bool(const std::string& url)> opener) { m_opener = std::move(opener); }
    // The click: opens the link; marks the control visited on success, beeps otherwise.
    void OpenLink();

private:
    std::function<bool(const std::string&)> m_opener;
};

// Opens "http://HOST:PORT" with the desktop's default browser; false when it cannot.
bool OpenWebPage(const std::string& host, int port);
