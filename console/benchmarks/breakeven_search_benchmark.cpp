// The fast search against the one-by-one count, and the report's text throughput.
#include <cstdio>
#include <fstream>

#include <benchmark/benchmark.h>

#include "breakeven_search.h"
#include "steal_outcome.h"

namespace {

// Bet 0, reraise 1: no count ever wins, so the one-by-one count tries every count.
template<void (*search)(double, double, double, std::ostream &)>
void tryEveryCount(benchmark::State &state)
{
    std::ofstream nowhere("/dev/null");
    const double maxAttempts = static_cast<double>(state.range(0));
    for (auto _ : state) {
        search(maxAttempts, 0.0, 1.0, nowhere);
    }
    state.counters["attempts"] = maxAttempts;
}

void fastSearch(benchmark::State &state)
{
    tryEveryCount<searchBreakeven>(state);
}
void countOneByOne(benchmark::State &state)
{
    tryEveryCount<searchBreakevenByCounting>(state);
}

BENCHMARK(fastSearch)->RangeMultiplier(10)->Range(1000, 1'000'000'000);
BENCHMARK(countOneByOne)
    ->RangeMultiplier(10)
    ->Range(1000, 1'000'000'000)
    ->Unit(benchmark::kMillisecond);

// Both amounts 0: every count is a breakeven, 10^6 blocks.
constexpr int reportBlocks = 1'000'000;

void reportThroughWriter(benchmark::State &state)
{
    std::ofstream nowhere("/dev/null");
    for (auto _ : state) {
        searchBreakeven(reportBlocks, 0.0, 0.0, nowhere);
    }
    state.SetItemsProcessed(state.iterations() * reportBlocks);
}

// The same text through printf's %g, for comparison.
void reportThroughPrintf(benchmark::State &state)
{
    std::FILE *nowhere = std::fopen("/dev/null", "w");
    const double maxAttempts = reportBlocks;
    for (auto _ : state) {
        for (std::uint64_t attempt = 0; attempt < reportBlocks; ++attempt) {
            const StealOutcome o = outcomeAt(attempt, maxAttempts, 0.0, 0.0);
            std::fprintf(nowhere,
                "\nBreakeven after %llu of %g attempts\n+EV: %g\n-EV: %g\n"
                "Necessary fold equity: %g%%\n",
                static_cast<unsigned long long>(attempt), maxAttempts, o.plusEv, o.minusEv,
                necessaryFoldEquity(attempt, maxAttempts));
        }
    }
    std::fclose(nowhere);
    state.SetItemsProcessed(state.iterations() * reportBlocks);
}

BENCHMARK(reportThroughWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(reportThroughPrintf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
