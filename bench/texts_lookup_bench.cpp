// Text lookup: one keyed read, plus the formatting step when arguments are passed.
#include <benchmark/benchmark.h>

#include "texts/Localizable.h"

namespace {

// Times the text table's selection and three kinds of lookup against it. Each lookup benchmark
// selects English before its loop, so its figure depends neither on the selection's cost nor on
// the language an earlier benchmark left selected.
void BM_TextsSelectTable(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Localizable::select(kLanguageRussian));
}
BENCHMARK(BM_TextsSelectTable)->Unit(benchmark::kMicrosecond);

void BM_TextsLookupStoredText(benchmark::State& state)
{
    Localizable::select(kLanguageEnglish);
    for (auto _ : state)
        benchmark::DoNotOptimize(Localizable::valueFor("TeachStage_138_1"));
}
BENCHMARK(BM_TextsLookupStoredText);

void BM_TextsLookupMissingKey(benchmark::State& state)
{
    Localizable::select(kLanguageEnglish);
    for (auto _ : state)
        benchmark::DoNotOptimize(Localizable::valueFor("100"));
}
BENCHMARK(BM_TextsLookupMissingKey);

void BM_TextsLookupWithArguments(benchmark::State& state)
{
    Localizable::select(kLanguageEnglish);
    // The key is itself a format, and the arguments follow its specifiers in order: a string, then
    // two integers.
    for (auto _ : state)
        benchmark::DoNotOptimize(Localizable::valueFor("%s %d/%d", "Level", 12, 160));
}
BENCHMARK(BM_TextsLookupWithArguments);

}  // namespace
