// Copying every tag of a list and pasting the copies back into the same list, so that each name
// and field address clashes and is made unique; against reading the same block without
// settling it. The time per tag shows whether settling grows faster than the list.
#include "BenchProject.h"

#include "model/ByteStream.h"
#include "model/ClipboardRecords.h"
#include "model/ModbusSlaveTable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One driver, channel and device whose group holds n tags, the way a plant's list holds them.
struct OneList {
    CNodeList drivers;
    CGroup* group = nullptr;
    CModbusSlaveTable table;
    std::vector<const CTagItem*> tags;

    explicit OneList(std::size_t n)
    {
        auto driver = std::make_unique<CDriver>();
        driver->SetName("Line0");
        driver->PluginType = PLUGIN_NETWORK;
        driver->RegDefs.push_back(CRegDef{"Holding", false, true, 4, "HR"});
        driver->RegDefs.push_back(CRegDef{"Coil", true, true, 1, "CO"});
        CDriver& line = *driver;
        CChannel* channel = line.AddChannel(line.CreateChannel());
        CDevice* device = channel->AddDevice(std::make_unique<CDevice>());
        group = device->AddGroup(std::make_unique<CGroup>());
        drivers.AddChild(std::move(driver));
        std::size_t serial = 0;
        bench::AddTags(*group, line, n, serial);
        for (const auto& tag : group->GetTags())
            tags.push_back(tag.get());
    }
};

void SetFigure(benchmark::State& state, double goal)
{
    state.counters["elements"] = static_cast<double>(state.range(0));
    if (goal > 0)
        state.counters["goal"] = goal;
}

void TagPasteBack(benchmark::State& state)
{
    OneList list(static_cast<std::size_t>(state.range(0)));
    const CPasteContext context{list.table, &list.drivers, -1};
    for (auto _ : state) {
        const std::vector<std::uint8_t> block = SaveTagsBlock(list.tags);
        auto pasted = ReadTagsBlock(block, *list.group, context);
        if (!pasted)
            state.SkipWithError("the block was refused");
        benchmark::DoNotOptimize(pasted.m_value.data());
        state.PauseTiming();
        pasted.m_value.clear();  // the copies leave the slave table again
        state.ResumeTiming();
    }
    SetFigure(state, 10.0);
}

void TagPasteBackRef(benchmark::State& state)
{
    OneList list(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::vector<std::uint8_t> block = SaveTagsBlock(list.tags);
        CByteReader in(block);
        std::uint32_t count = 0;
        in.ReadU32(count);
        std::vector<std::unique_ptr<CTagItem>> read;
        for (std::uint32_t i = 0; i < count; ++i) {
            read.push_back(std::make_unique<CTagItem>());
            read.back()->SetParent(list.group);
            read.back()->ReadBinary(in);
        }
        benchmark::DoNotOptimize(read.data());
        state.PauseTiming();
        read.clear();
        state.ResumeTiming();
    }
    SetFigure(state, 0);
}

BENCHMARK(TagPasteBackRef)->Name("TagPasteBack.ref")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(TagPasteBack)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
