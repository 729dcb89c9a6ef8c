// The text engine's chunk store on a large document of typical text (UTF-8,
// Latin and Cyrillic words, lines of 0 to 100 characters, CR LF), generated
// here: 100 MiB unless a size in MiB is given. Rows:
// - "adopt": taking the read buffer as the whole text (the buffer is copied
//   beforehand, outside the timing); counts the chunks and how much the
//   resident memory grew (the chunk table: the bytes are not copied).
// - "edit/<where>": one byte inserted and erased again at the start, the
//   middle or the end: two edits, each with its chunk copy and the repair of
//   the running sums behind it.
// - "paragraph-start-at": ParagraphStartAt at random paragraph numbers.
// - "utf16-offset-end/first/<page>": the first Utf16Offset(Size()) after
//   Adopt, which counts the whole text's UTF-16 units (decoding it in UTF-8).
// - "utf16-offset-end/again", "utf16-offset-middle/again": the same once the
//   counts are known; "utf16-offset-end/after-edit-at-start" after an edit
//   that invalidates the running sums of every chunk.

#include "engine/text_store.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

std::string TypicalText(std::size_t size)
{
    static const char* const words[] = {
        "the", "text", "of", "a", "letter", "editor", "window", "line", "and", "with",
        "\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82", "\xD0\xB8", "\xD0\xBE\xD0\xBA\xD0\xBD\xD0\xBE",
        "\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0", "\xD0\xBF\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBA\xD0\xB0",
    };
    std::mt19937 random(7);
    std::string text;
    text.reserve(size + 128);
    while (text.size() < size) {
        const std::size_t lineLength = random() % 101;
        const std::size_t lineEnd = text.size() + lineLength;
        while (text.size() < lineEnd) {
            text += words[random() % std::size(words)];
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

// The process's resident memory in KiB, from the kernel's count.
double ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::strtod(line.c_str() + 6, nullptr);
    return 0;
}

std::size_t ChunkCount(const TextStore& store)
{
    std::size_t count = 0;
    for (std::size_t edge = 0; edge < store.Size(); edge = store.ChunkEdgeAfter(edge))
        ++count;
    return count;
}

void Adopt(benchmark::State& state, const std::string* text)
{
    TextStore store(Utf8CodePage());
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store = TextStore(Utf8CodePage());  // releasing the last text is no part of it
        std::string bytes = *text;
        const double before = ResidentKiB();
        state.ResumeTiming();
        store.Adopt(std::move(bytes));
        benchmark::DoNotOptimize(store.LineBreakCount());
        state.PauseTiming();
        growth = ResidentKiB() - before;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
    state.counters["chunks"] = static_cast<double>(ChunkCount(store));
    state.counters["rss_growth_KiB"] = growth;
}

TextStore Adopted(const std::string& text, const CodePage& code = Utf8CodePage())
{
    TextStore store(code);
    store.Adopt(std::string(text));
    return store;
}

void Edit(benchmark::State& state, const std::string* text, double where)
{
    TextStore store = Adopted(*text);
    const std::size_t at = store.ParagraphStart(static_cast<std::size_t>(where * static_cast<double>(store.Size())));
    for (auto _ : state) {
        store.Insert(at, "x");
        store.Erase(at, 1);
    }
    benchmark::DoNotOptimize(store.Size());
}

void ParagraphStartAt(benchmark::State& state, const std::string* text)
{
    TextStore store = Adopted(*text);
    std::mt19937 random(3);
    std::vector<std::size_t> indices(4096);
    for (std::size_t& index : indices)
        index = random() % (store.LineBreakCount() + 1);
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ParagraphStartAt(indices[next++ % indices.size()]));
}

void Utf16OffsetFirst(benchmark::State& state, const std::string* text, const CodePage* code)
{
    for (auto _ : state) {
        state.PauseTiming();
        TextStore store = Adopted(*text, *code);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.Utf16Offset(store.Size()));
        state.PauseTiming();  // the store's release is no part of the query
        store = TextStore(*code);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}

void Utf16OffsetAgain(benchmark::State& state, const std::string* text, double where)
{
    TextStore store = Adopted(*text);
    const auto at = static_cast<std::size_t>(where * static_cast<double>(store.Size()));
    benchmark::DoNotOptimize(store.Utf16Size());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Utf16Offset(at));
}

void Utf16OffsetAfterEdit(benchmark::State& state, const std::string* text)
{
    TextStore store = Adopted(*text);
    benchmark::DoNotOptimize(store.Utf16Size());
    for (auto _ : state) {
        state.PauseTiming();
        store.Insert(0, "x");
        store.Erase(0, 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.Utf16Offset(store.Size()));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    if (argc > 2 || mib == 0) {
        std::fprintf(stderr, "usage: %s [--benchmark_...] [MiB]\n", argv[0]);
        return 2;
    }
    const std::string text = TypicalText(mib << 20);
    const std::string cyrillic = FindCodePage("windows-1251")->Encode(
        Utf8CodePage().Decode(text, LineBreaks::Paragraphs), LineBreaks::Paragraphs);
    const auto ms = benchmark::kMillisecond;
    const auto us = benchmark::kMicrosecond;
    // Rows that rebuild the whole store between timed parts run a fixed
    // number of times: left to itself the library would run the cheap ones
    // thousands of times, each after a copy of the whole text.
    benchmark::RegisterBenchmark("adopt", Adopt, &text)->Unit(ms)->Iterations(10);
    for (const auto& [name, where] : {std::pair{"start", 0.0}, {"middle", 0.5}, {"end", 1.0}})
        benchmark::RegisterBenchmark((std::string("edit/") + name).c_str(), Edit, &text, where)->Unit(us);
    benchmark::RegisterBenchmark("paragraph-start-at", ParagraphStartAt, &text)->Unit(us);
    benchmark::RegisterBenchmark("utf16-offset-end/first/UTF-8", Utf16OffsetFirst, &text, &Utf8CodePage())
        ->Unit(ms)->Iterations(10);
    benchmark::RegisterBenchmark("utf16-offset-end/first/windows-1251", Utf16OffsetFirst, &cyrillic,
                                 FindCodePage("windows-1251"))->Unit(us)->Iterations(10);
    benchmark::RegisterBenchmark("utf16-offset-end/again", Utf16OffsetAgain, &text, 1.0)->Unit(us);
    benchmark::RegisterBenchmark("utf16-offset-middle/again", Utf16OffsetAgain, &text, 0.5)->Unit(us);
    benchmark::RegisterBenchmark("utf16-offset-end/after-edit-at-start", Utf16OffsetAfterEdit, &text)->Unit(us);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
