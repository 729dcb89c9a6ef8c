// Throughput of NormalizeLineBreaks, which every Open runs over the whole
// file, next to memcpy of the same bytes. Three rows per input file:
// "memcpy/<file>", "new-string/<file>" (a plain copy into a new string) and
// "normalize/<file>". The result is a new string, so its
// allocation (and the page faults of touching it) is part of the cost, as it
// is when a file is opened.

#include "bench/bench_input.h"
#include "engine/normalize_line_breaks.h"

#include <deque>

namespace {

void Normalize(benchmark::State& state, const std::string* bytes)
{
    for (auto _ : state) {
        const std::string normalized = NormalizeLineBreaks(*bytes);
        benchmark::DoNotOptimize(normalized.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes->size()));
}

// What any function that returns the bytes as a new string pays at least:
// the allocation, the page faults of touching it, and the copy.
void CopyToNewString(benchmark::State& state, const std::string* bytes)
{
    for (auto _ : state) {
        const std::string copy(*bytes);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes->size()));
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::deque<std::string> inputs;  // a deque: the benchmarks keep pointers into it
    for (const std::string& path : InputPaths(argc, argv)) {
        const std::string* bytes = &inputs.emplace_back(ReadInput(path));
        const std::string label = InputLabel(path);
        benchmark::RegisterBenchmark(("memcpy/" + label).c_str(), Memcpy, bytes);
        benchmark::RegisterBenchmark(("new-string/" + label).c_str(), CopyToNewString, bytes);
        benchmark::RegisterBenchmark(("normalize/" + label).c_str(), Normalize, bytes);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
