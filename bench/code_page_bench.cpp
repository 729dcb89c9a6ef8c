// Throughput of decoding and encoding a document in UTF-8 and in
// windows-1251, each next to memcpy of the same bytes. The input is a UTF-8
// file; its windows-1251 form is made from it here. Rows:
// "memcpy/<page>", "decode/<page>", "encode/<page>".
//
// Bytes per second always count the document's bytes, so the rows of one
// page compare directly. Both directions include the length pass, as every
// caller needs it to size the buffer, and use the line-break mode of the
// text area (CR LF <-> one U+000A), as Open and Save do.

#include "bench/bench_input.h"
#include "vcl/code_page.h"

#include <deque>

namespace {

void Decode(benchmark::State& state, const CodePage* page, const std::string* bytes)
{
    std::vector<char16_t> text(bytes->size());  // no input gives more units than it has bytes
    for (auto _ : state) {
        const std::size_t length = page->DecodedLength(*bytes, LineBreaks::Paragraphs);
        benchmark::DoNotOptimize(length);
        page->Decode(*bytes, text.data(), LineBreaks::Paragraphs);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes->size()));
}

void Encode(benchmark::State& state, const CodePage* page, const std::string* bytes)
{
    const std::u16string text = page->Decode(*bytes, LineBreaks::Paragraphs);
    std::vector<char> target(bytes->size());
    for (auto _ : state) {
        const std::size_t length = page->EncodedLength(text, LineBreaks::Paragraphs);
        benchmark::DoNotOptimize(length);
        page->Encode(text, target.data(), LineBreaks::Paragraphs);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes->size()));
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::vector<std::string> paths = InputPaths(argc, argv);
    if (paths.size() != 1) {
        std::fprintf(stderr, "usage: %s [--benchmark_...] UTF-8-FILE\n", argv[0]);
        return 2;
    }
    const CodePage& utf8 = Utf8CodePage();
    const CodePage& cyrillic = *FindCodePage("windows-1251");
    std::deque<std::string> documents;  // a deque: the benchmarks keep pointers into it
    const std::string& original = documents.emplace_back(ReadInput(paths[0]));
    documents.emplace_back(cyrillic.Encode(utf8.Decode(original, LineBreaks::Paragraphs), LineBreaks::Paragraphs));
    for (const auto& [page, bytes] : {std::pair{&utf8, &documents[0]}, {&cyrillic, &documents[1]}}) {
        const std::string name(page->Name());
        benchmark::RegisterBenchmark(("memcpy/" + name).c_str(), Memcpy, bytes);
        benchmark::RegisterBenchmark(("decode/" + name).c_str(), Decode, page, bytes);
        benchmark::RegisterBenchmark(("encode/" + name).c_str(), Encode, page, bytes);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
