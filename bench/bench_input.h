#pragma once
// What the throughput benchmarks share: the input files named on the command
// line (bench/run generates them), and memcpy of the same bytes, the
// baseline every throughput figure is compared with.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The whole file; ends the process when it cannot be read.
inline std::string ReadInput(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    if (!(file && bytes << file.rdbuf())) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(2);
    }
    return std::move(bytes).str();
}

// The file names left after benchmark::Initialize has taken its own flags;
// ends the process with a usage line when there are none or a flag is unknown.
inline std::vector<std::string> InputPaths(int argc, char** argv)
{
    std::vector<std::string> paths(argv + 1, argv + argc);
    for (const std::string& path : paths)
        if (path.starts_with("-"))
            paths.clear();
    if (paths.empty()) {
        std::fprintf(stderr, "usage: %s [--benchmark_...] FILE...\n", argv[0]);
        std::exit(2);
    }
    return paths;
}

// The name a file's rows carry: its base name without the extension.
inline std::string InputLabel(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    return name.substr(0, name.find_last_of('.'));
}

inline void Memcpy(benchmark::State& state, const std::string* bytes)
{
    std::vector<char> target(bytes->size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes->data(), bytes->size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes->size()));
}
