// The two small dialogs of the tag list as built: Write Value names its tag, the update interval
// shows a stored value clamped into its range and takes the values of the range.
#include "ui/WindowFixture.h"

#include "model/TagItem.h"
#include "ui/edit/DlgUpdateInterval.h"
#include "ui/edit/DlgWriteValue.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

class TagListDialogsWindowTest : public WindowFixture {
protected:
    void SetUp() override { StartWindows("velmora-taglist-dialogs-test.ini"); }
    void TearDown() override { StopWindows(); }
};

template <class T>
T* FindChild(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

} // namespace

TEST_F(TagListDialogsWindowTest, UpdateIntervalIsClampedAndWriteValueNamesItsTag)
{
    if (!m_started)
        return;
    for (const auto& [stored, shown] : {std::pair{100, "250"}, std::pair{20000, "10000"}, std::pair{750, "750"}}) {
        CDlgUpdateInterval dialog(nullptr, stored);
        ASSERT_TRUE(dialog.TransferDataToWindow());
        auto* edit = FindChild<wxTextCtrl>(&dialog);
        ASSERT_NE(nullptr, edit);
        EXPECT_EQ(shown, edit->GetValue().utf8_string()) << stored;
        // The range's ends are taken.
        for (const char* typed : {"250", "10000"}) {
            edit->ChangeValue(typed);
            ASSERT_TRUE(dialog.Validate()) << typed;
            ASSERT_TRUE(dialog.TransferDataFromWindow()) << typed;
            EXPECT_EQ(std::atoi(typed), dialog.Interval());
        }
    }

    CTagItem tag;
    tag.ItemID = "Pump";
    CDlgWriteValue write(nullptr, tag);
    auto* label = FindChild<wxStaticText>(&write);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("Pump", label->GetLabel().utf8_string());
    EXPECT_NE(nullptr, FindChild<wxTextCtrl>(&write));
}
