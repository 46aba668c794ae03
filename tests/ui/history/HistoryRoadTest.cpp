// The history road against the gateway stand-in on loopback: browse the history tags, read the
// points, export them, delete them.
#include "ui/history/HistorySoapClient.h"

#include "model/workbook/Workbook.h"
#include "runtime/RunningRuntime.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const std::string kPlant = std::string(VELMORA_TESTS_DIR) + "/runtime/fixtures/Plant.vmp";

// Collects what the load callback delivers, in delivery order. The query runs from 0 to
// 0xFFFFFFFF, the whole range of an unsigned 32-bit time, so the time limits shut out no recorded
// point.
std::vector<CHistoryPoint> ReadPoints(IHistoryClient& client, const std::string& name)
{
    std::vector<CHistoryPoint> points;
    LoadHistoryPoints(client, CHistoryQuery{name, 0, 0xFFFFFFFFu, 1000, false}, {},
                      [&](CHistoryPoint p) { points.push_back(std::move(p)); });
    return points;
}

} // namespace

TEST(HistoryRoad, BrowseReadExportAndDeleteAgainstTheStandIn)
{
    CRunningRuntime runtime(kPlant);
    // The endpoint is asked for through a callable that refers to the runtime, so the runtime has
    // to be declared first and outlive the client.
    CSoapHistoryClient client([&] { return runtime.Endpoint(); });

    std::vector<CHistoryTag> tags;
    LoadBrowseList(client, {}, [&](CHistoryTag t) { tags.push_back(std::move(t)); });
    ASSERT_EQ(tags.size(), 2u);
    std::string speed;
    for (const CHistoryTag& t : tags)
        if (t.name.ends_with(".Speed"))
            speed = t.name;
    ASSERT_FALSE(speed.empty());

    // The stand-in records once a second: wait (bounded) for points to appear.
    std::vector<CHistoryPoint> points;
    // At most 200 tries with 50 ms between them, so about 10 seconds of waiting plus the time of
    // the calls. The loop ends as soon as two points are there.
    for (int i = 0; i < 200 && points.size() < 2; ++i) {
        points = ReadPoints(client, speed);
        if (points.size() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points[0].quality, "OPC_QUALITY_GOOD");
    EXPECT_EQ(points[0].itemName, speed);
    EXPECT_EQ(points[0].timestamp.size(), 19u);  // "YYYY-MM-DD HH:MM:SS"

    CHistoryPointRows rows(speed);
    for (const CHistoryPoint& p : points)
        rows.Add(p);
    std::vector<std::vector<std::string>> cells;
    // The ID column counts from 1, so the first point becomes row "1" while its index is 0.
    for (std::size_t i = 0; i < rows.Shown().size(); ++i)
        cells.push_back({std::to_string(i + 1), rows.Shown()[i].timestamp, rows.Shown()[i].value, rows.Shown()[i].quality});
    const auto path = std::filesystem::temp_directory_path() / ("history-road-" + std::to_string(::getpid()) + ".xls");
    ASSERT_TRUE(ExportHistoryWorkbook(path.string(), {"ID", "Timestamp", "Value", "Quality"}, cells));
    CWorkbookReader reader;
    ASSERT_TRUE(reader.Open(path.string()));
    // The workbook holds one row more than the cells, because the headings take row 0. Cell (0, 1,
    // 1) is therefore sheet 0, first data row, timestamp column, the same text as cells[0][1].
    EXPECT_EQ(reader.RowCount(0), static_cast<int>(cells.size()) + 1);
    EXPECT_EQ(reader.Cell(0, 1, 1).Text(), cells[0][1]);
    std::filesystem::remove(path);

    // Created after the browsing and waiting, so that the first entry it holds is the message of
    // the delete below.
    RecordingSink sink;
    DeleteHistory(client, speed, true, 0, 0);
    ASSERT_FALSE(sink.Entries().empty());
    EXPECT_EQ(sink.Entries()[0].second, "Succeed to clear history data of '" + speed + "'!");
    EXPECT_LT(ReadPoints(client, speed).size(), points.size());

    // A range delete of the whole time line removes what was recorded since.
    DeleteHistory(client, speed, false, 0, 0xFFFFFFF0u);
    EXPECT_EQ(sink.Entries().back().second, "Succeed to delete history data of '" + speed + "'!");
}

TEST(HistoryRoad, AGatewayThatDoesNotAnswerIsNamedInTheLog)
{
    RecordingSink sink;
    CGatewayEndpoint nowhere;
    nowhere.m_mode = GatewayMode::Remote;
    nowhere.m_strRemoteAddress = "127.0.0.1:1";
    // Bounds the connection attempt to half a second, so an address that never answers cannot hold
    // up the test.
    nowhere.m_nConnectTimeoutMs = 500;
    CSoapHistoryClient client([&] { return nowhere; });
    std::vector<CHistoryTag> tags;
    LoadBrowseList(client, {}, [&](CHistoryTag t) { tags.push_back(std::move(t)); });
    EXPECT_TRUE(tags.empty());
    // One failed call gives exactly one error, and the tag callback is never run.
    ASSERT_EQ(sink.Errors().size(), 1u);
    EXPECT_EQ(sink.Errors()[0], "Failed to call 'http://127.0.0.1:1/soap/GetBrowseList' WEB Service!");
}
