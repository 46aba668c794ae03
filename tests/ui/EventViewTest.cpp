// The event log pane under a display (Xvfb in the test run): its selection and Copy.
#include "WindowFixture.h"

#include "model/EventLog.h"
#include "ui/EventView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>

namespace {

class EventViewTest : public WindowFixture {
protected:
    void SetUp() override
    {
        StartWindows("velmora-event-view-test.ini");
        if (IsSkipped())
            return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "events");
        m_view = new CEventView(m_frame);
        m_frame->Show();
    }
    void TearDown() override
    {
        if (m_frame != nullptr)
            m_frame->Destroy();
        PumpUntil([] { return wxTopLevelWindows.IsEmpty(); });
        StopWindows();
    }

    void Post(int first, int count)
    {
        for (int i = first; i < first + count; ++i)
            m_view->AddEvent(EVENT_INFO, "entry " + std::to_string(i));
        m_view->MovePendingEntries();
    }
    void Select(long row) { m_view->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED); }
    std::vector<std::string> SelectedTexts() const
    {
        std::vector<std::string> texts;
        for (long row = m_view->FirstSelected(); row >= 0;
             row = m_view->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            texts.push_back(m_view->Model().CopyText(static_cast<std::size_t>(row)));
        return texts;
    }
    std::string ClipboardText()
    {
        wxClipboardLocker locker;
        wxTextDataObject data;
        if (!locker || !wxTheClipboard->GetData(data))
            return {};
        return data.GetText().utf8_string();
    }

    wxFrame* m_frame = nullptr;
    CEventView* m_view = nullptr;
};

} // namespace

TEST_F(EventViewTest, SelectionStaysOnItsEntriesWhenTheFullLogDropsTheOldest)
{
    if (IsSkipped())
        return;
    Post(0, 1024);
    Select(5);
    Select(700);
    Post(1024, 3);  // three oldest rows leave the top
    ASSERT_EQ(m_view->GetItemCount(), 1024);
    EXPECT_EQ(SelectedTexts(), (std::vector<std::string>{"entry 5", "entry 700"}));

    // Copy puts the selected entry on the clipboard, not the one that slid under its old row.
    m_view->CopySelection();
    EXPECT_EQ(ClipboardText(), "entry 5");

    // An entry that leaves the log takes its selection with it.
    Post(1027, 3);  // entries 3 to 5 leave
    EXPECT_EQ(SelectedTexts(), (std::vector<std::string>{"entry 700"}));
    Post(2000, 1024);  // a burst that replaces every row
    EXPECT_TRUE(SelectedTexts().empty());
    EXPECT_FALSE(m_view->HasSelection());
}
