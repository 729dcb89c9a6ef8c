/*
 * Builds and joins snapshots. Push records each piece with the buffer that owns it and keeps size_
 * as the sum of the piece sizes. Append and Prepend move pieces from one snapshot to another,
 * copying the two pieces that meet into one buffer when both are shorter than kShortPiece.
 */
#include "engine/text_snapshot.h"

#include <utility>

TextSnapshot TextSnapshot::Of(std::string bytes)
{
    TextSnapshot snapshot;
    auto owner = std::make_shared<const std::string>(std::move(bytes));
    const std::string_view piece(*owner);
    snapshot.Push(std::move(owner), piece);
    return snapshot;
}

std::string TextSnapshot::ToString() const
{
    std::string bytes;
    bytes.reserve(size_);
    for (const std::string_view piece : pieces_)
        bytes.append(piece);
    return bytes;
}

bool TextSnapshot::operator==(std::string_view bytes) const
{
    if (bytes.size() != size_)
        return false;
    for (const std::string_view piece : pieces_) {
        // Each piece is compared with the next bytes of the same length. Because the sizes matched
        // above, nothing is left over once every piece matches.
        if (bytes.substr(0, piece.size()) != piece)
            return false;
        bytes.remove_prefix(piece.size());
    }
    return true;
}

void TextSnapshot::Push(std::shared_ptr<const std::string> owner, std::string_view piece)
{
    if (piece.empty())
        return;
    owners_.push_back(std::move(owner));
    pieces_.push_back(piece);
    size_ += piece.size();
}

bool TextSnapshot::JoinShortAtEnd(std::string_view piece)
{
    if (pieces_.empty() || pieces_.back().size() >= kShortPiece || piece.size() >= kShortPiece)
        return false;
    std::string joined;
    joined.reserve(pieces_.back().size() + piece.size());
    joined.append(pieces_.back()).append(piece);
    auto owner = std::make_shared<const std::string>(std::move(joined));
    pieces_.back() = *owner;
    owners_.back() = std::move(owner);
    size_ += piece.size();
    return true;
}

void TextSnapshot::Append(TextSnapshot&& other)
{
    for (std::size_t i = 0; i < other.pieces_.size(); ++i) {
        // Only the first piece of `other` meets this snapshot's last piece; every later piece is
        // shared as it stands.
        if (i == 0 && JoinShortAtEnd(other.pieces_[0]))
            continue;
        Push(std::move(other.owners_[i]), other.pieces_[i]);
    }
    other = TextSnapshot();
}

void TextSnapshot::Prepend(TextSnapshot&& other)
{
    // Appending this snapshot onto `other` and moving the result back puts `other` in front, with
    // the same join at the seam.
    other.Append(std::move(*this));
    *this = std::move(other);
}
