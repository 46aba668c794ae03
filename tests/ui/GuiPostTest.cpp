// The road from workers to the GUI thread: a posted function runs on the GUI thread while its
// anchor lives and is dropped once the anchor is gone, whichever thread posted it. The test plays
// the GUI thread itself (GuiPostWindowTest.cpp takes the application's event queue).
#include "ui/GuiPost.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Plays the GUI thread: posted functions wait here until the test runs them.
struct CPostedQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> posted;

    GuiDispatch Dispatch()
    {
        return [this](std::function<void()> fn) {
            std::lock_guard lock(mutex);
            posted.push_back(std::move(fn));
        };
    }
    std::size_t RunAll()
    {
        std::deque<std::function<void()>> now;
        {
            std::lock_guard lock(mutex);
            now.swap(posted);
        }
        for (auto& fn : now)
            fn();
        return now.size();
    }
};

TEST(GuiPost, PostedFunctionsRunWhileTheAnchorLivesAndAreDroppedAfter)
{
    CPostedQueue gui;
    std::vector<int> ran;
    auto anchor = std::make_optional<CGuiAnchor>();
    anchor->SetDispatch(gui.Dispatch());
    const CGuiPoster poster = anchor->Poster();

    poster.Post([&] { ran.push_back(1); });
    EXPECT_TRUE(ran.empty());  // nothing runs before the GUI thread takes it
    EXPECT_EQ(1u, gui.RunAll());
    EXPECT_EQ(std::vector<int>{1}, ran);

    poster.Post([&] { ran.push_back(2); });  // queued while the anchor lives ...
    anchor.reset();                          // ... and its owner goes before it runs
    gui.RunAll();
    poster.Post([&] { ran.push_back(3); });  // posted after the owner is gone
    EXPECT_EQ(0u, gui.RunAll());
    EXPECT_EQ(std::vector<int>{1}, ran);

    CGuiPoster unbound;
    unbound.Post([&] { ran.push_back(4); });
    EXPECT_EQ(0u, gui.RunAll());
    EXPECT_EQ(std::vector<int>{1}, ran);
}

TEST(GuiPost, PostsFromWorkersRunOnTheGuiThreadInTheirOrder)
{
    CPostedQueue gui;
    CGuiAnchor anchor;
    anchor.SetDispatch(gui.Dispatch());
    std::vector<std::pair<int, std::thread::id>> ran;
    {
        std::jthread worker([poster = anchor.Poster(), &ran] {
            for (int i = 0; i < 100; ++i)
                poster.Post([&ran, i] { ran.emplace_back(i, std::this_thread::get_id()); });
        });
    }
    gui.RunAll();
    ASSERT_EQ(100u, ran.size());
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(i, ran[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(std::this_thread::get_id(), ran[static_cast<std::size_t>(i)].second);
    }
}

} // namespace
