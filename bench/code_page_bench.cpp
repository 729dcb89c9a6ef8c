// Throughput of decoding and encoding a typical document, UTF-8 and
// windows-1251, each next to memcpy of the same bytes in the same run.
// Bytes per second always count the document's bytes, so the rows compare
// directly. Decoding and encoding include the length pass, as every caller
// needs it to size the buffer.
//
// Two sizes: 1 MiB, which stays in the processor's cache, so memcpy runs at
// cache speed; and 64 MiB, the most the text area takes, where memcpy and
// the conversions alike work from main memory.

#include "vcl/code_page.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kSmallDocument = std::size_t{1} << 20;
constexpr std::size_t kLargeDocument = std::size_t{64} << 20;

// Words of random Latin letters, about a fifth of the words (and so of the
// letters) Cyrillic, punctuation now and then, a line break (U+2029, CR LF
// in the file) after about 60 characters.
std::u16string TypicalText(std::size_t characters)
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> wordLength(1, 9);
    std::u16string text;
    std::size_t lineLength = 0;
    while (text.size() < characters) {
        const bool cyrillic = percent(random) < 20;
        const int length = wordLength(random);
        for (int k = 0; k < length; ++k) {
            const int letter = std::uniform_int_distribution<int>(0, 25)(random);
            text += cyrillic ? static_cast<char16_t>(0x0430 + letter) : static_cast<char16_t>('a' + letter);
        }
        if (percent(random) < 8)
            text += percent(random) < 50 ? u',' : u'.';
        lineLength += length + 1;
        if (lineLength >= 60) {
            text += u'\x2029';
            lineLength = 0;
        } else {
            text += u' ';
        }
    }
    return text;
}

// The document as its file holds it, at most `size` bytes long.
std::string Document(const CodePage& page, std::size_t size)
{
    std::u16string text = TypicalText(size);
    std::string bytes = page.Encode(text, LineBreaks::Paragraphs);
    while (bytes.size() > size) {
        text.resize(text.size() * 15 / 16);
        bytes = page.Encode(text, LineBreaks::Paragraphs);
    }
    return bytes;
}

void Memcpy(benchmark::State& state, const std::string& bytes)
{
    std::vector<char> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void Decode(benchmark::State& state, const CodePage& page, const std::string& bytes, LineBreaks breaks)
{
    std::vector<char16_t> text(bytes.size());  // no input gives more units than it has bytes
    for (auto _ : state) {
        const std::size_t length = page.DecodedLength(bytes, breaks);
        benchmark::DoNotOptimize(length);
        page.Decode(bytes, text.data(), breaks);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void Encode(benchmark::State& state, const CodePage& page, const std::string& bytes, LineBreaks breaks)
{
    const std::u16string text = page.Decode(bytes, breaks);
    std::vector<char> target(bytes.size());
    for (auto _ : state) {
        const std::size_t length = page.EncodedLength(text, breaks);
        benchmark::DoNotOptimize(length);
        page.Encode(text, target.data(), breaks);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Registers memcpy, then decode and encode in both modes, for one code
// page and document size.
void RegisterFor(const CodePage& page, std::size_t size)
{
    static std::vector<std::string> documents;
    documents.reserve(8);  // the benchmarks keep references into it
    const auto bytes = std::cref(documents.emplace_back(Document(page, size)));
    const std::string name = std::string(page.Name()) + "/" + std::to_string(size >> 20) + "MiB";
    benchmark::RegisterBenchmark(("memcpy/" + name).c_str(), Memcpy, bytes);
    for (const LineBreaks breaks : {LineBreaks::Keep, LineBreaks::Paragraphs}) {
        const std::string mode = breaks == LineBreaks::Keep ? "/Keep" : "/Paragraphs";
        benchmark::RegisterBenchmark(("decode/" + name + mode).c_str(), Decode, std::cref(page), bytes, breaks);
        benchmark::RegisterBenchmark(("encode/" + name + mode).c_str(), Encode, std::cref(page), bytes, breaks);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    for (const std::size_t size : {kSmallDocument, kLargeDocument}) {
        RegisterFor(Utf8CodePage(), size);
        RegisterFor(*FindCodePage("windows-1251"), size);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
