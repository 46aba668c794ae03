// Gateway / Query History...: opens the history query window (one for the program's run; asking
// again brings it to the front). Its dialogs call the gateway at the monitoring endpoint.
#pragma once

#include "ui/CommandTarget.h"
#include "ui/history/HistorySoapClient.h"

class CDlgSQLHistoryQuery;
class wxWindow;

class CHistoryCommands : public ICommandTarget {
public:
    CHistoryCommands();
    ~CHistoryCommands() override;

    void SetParentWindow(wxWindow* parent) { m_parent = parent; }
    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;

    // Shows the query window, creating it the first time.
    CDlgSQLHistoryQuery* ShowQueryWindow();

private:
    wxWindow* m_parent = nullptr;
    CSoapHistoryClient m_client;
    CDlgSQLHistoryQuery* m_query = nullptr;
};
