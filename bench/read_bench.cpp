// The ways to get a whole file's bytes into memory, the floor that Open is
// measured against. Rows per input file (manual time: allocating and reading
// are timed, freeing is not, as an Open frees the old text elsewhere):
//   read/4k-pages/<file>     a new string of the file's size, then read: the
//                            fresh memory is touched a 4 KiB page at a time
//   read/huge-pages/<file>   a fresh anonymous mapping advised for huge
//                            pages, read into without being filled first:
//                            the floor
//   read/chunks/<file>       a new 16 KiB buffer per chunk, read into one by
//                            one, as a store could adopt them
//   read/reused/<file>       one buffer allocated and touched before the
//                            clock starts: what reading costs without fresh
//                            memory at all, which no Open of a new file has
//   read/file-buffer/<file>  what Open does: NewFileBuffer, ReadableFile

#include "bench/bench_input.h"
#include "vcl/file_access.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunk = 16 * 1024;

class File {
public:
    explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (fd_ < 0) {
            std::fprintf(stderr, "cannot open %s\n", path.c_str());
            std::exit(2);
        }
        size_ = static_cast<std::size_t>(::lseek(fd_, 0, SEEK_END));
    }
    ~File() { ::close(fd_); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    std::size_t Size() const { return size_; }
    // Fills [buffer, buffer + count) from `offset`; false when the file gives less.
    bool Read(char* buffer, std::size_t count, std::size_t offset) const
    {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset + done));
            if (got <= 0)
                return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int fd_;
    std::size_t size_ = 0;
};

// Runs `step` once per iteration; only what it returns as its time counts.
template <class Step> void Timed(benchmark::State& state, const File& file, Step step)
{
    for (auto _ : state) {
        const double seconds = step();
        if (seconds < 0) {
            state.SkipWithError("the file gave fewer bytes than its size");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.Size()));
}

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void FourKilobytePages(benchmark::State& state, const std::string* path)
{
    const File file(*path);
    Timed(state, file, [&] {
        const auto start = Clock::now();
        std::string buffer(file.Size(), '\0');
        const bool read = file.Read(buffer.data(), buffer.size(), 0);
        return read ? Since(start) : -1.0;
    });
}

void HugePages(benchmark::State& state, const std::string* path)
{
    const File file(*path);
    const std::size_t size = std::max<std::size_t>(file.Size(), 1);
    Timed(state, file, [&] {
        const auto start = Clock::now();
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return -1.0;
        ::madvise(memory, size, MADV_HUGEPAGE);
        const bool read = file.Read(static_cast<char*>(memory), file.Size(), 0);
        const double seconds = Since(start);
        ::munmap(memory, size);
        return read ? seconds : -1.0;
    });
}

void Chunks(benchmark::State& state, const std::string* path)
{
    const File file(*path);
    Timed(state, file, [&] {
        const auto start = Clock::now();
        std::vector<std::unique_ptr<char[]>> chunks;
        chunks.reserve(file.Size() / kChunk + 1);
        for (std::size_t offset = 0; offset < file.Size(); offset += kChunk) {
            const std::size_t count = std::min(kChunk, file.Size() - offset);
            if (!file.Read(chunks.emplace_back(new char[count]).get(), count, offset))
                return -1.0;
        }
        return Since(start);
    });
}

void Reused(benchmark::State& state, const std::string* path)
{
    const File file(*path);
    std::string buffer(file.Size(), '\0');
    Timed(state, file, [&] {
        const auto start = Clock::now();
        const bool read = file.Read(buffer.data(), buffer.size(), 0);
        return read ? Since(start) : -1.0;
    });
}

void FileBuffer(benchmark::State& state, const std::string* path)
{
    const File file(*path);
    Timed(state, file, [&] {
        const auto start = Clock::now();
        ReadableFile readable(*path);
        std::string buffer = NewFileBuffer(static_cast<std::size_t>(readable.Size()));
        buffer.resize(static_cast<std::size_t>(readable.Size()));
        readable.ReadAt(buffer.data(), buffer.size(), 0);
        return Since(start);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<std::unique_ptr<std::string>> paths;  // the benchmarks keep pointers to them
    for (const std::string& path : InputPaths(argc, argv)) {
        const std::string* name = paths.emplace_back(std::make_unique<std::string>(path)).get();
        const std::string label = InputLabel(path);
        using Row = void (*)(benchmark::State&, const std::string*);
        const std::pair<const char*, Row> rows[] = {{"4k-pages", FourKilobytePages},
                                                    {"huge-pages", HugePages},
                                                    {"chunks", Chunks},
                                                    {"reused", Reused},
                                                    {"file-buffer", FileBuffer}};
        for (const auto& [row, function] : rows)
            benchmark::RegisterBenchmark(("read/" + std::string(row) + "/" + label).c_str(), function, name)
                ->UseManualTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
