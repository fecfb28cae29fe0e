// The save store on a record the size of the task record: text writing,
// parsing, a whole enciphered save and load (the save syncs to disk), and
// what a turn's end costs the game thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "data/SaveSlot.h"
#include "frame/RecordText.h"
#include "frame/SaveStore.h"
#include "frame/SaveWriter.h"
#include "testkit/GameWorld.h"

namespace {

Value taskSizedRecord() {
    Value rec = Value::table();
    for (const char* letter : {"TaskA", "TaskB", "TaskC"}) {
        rec.set(letter, Value::table({{"describe", "TaskDescribe7"}, {"num", 150}, {"rewadType", "Diamons"},
                                      {"value", 2}, {"fruitType", 3}, {"curNum", 41}, {"getRewardFlag", false}}));
    }
    Value logins = Value::table();
    for (int day = 1; day <= 8; ++day) logins.set(day, Value::table({{"rewadType", "Beans"}, {"value", 250 * day}}));
    rec.set("LoginTask", logins);
    rec.set("curDay", 1767225600);
    rec.set("note", "line one\nline \"two\"\\ and a \r");
    return rec;
}

void BM_WriteRecordText(benchmark::State& state) {
    Value rec = taskSizedRecord();
    for (auto _ : state) benchmark::DoNotOptimize(writeRecordText(rec));
}
BENCHMARK(BM_WriteRecordText);

void BM_ReadRecordText(benchmark::State& state) {
    std::string text = writeRecordText(taskSizedRecord());
    for (auto _ : state) benchmark::DoNotOptimize(readRecordText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadRecordText);

void BM_SaveAndLoadFile(benchmark::State& state) {
    GameWorld world("bench-save");
    Value rec = taskSizedRecord();
    for (auto _ : state) {
        GF_saveTableToFile(rec, "TaskInfo", "TaskInfo");
        benchmark::DoNotOptimize(GF_getTableFromFile("TaskInfo", "TaskInfo"));
    }
}
BENCHMARK(BM_SaveAndLoadFile)->Unit(benchmark::kMicrosecond);

// The game thread's part of a turn's end: the two stores a move changes
// (task and player records) held through the turn, then written, at once or
// queued for the writer thread. Turns end seconds apart, so the writer has
// finished the last turn's files before each one (not timed).
void BM_TurnEndSave(benchmark::State& state) {
    const bool background = state.range(0) != 0;
    GameWorld world("bench-turn-save");
    SaveWriter::setBackground(background);
    Value tasks = taskSizedRecord();
    Value player = Value::table({{"playerBeans", 1200}, {"playerGems", 35}, {"lifeNum", 5}, {"lifeTime", 1767225600}});
    long long turn = 0;
    for (auto _ : state) {
        SaveSlot::holdWrites();
        tasks.set("curDay", ++turn);
        SaveSlot::write("TaskInfo", "TaskInfo", tasks);
        player.set("playerBeans", turn);
        SaveSlot::write("pNormalLayer", "pNormalLayer", player);
        SaveSlot::writeHeld();
        state.PauseTiming();
        SaveWriter::flush();
        state.ResumeTiming();
    }
    SaveWriter::setBackground(false);
}
BENCHMARK(BM_TurnEndSave)->ArgName("background")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The loss window under a queue of writes: `queued` actions back to back,
// each changing two of the five stores, then one more; the time from that
// last action's return until its writes are on disk, which is what a kill in
// between loses. What waits for the writer thread is written as one batch, so
// however long the burst the window stays within the batch being written and
// the next.
void BM_LossWindowAfterQueuedActions(benchmark::State& state) {
    const int queued = static_cast<int>(state.range(0));
    GameWorld world("bench-loss-window");
    SaveWriter::setBackground(true);
    const char* stores[] = {"pNormalLayer", "StageInfo", "ItemsData", "TaskInfo", "TeachData"};
    Value record = taskSizedRecord();
    long long n = 0;
    auto action = [&](const char* a, const char* b) {
        SaveSlot::holdWrites();
        record.set("curDay", ++n);
        SaveSlot::write(a, a, record);
        SaveSlot::write(b, b, record);
        SaveSlot::writeHeld();
    };
    for (auto _ : state) {
        for (int i = 0; i < queued; ++i) action(stores[i % 5], stores[(i + 2) % 5]);
        action("pNormalLayer", "TaskInfo");
        const auto returned = std::chrono::steady_clock::now();
        SaveWriter::flush();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - returned).count());
    }
    SaveWriter::setBackground(false);
}
BENCHMARK(BM_LossWindowAfterQueuedActions)
    ->ArgName("queued")
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
