#include "ui/Translate.h"

#include "ui/gateway/LanguageCatalog.h"

#include <wx/menu.h>

wxString Tr(const char* english)
{
    return TranslateText(wxString::FromUTF8(english));
}

namespace {

// The label's text before a tab translated, the accelerator after it kept.
wxString TranslateLabel(const wxString& label)
{
    const int tab = label.Find('\t');
    if (tab == wxNOT_FOUND)
        return TranslateText(label);
    return TranslateText(label.Left(static_cast<size_t>(tab))) + label.Mid(static_cast<size_t>(tab));
}

void TranslateMenu(wxMenu* menu)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        item->SetItemLabel(TranslateLabel(item->GetItemLabel()));
        if (wxMenu* sub = item->GetSubMenu())
            TranslateMenu(sub);
    }
}

} // namespace

void TranslateMenuBar(wxMenuBar* bar)
{
    if (bar == nullptr)
        return;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        bar->SetMenuLabel(i, TranslateLabel(bar->GetMenuLabel(i)));
        TranslateMenu(bar->GetMenu(i));
    }
}
