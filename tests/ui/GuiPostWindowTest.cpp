// The road from workers to the GUI thread through the application's event queue: a posted
// function runs there while its anchor lives and is dropped once the anchor is gone.
#include "WindowFixture.h"

#include "ui/GuiPost.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

class GuiPostWindowTest : public WindowFixture {
protected:
    void SetUp() override { StartWindows("velmora-guipost-test.ini"); }
    void TearDown() override { StopWindows(); }
};

// The default road is the application's event queue.
TEST_F(GuiPostWindowTest, TheApplicationQueueRunsPostsOnlyWhileTheAnchorLives)
{
    if (IsSkipped())
        return;
    int ran = 0;
    auto anchor = std::make_optional<CGuiAnchor>();
    std::jthread([poster = anchor->Poster(), &ran] { poster.Post([&ran] { ++ran; }); }).join();
    EXPECT_TRUE(PumpUntil([&] { return ran == 1; }));

    std::jthread([poster = anchor->Poster(), &ran] { poster.Post([&ran] { ran += 10; }); }).join();
    anchor.reset();
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(1, ran);
}

} // namespace
