// A session of random calls to TextStore and UndoLog, held against a plain
// string with slow answers of its own. Edits come in runs with no query in
// between, so a cached count that an edit left stale is read by the next
// edit, not repaired by a query first. Texts come in many shapes and in
// sizes around the chunk limits; snapshots are read on other threads while
// the store is edited; every session ends by undoing everything back to the
// start and redoing everything back to the end.

#include "engine/chunk_bytes.h"
#include "engine/chunk_plan.h"
#include "engine/normalize_line_breaks.h"
#include "engine/text_store.h"
#include "engine/undo_log.h"
#include "fuzz/text_store_model.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// ---- texts of every shape ----

std::string Shaped(FuzzedDataProvider& data, std::size_t length)
{
    static const char* const kPieces[] = {
        "lorem ", "0000001,1.01,field1,ABCDEF", "\r\n", "\r", "\n", "\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82",
        "\xE4\xB8\xAD\xE6\x96\x87", "e\xCC\x81", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xE2\x80\xA8", "\xE2\x80\xA9", "\x80", "\xC3", "\xE2\x82", "\xF0\x9F\x98",
        "\xFF", "\xC0\xAF", "\xED\xA0\x80", "\x80\x80\x80\x80\x80\x80\x80", std::string_view("\0", 1).data(),
    };
    const int shape = data.ConsumeIntegralInRange(0, 6);
    std::minstd_rand random(data.ConsumeIntegral<std::uint32_t>());
    const auto fill = static_cast<char>(data.ConsumeIntegral<std::uint8_t>());
    std::string bytes;
    bytes.reserve(length + 32);
    while (bytes.size() < length) {
        switch (shape) {
        case 0: bytes += kPieces[random() % std::size(kPieces)]; break;  // everything mixed
        case 1: bytes += kPieces[1]; bytes += "\r\n"; break;                // rows without spaces
        case 2: bytes += "\r\n"; break;                                     // only line breaks
        case 3: bytes += fill; break;                                       // one byte, over and over
        case 4: bytes += kPieces[5 + random() % 6]; break;                  // multi-byte text, no spaces
        case 5: bytes += static_cast<char>(random() & 0xFF); break;         // any bytes at all
        default: bytes += random() % 3 == 0 ? '\r' : 'x'; break;           // lone CRs
        }
    }
    bytes.resize(length);
    return bytes;
}

// Mostly a keystroke, sometimes a paste, now and then about a chunk limit.
std::size_t Length(FuzzedDataProvider& data)
{
    static const std::size_t kLimits[] = {chunk_bytes::kMin, chunk_bytes::kTarget, chunk_bytes::kMax,
                                          2 * chunk_bytes::kMax};
    switch (data.ConsumeIntegralInRange(0, 7)) {
    case 0: return kLimits[data.ConsumeIntegralInRange<std::size_t>(0, 3)] + data.ConsumeIntegralInRange(0, 6) - 3;
    case 1: return data.ConsumeIntegralInRange<std::size_t>(0, 3 * chunk_bytes::kMax);
    case 2:
    case 3: return data.ConsumeIntegralInRange<std::size_t>(0, 300);
    default: return data.ConsumeIntegralInRange<std::size_t>(0, 4);
    }
}

// ---- the session ----

class Session {
public:
    Session(FuzzedDataProvider& data, const CodePage& code)
        : data_(data), store_(code), model_(code, std::string())
    {
        std::string initial = Shaped(data_, Length(data_));
        model_.text = NormalizeLineBreaks(std::string_view(initial));
        if (data_.ConsumeBool()) {
            // As a file is opened: its chunks planned a block at a time as it is read.
            ChunkPlanner planner(&code == &Utf8CodePage());
            for (std::size_t read = 0; read < initial.size();) {
                read = std::min(initial.size(), read + data_.ConsumeIntegralInRange<std::size_t>(1, 3 * chunk_bytes::kMax));
                planner.Grow(std::string_view(initial).substr(0, read));
            }
            ChunkPlan plan = planner.Finish(initial);
            store_.Adopt(std::move(initial), std::move(plan));
        } else {
            store_.Adopt(std::move(initial));
        }
        history_.push_back(model_.text);
    }

    void Run()
    {
        while (data_.remaining_bytes() > 0) {
            switch (data_.ConsumeIntegralInRange(0, 9)) {
            case 0: case 1: case 2: case 3: Edit(); break;
            case 4: PasteWithin(); break;
            case 5: UndoOrRedo(true); break;
            case 6: UndoOrRedo(false); break;
            case 7: Query(); break;
            case 8: ReadOnAnotherThread(); break;
            default: BreakARule(); break;
            }
        }
        Query();
        // Everything undone is the start, everything redone the end.
        while (log_.CanRedo())
            Check(log_.Redo(store_).has_value());
        const std::string end = store_.Snapshot().ToString();
        while (log_.CanUndo())
            Check(log_.Undo(store_).has_value());
        Check(store_.Snapshot() == history_.front());
        while (log_.CanRedo())
            Check(log_.Redo(store_).has_value());
        Check(store_.Snapshot() == end);
        for (auto& reader : readers_)
            Check(reader.get());
    }

private:
    std::size_t Offset(std::size_t size) { return data_.ConsumeIntegralInRange<std::size_t>(0, size); }
    // An offset moved out of a CR LF pair.
    std::size_t Outside(std::size_t at, bool forward) const
    {
        return model_.InsidePair(at) ? (forward ? at + 1 : at - 1) : at;
    }
    // Most edits land at a chunk edge, right on it or a byte or two away,
    // or at an end of the text: where edges have to move.
    std::size_t Place(std::size_t from = 0)
    {
        const std::size_t size = model_.text.size();
        std::size_t at = from + Offset(size - from);
        switch (data_.ConsumeIntegralInRange(0, 3)) {
        case 0: break;
        case 1: at = store_.ChunkEdgeAfter(at); break;
        case 2: {
            const std::size_t edge = store_.ChunkEdgeAfter(at) + data_.ConsumeIntegralInRange<std::size_t>(0, 4);
            at = std::clamp<std::size_t>(edge - std::min<std::size_t>(edge, 2), from, size);
            break;
        }
        default: at = data_.ConsumeBool() ? from : size; break;
        }
        return Outside(at, from == 0 ? false : true);
    }

    void Edit()
    {
        const std::size_t at = Place();
        const std::size_t end = data_.ConsumeBool() ? Place(at) : at;
        const std::string bytes = NormalizeLineBreaks(std::string_view(Shaped(data_, Length(data_))));
        const auto kind = static_cast<EditKind>(data_.ConsumeIntegralInRange(0, 3));
        TextChange change{at, store_.Slice(at, end - at), {}};
        Check(change.removed == std::string_view(model_.text).substr(at, end - at));
        if (data_.ConsumeBool()) {
            store_.Replace(at, end - at, bytes);
        } else {
            store_.Erase(at, end - at);
            store_.Insert(at, bytes);
        }
        change.inserted = store_.Slice(at, bytes.size());
        Record(kind, std::move(change), at, end - at, bytes);
    }

    // Copy and paste inside the text: the pasted pieces share the store's
    // chunks, as undo's do.
    void PasteWithin()
    {
        const std::size_t from = Outside(Offset(model_.text.size()), false);
        const std::size_t to = Outside(std::min(model_.text.size(), from + Length(data_)), true);
        const TextSnapshot copied = store_.Slice(from, to - from);
        const std::size_t at = Place();
        TextChange change{at, {}, {}};
        store_.Replace(at, 0, copied);
        change.inserted = store_.Slice(at, copied.Size());
        Record(EditKind::Other, std::move(change), at, 0, model_.text.substr(from, to - from));
    }

    void Record(EditKind kind, TextChange&& change, std::size_t at, std::size_t removed, const std::string& inserted)
    {
        if (data_.ConsumeIntegralInRange(0, 15) == 0)
            log_.BeginStep(), ++groups_;
        log_.Record(kind, std::move(change), {}, {});
        if (groups_ > 0 && data_.ConsumeIntegralInRange(0, 3) == 0)
            log_.EndStep(), --groups_;
        if (removed == 0 && inserted.empty())
            return;  // no edit: the log keeps its redo steps too
        model_.text.replace(at, removed, inserted);
        history_.resize(current_ + 1);
        history_.push_back(model_.text);
        ++current_;
        Check(store_.Size() == model_.text.size());
    }

    // Undo goes back to a text seen before, redo forward to one seen after.
    void UndoOrRedo(bool undo)
    {
        const auto result = undo ? log_.Undo(store_) : log_.Redo(store_);
        if (!result)
            return;
        const TextSnapshot now = store_.Snapshot();
        std::size_t at = current_;
        if (undo) {
            do
                Check(at-- > 0);
            while (!(now == history_[at]));
        } else {
            do
                Check(++at < history_.size());
            while (!(now == history_[at]));
        }
        current_ = at;
        model_.text = history_[at];
    }

    void Query()
    {
        const std::string& text = model_.text;
        Check(store_.Size() == text.size());
        Check(store_.Snapshot() == text);
        Check(store_.LineBreakCount() == model_.ParagraphIndex(text.size()));
        const std::size_t units = model_.Units(text);
        Check(store_.Utf16Size() == units);
        ChunksAreSound();
        for (int k = 0; k < 3; ++k) {
            const std::size_t at = Offset(text.size());
            Check(store_.ParagraphStart(at) == model_.ParagraphStart(at));
            Check(store_.ParagraphEnd(at) == model_.ParagraphEnd(at));
            Check(store_.ParagraphIndex(at) == model_.ParagraphIndex(at));
            Check(store_.CharacterStart(at) == model_.CharacterStart(at));
            Check(store_.Utf16Offset(at) == model_.Utf16Offset(at));
            const std::size_t unit = Offset(units + 2);
            Check(store_.OffsetOfUtf16(unit) == model_.OffsetOfUtf16(unit));
            const std::size_t index = Offset(store_.LineBreakCount());
            Check(store_.ParagraphStartAt(index) == model_.ParagraphStartAt(index));
            const std::size_t length = std::min(text.size() - at, Length(data_));
            Check(store_.Read(at, length) == text.substr(at, length));
        }
    }

    // Chunks hold kMin to kMax bytes (a lone chunk fewer) and start where
    // decoding may start.
    void ChunksAreSound()
    {
        std::size_t chunks = 0;
        for (std::size_t edge = 0; edge < model_.text.size(); ++chunks) {
            const std::size_t next = store_.ChunkEdgeAfter(edge);
            Check(store_.ChunkEdgeAtOrBefore(next - 1) == edge);
            Check(next - edge <= chunk_bytes::kMax);
            Check(next - edge >= chunk_bytes::kMin || (edge == 0 && next == model_.text.size()));
            Check(model_.IsCharacterEdge(next));
            edge = next;
        }
    }

    void ReadOnAnotherThread()
    {
        readers_.push_back(std::async(std::launch::async, [snapshot = store_.Snapshot(), text = model_.text] {
            return snapshot == text && snapshot.ToString() == text;
        }));
    }

    // A call that would break the CR LF rule throws and changes nothing.
    void BreakARule()
    {
        const std::size_t size = model_.text.size();
        const std::size_t at = Offset(size);
        const std::string before = store_.Snapshot().ToString();
        try {
            if (model_.InsidePair(at))
                store_.Insert(at, "x");
            else if (data_.ConsumeBool())
                store_.Insert(at, "\r");
            else
                store_.Erase(at, size - at + 1);
            Check(false);
        } catch (const std::logic_error&) {
        }
        Check(store_.Snapshot() == before);
    }

    FuzzedDataProvider& data_;
    TextStore store_;
    TextStoreModel model_;
    UndoLog log_;
    int groups_ = 0;
    // The texts after each edit of the present line of history; current_
    // is where undo and redo have put the store.
    std::vector<std::string> history_;
    std::size_t current_ = 0;
    std::vector<std::future<bool>> readers_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const CodePage& code = data.ConsumeBool() ? Utf8CodePage() : *FindCodePage("windows-1251");
    Session(data, code).Run();
    return 0;
}
