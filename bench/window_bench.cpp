// One file through the real window, in a process of its own so that the
// peak memory belongs to that file alone. Rows (manual time, each step
// ending with the text area painted):
//   Open                LoadTextFile + paint, from an empty text area;
//                       counter peak_bytes: VmHWM right after the first Open
//   Save                SaveTextFile next to the input ("<file>.saved")
//   Paste               Ctrl+V of the file's text, put on the clipboard as
//                       another program would, into an empty text area
//   Cut                 Select All then Cut (Ctrl+A, Ctrl+X); undone untimed
//   Key/<place>         one typed letter at the start, middle or end
//   PageDown/<place>    one Page Down from there
//   Alignment           SetAlignment to the next alignment
//   Font                SetFont with the next of two sizes
// Choose rows with --benchmark_filter; the rows after Open work on the text
// Open leaves (Paste leaves the same text), so keep Open in the filter.

#include "bench/bench_input.h"
#include "bench/main_window.h"
#include "editor/text_file.h"
#include "engine/normalize_line_breaks.h"
#include "ui/memo.h"
#include "vcl/exceptions.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Room for any file the benchmarks generate; the product's capacity is lower.
constexpr std::size_t kCapacity = std::size_t{1} << 30;

MainWindow* window = nullptr;
std::size_t peakAfterFirstOpen = 0;
// A step that failed makes the exit code 1, so the smoke test sees it.
bool anyFailed = false;

void Fail(benchmark::State& state, const std::string& reason)
{
    anyFailed = true;
    state.SkipWithError(reason.c_str());
}

// Runs `step` once per iteration, timing it together with the paint after it.
template <class Step> void TimePainted(benchmark::State& state, Step step)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        window->Paint();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void Open(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        window->Memo().ClearText();  // opening the same text again would change nothing
        window->Paint();
        const auto start = std::chrono::steady_clock::now();
        try {
            LoadTextFile(window->Memo(), path);
        } catch (const Exception& e) {
            Fail(state, e.Message());
            return;
        }
        window->Paint();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (peakAfterFirstOpen == 0)
            peakAfterFirstOpen = PeakMemory();
    }
    state.counters["peak_bytes"] = static_cast<double>(peakAfterFirstOpen);
}

void Save(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        try {
            SaveTextFile(window->Memo(), path + ".saved");
        } catch (const Exception& e) {
            Fail(state, e.Message());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::remove((path + ".saved").c_str());
}

// The clipboard is filled once, untimed; each timed paste starts from an
// empty text area, so it measures taking in the whole text.
void Paste(benchmark::State& state, const std::string& path)
{
    const std::string bytes = ReadInput(path);
    window->PutOnClipboard(bytes);
    for (auto _ : state) {
        window->Memo().ClearText();
        window->Paint();
        const auto start = std::chrono::steady_clock::now();
        window->PressKey(Qt::Key_V, true);
        window->Paint();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // A paste that took less (or other) text would make a fast figure.
    if (!window->Memo().TextEquals(NormalizeLineBreaks(bytes)))
        Fail(state, "the pasted text is not the file's text");
}

void Cut(benchmark::State& state)
{
    const std::size_t size = window->Memo().GetTextLen();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window->PressKey(Qt::Key_A, true);
        window->PressKey(Qt::Key_X, true);
        window->Paint();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (window->Memo().GetTextLen() != 0)
            return Fail(state, "Select All and Cut left text behind");
        window->PressKey(Qt::Key_Z, true);
        window->Paint();
        if (window->Memo().GetTextLen() != size)
            return Fail(state, "Undo did not bring the cut text back");
    }
}

void Key(benchmark::State& state, TextPlace place)
{
    if (!window->PlaceCaret(place))
        return Fail(state, "the text area has no scroll bar to place the caret with");
    TimePainted(state, [] { window->PressKey(Qt::Key_X); });
}

// Each timed Page Down starts from the same place: Page Up (untimed) first,
// so that at the end there is a page to move.
void PageDown(benchmark::State& state, TextPlace place)
{
    if (!window->PlaceCaret(place))
        return Fail(state, "the text area has no scroll bar to place the caret with");
    for (auto _ : state) {
        window->PressKey(Qt::Key_PageUp);
        window->Paint();
        const auto start = std::chrono::steady_clock::now();
        window->PressKey(Qt::Key_PageDown);
        window->Paint();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void Alignment(benchmark::State& state)
{
    TimePainted(state, [] {
        TMemo& memo = window->Memo();
        memo.SetAlignment(memo.Alignment() == taCenter ? taLeftJustify : taCenter);
    });
}

void Font(benchmark::State& state)
{
    TimePainted(state, [] {
        TMemo& memo = window->Memo();
        TFont font = memo.Font();
        font.Height = font.Height == -11 ? -13 : -11;
        memo.SetFont(font);
    });
}

void Register(const std::string& path)
{
    const auto once = [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    };
    const auto adaptive = [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    once(benchmark::RegisterBenchmark("Open", Open, path));
    once(benchmark::RegisterBenchmark("Save", Save, path));
    once(benchmark::RegisterBenchmark("Paste", Paste, path));
    once(benchmark::RegisterBenchmark("Cut", Cut));
    for (const auto& [place, name] : {std::pair{TextPlace::Start, "start"}, {TextPlace::Middle, "middle"}, {TextPlace::End, "end"}}) {
        adaptive(benchmark::RegisterBenchmark((std::string("Key/") + name).c_str(), Key, place));
        adaptive(benchmark::RegisterBenchmark((std::string("PageDown/") + name).c_str(), PageDown, place));
    }
    adaptive(benchmark::RegisterBenchmark("Alignment", Alignment));
    adaptive(benchmark::RegisterBenchmark("Font", Font));
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s [--benchmark_...] FILE\n", argv[0]);
        return 2;
    }
    int qtArgc = 1;
    char name[] = "listok-bench";
    char* qtArgv[] = {name, nullptr};
    QApplication qt(qtArgc, qtArgv);
    MainWindow mainWindow(kCapacity);
    window = &mainWindow;
    Register(argv[1]);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window = nullptr;
    return anyFailed ? 1 : 0;
}
