// MemoLayout where the user feels it: the first screen shown at the start,
// middle and end of a text of 100 MiB, and a keystroke in one line of
// 10 MiB, each laid out and painted as the view paints a screen. Rows:
//   screen/<where>          the cache emptied, then one screen laid out and painted
//   repaint/<where>         the same screen painted again from the cache
//   keystroke/<paragraph>   one byte typed or deleted mid-paragraph, then the
//                           screen around it painted again
//   word/<what>             a double click or a Ctrl+Right in the middle of
//                           one word of 10 MiB, looked at up to
//                           MemoLayout::WordReach either side
// The texts are made here; an optional last argument gives the size of the
// big text in MiB (100 unless told; the smoke test uses 1).

#include "engine/text_store.h"
#include "ui/qt/memo/layout.h"
#include "vcl/code_page.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>

namespace {

constexpr std::size_t MiB = 1024 * 1024;
constexpr int ScreenWidth = 680;
constexpr int ScreenHeight = 600;

// Text with spaces, a fifth of it Cyrillic, cut into paragraphs of about 70
// bytes, or one paragraph when `lineLength` is 0.
std::string Words(std::size_t size, std::size_t lineLength)
{
    static const char* const words[] = {"lorem", "ipsum", "dolor", "sit", "amet,", "привет", "consectetur", "elit."};
    std::string text;
    text.reserve(size + 32);
    std::size_t lineStart = 0;
    for (unsigned k = 0; text.size() < size; ++k) {
        text += words[(k * 7 + k / 5) % std::size(words)];
        if (lineLength != 0 && text.size() - lineStart > lineLength) {
            text += "\r\n";
            lineStart = text.size();
        } else {
            text += ' ';
        }
    }
    return text;
}

// A run with no break opportunity, such as base64 data: letters and digits.
std::string Run(std::size_t size)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(size, 'A');
    std::uint32_t state = 12345;
    for (char& c : text) {
        state = state * 1664525u + 1013904223u;
        c = alphabet[(state >> 24) % 64];
    }
    return text;
}

void Configure(MemoLayout& layout)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    layout.SetFont(font);
    layout.SetWidth(ScreenWidth - 8);
    layout.SetAlignment(Qt::AlignHCenter);
}

// Lays out and paints a screenful of lines from `top` on.
void PaintScreen(MemoLayout& layout, VisualLine top, QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    const QRectF clip(image.rect());
    VisualLine line = top;
    for (int y = 4; y < ScreenHeight; y += layout.LineHeight()) {
        layout.DrawLine(painter, line, QPointF(4, y), 0, 0, Qt::blue, Qt::white, clip);
        if (layout.IsLast(line))
            break;
        line = layout.Move(line, 1);
    }
}

void Screen(benchmark::State& state, const TextStore* store, double where, bool cold)
{
    MemoLayout layout(*store);
    Configure(layout);
    QImage image(ScreenWidth, ScreenHeight, QImage::Format_ARGB32_Premultiplied);
    const std::size_t offset = store->ParagraphStart(static_cast<std::size_t>(where * double(store->Size())));
    // At the end the screen ends with the last line, as after Ctrl+End.
    const long long back = where == 1.0 ? -(ScreenHeight / layout.LineHeight()) : 0;
    for (auto _ : state) {
        if (cold)
            layout.TextReplaced();
        PaintScreen(layout, layout.Move(layout.LineAt(offset), back), image);
    }
}

void Keystroke(benchmark::State& state, TextStore* store)
{
    MemoLayout layout(*store);
    Configure(layout);
    QImage image(ScreenWidth, ScreenHeight, QImage::Format_ARGB32_Premultiplied);
    const std::size_t at = store->CharacterStart(store->Size() / 2);
    PaintScreen(layout, layout.Move(layout.LineAt(at), -20), image);
    const std::size_t before = layout.LayoutsDone();
    bool typed = false;
    for (auto _ : state) {
        if (typed) {
            store->Erase(at, 1);
            layout.TextChanged(at, 1, 0);
        } else {
            store->Insert(at, "a");
            layout.TextChanged(at, 0, 1);
        }
        typed = !typed;
        PaintScreen(layout, layout.Move(layout.LineAt(at), -20), image);
    }
    state.counters["layouts_per_key"] =
        double(layout.LayoutsDone() - before) / double(std::max<std::int64_t>(1, state.iterations()));
}

void HugeWord(benchmark::State& state, const TextStore* store, bool doubleClick)
{
    MemoLayout layout(*store);
    Configure(layout);
    const std::size_t middle = store->CharacterStart(store->Size() / 2);
    for (auto _ : state) {
        if (doubleClick)
            benchmark::DoNotOptimize(layout.WordAt(middle));
        else
            benchmark::DoNotOptimize(layout.NextCursorPosition(middle, QTextLayout::SkipWords));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    const std::size_t bigMiB = argc > 1 ? std::strtoul(argv[argc - 1], nullptr, 10) : 100;
    int qtArgc = 1;
    char name[] = "listok_bench_layout";
    char* qtArgv[] = {name, nullptr};
    QGuiApplication application(qtArgc, qtArgv);

    std::deque<TextStore> stores;  // a deque: the benchmarks keep pointers into it
    TextStore& lines = stores.emplace_back(Utf8CodePage());
    lines.Adopt(Words(bigMiB * MiB, 70));
    for (const auto& [where, at] : {std::pair{"start", 0.0}, {"middle", 0.5}, {"end", 1.0}}) {
        benchmark::RegisterBenchmark((std::string("screen/") + where).c_str(), Screen, &lines, at, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("repaint/") + where).c_str(), Screen, &lines, at, false)
            ->Unit(benchmark::kMillisecond);
    }

    const std::size_t longLine = std::max<std::size_t>(1, bigMiB / 10) * MiB;
    const std::pair<const char*, std::string> paragraphs[] = {
        {"words, one line of 10 MiB", Words(longLine, 0)},
        {"no space, one line of 10 MiB", Run(longLine)},
        {"no space, 64 KiB", Run(MemoLayout::UnitLimit)},
        {"words, 64 KiB", Words(MemoLayout::UnitLimit - 16, 0)},
    };
    for (const auto& [label, bytes] : paragraphs) {
        TextStore& store = stores.emplace_back(Utf8CodePage());
        store.Adopt(std::string(bytes));
        benchmark::RegisterBenchmark((std::string("keystroke/") + label).c_str(), Keystroke, &store)
            ->Unit(benchmark::kMillisecond);
    }
    TextStore& word = stores.emplace_back(Utf8CodePage());
    word.Adopt(std::string(longLine, 'w'));
    const TextStore* run = &word;
    benchmark::RegisterBenchmark("word/double click in a word of 10 MiB", HugeWord, run, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("word/Ctrl+Right in a word of 10 MiB", HugeWord, run, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
