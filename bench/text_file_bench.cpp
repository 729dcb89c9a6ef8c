// Line-break normalisation next to memcpy of the same bytes, and Open and
// Save of 1, 10 and 100 MB files through the real text area (offscreen),
// with the peak memory after each.

#include "editor/text_file.h"
#include "ui/memo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Typical text: lines of 40 to 100 characters, CR LF breaks, some LF-only
// lines so that there is work for the normalisation.
std::string TypicalText(std::size_t bytes, const char* lineBreak = "\r\n")
{
    // Ten words, matching the `% 10` below that picks one of them.
    static const std::string words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "0123", "text"};
    std::string text;
    text.reserve(bytes + 128);
    // A fixed seed makes every call with the same arguments return the same text, so rows and runs
    // compare.
    unsigned seed = 7;
    while (text.size() < bytes) {
        // The length comes from the seed the previous line left behind, giving 40 to 99
        // characters; the first line uses seed 7, so it is 47.
        const std::size_t lineLength = 40 + seed % 60;
        const std::size_t start = text.size();
        // A line grows by whole words plus a space, so it usually runs a few characters past
        // `lineLength`.
        while (text.size() - start < lineLength) {
            // A linear congruential step on `unsigned`, whose overflow wraps around by the
            // language's rules.
            seed = seed * 1103515245 + 12345;
            text += words[(seed >> 16) % 10];
            text += ' ';
        }
        text += lineBreak;
    }
    // The cut lands at exactly `bytes`, possibly inside a word or between a CR and its LF.
    text.resize(bytes);
    return text;
}

// Reads VmHWM, the process's peak resident memory in KiB since it started, so later rows also
// carry the peaks of earlier ones; returns 0 when the line is absent.
long PeakMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key)
        if (key == "VmHWM:" && status >> value)
            return value;
    return 0;
}

// The destination is allocated and touched before the clock starts, so only the copy is timed,
// unlike the normalisation, which returns a new string each time.
void BM_Memcpy(benchmark::State& state)
{
    const std::string text = TypicalText(static_cast<std::size_t>(state.range(0)));
    std::string copy(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_NormalizeLineBreaks(benchmark::State& state)
{
    // `range(1)` picks LF-only text instead of CR LF; both rows use 16 MiB (16 << 20).
    const std::string text = TypicalText(static_cast<std::size_t>(state.range(0)), state.range(1) ? "\n" : "\r\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(NormalizeLineBreaks(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.SetLabel(state.range(1) ? "LF breaks" : "CR LF breaks");
}

// A shown text area as in the window, with room for the largest file.
struct TextArea {
    // The capacity is 1 GiB (1 << 30), above the 100 MB row; processing events lets the show take
    // effect before anything is timed.
    TextArea()
    {
        window.resize(688, 426);
        memo.SetCapacity(std::size_t{1} << 30);
        memo.Handle()->setParent(&window);
        memo.Handle()->setGeometry(0, 0, 688, 426);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
    TMemo memo{nullptr};
};

void BM_Open(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("file.txt").toStdString();
    // `range(0)` is in MB: `<< 20` turns 10 into 10,485,760 bytes. The file is written once,
    // before the timed loop.
    std::ofstream(path, std::ios::binary) << TypicalText(static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        // A new text area per iteration, so each Open starts from an empty one; building it is
        // timed too.
        TextArea area;
        LoadTextFile(area.memo, path);
        // A synchronous repaint, so the time includes drawing the opened text.
        area.memo.Handle()->repaint();
    }
    state.counters["peak_MiB"] = static_cast<double>(PeakMemoryKiB()) / 1024;
}

void BM_Save(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("file.txt").toStdString();
    TextArea area;
    const std::string text = TypicalText(static_cast<std::size_t>(state.range(0)) << 20);
    // The text is set once; every iteration saves the same text over the same path.
    area.memo.SetTextBuf(text.c_str());
    for (auto _ : state)
        SaveTextFile(area.memo, path);
    state.counters["peak_MiB"] = static_cast<double>(PeakMemoryKiB()) / 1024;
}

} // namespace

BENCHMARK(BM_Memcpy)->Arg(16 << 20);
BENCHMARK(BM_NormalizeLineBreaks)->Args({16 << 20, 0})->Args({16 << 20, 1});
BENCHMARK(BM_Open)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Save)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt gets its own argument list, so the benchmark flags in `argv` never reach it; these locals
    // outlive `application`, as Qt requires.
    int qtArgc = 1;
    char name[] = "listok-bench";
    char* qtArgv[] = {name, nullptr};
    QApplication application(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
