#pragma once
// TextSnapshot: a run of text held as pieces of immutable buffers, shared by
// pointer. The store hands out its chunks this way (Save writes them, the
// clipboard decodes them on another thread), and the undo log keeps what an
// edit removed and inserted this way, so that deleting and restoring a large
// text costs no second copy of it.
//
// A snapshot never changes the buffers it points into, and nobody else
// does either, so it stays valid after later edits of the store it came
// from, on any thread, for as long as it is kept.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TextSnapshot {
public:
    TextSnapshot() = default;
    // The bytes in a buffer of their own.
    static TextSnapshot Of(std::string bytes);

    const std::vector<std::string_view>& Pieces() const { return pieces_; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // The bytes in one string (tests, and callers that want one).
    std::string ToString() const;
    bool operator==(std::string_view bytes) const;

    // Adds `piece`, kept alive by `owner`, at the end. An empty piece adds
    // nothing.
    void Push(std::shared_ptr<const std::string> owner, std::string_view piece);
    // `other` joined at the end or at the front. Short pieces that meet are
    // copied into one buffer, so a run of keystrokes costs a few buffers,
    // not one per key, and pins no large buffer for a few bytes.
    void Append(TextSnapshot&& other);
    void Prepend(TextSnapshot&& other);

    // Pieces shorter than this are copied rather than shared when joined.
    static constexpr std::size_t kShortPiece = 4 * 1024;

    // The buffer that keeps Pieces()[index] alive.
    const std::shared_ptr<const std::string>& OwnerOf(std::size_t index) const { return owners_[index]; }

private:
    // Copies the last piece and `piece` into one buffer when both are short.
    bool JoinShortAtEnd(std::string_view piece);

    std::vector<std::shared_ptr<const std::string>> owners_;
    std::vector<std::string_view> pieces_;
    std::size_t size_ = 0;
};
