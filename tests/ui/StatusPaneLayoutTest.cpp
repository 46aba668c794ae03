#include "ui/StatusPaneLayout.h"

#include <gtest/gtest.h>

TEST(StatusPaneLayout, TheLastPaneGivesWayWhenThePromptsWouldNotFit)
{
    const std::vector<int> fitted{100, 125, 377};  // 602 in all
    struct Case {
        int bar;
        std::vector<int> expected;
    } cases[] = {
        {1200, {-1, 100, 125, 377}},  // room for everything: all fitted
        {662, {-1, 100, 125, 377}},   // exactly the minimum left for pane 0
        {640, {-1, 100, 125, 355}},   // 22 short: pane 3 gives them up
        {200, {-1, 100, 125, 0}},     // never below nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusPaneWidths(c.bar, 60, fitted), c.expected) << c.bar;
    EXPECT_EQ(StatusPaneWidths(100, 60, {}), std::vector<int>{-1});
}
