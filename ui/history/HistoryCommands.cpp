/*
 * Answers the query-history command by showing one lazily created window; closing only hides it,
 * so its rows remain for the next request.
 */
#include "ui/history/HistoryCommands.h"

#include "ui/CommandIds.h"
#include "ui/history/HistoryDialogs.h"

CHistoryCommands::CHistoryCommands() = default;

CHistoryCommands::~CHistoryCommands()
{
    // The window goes with its parent frame; forget it here.
    m_query = nullptr;
}

bool CHistoryCommands::HandlesCommand(int id) const
{
    return id == ID_GATEWAY_QUERY_HISTORY;
}

bool CHistoryCommands::ExecuteCommand(int id)
{
    if (!HandlesCommand(id))
        return false;
    ShowQueryWindow();
    return true;
}

CDlgSQLHistoryQuery* CHistoryCommands::ShowQueryWindow()
{
    if (m_query == nullptr) {
        m_query = new CDlgSQLHistoryQuery(m_parent, m_client);
        // Destroy events from child windows travel up to this handler too, so the pointer is
        // dropped only when the window itself goes.
        m_query->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            if (event.GetWindow() == m_query)
                m_query = nullptr;
            event.Skip();
        });
        m_query->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_query->Hide(); });
    }
    m_query->Show();
    m_query->Raise();
    return m_query;
}
