#include "ui/qt/selected_text_mime_data.h"

#include "engine/outside_text.h"

#include <string_view>
#include <vector>

namespace {

// A larger copy keeps the selected chunks, which copies nothing but holds on
// to the buffers behind them (all the chunks of a file read in share one)
// until the clipboard lets go. A smaller one copies its bytes, so that a
// word copied does not keep a whole old file in memory.
constexpr std::size_t OwnCopyLimit = std::size_t{1} << 20;

} // namespace

SelectedTextMimeData::SelectedTextMimeData(const TextStore& store, std::size_t from, std::size_t to)
    : codePage_(store.Code()),
      bytes_(to - from <= OwnCopyLimit ? TextSnapshot::Of(store.Read(from, to - from))
                                       : store.Slice(from, to - from))
{
}

QVariant SelectedTextMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType != Format())
        return {};
    if (type.id() == QMetaType::QByteArray)
        return Utf8();
    return Text();
}

// Chunk edges never split a character or a CR LF, so the pieces decode one
// by one.
QString SelectedTextMimeData::Text() const
{
    const std::vector<std::string_view>& pieces = bytes_.Pieces();
    std::vector<std::size_t> lengths;
    std::size_t total = 0;
    for (const std::string_view piece : pieces)
        total += lengths.emplace_back(codePage_.DecodedLength(piece, LineBreaks::Paragraphs));
    QString text(static_cast<qsizetype>(total), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        codePage_.Decode(pieces[i], out, LineBreaks::Paragraphs);
        out += lengths[i];
    }
    return text;
}

// A UTF-8 text is its own bytes but for its CRs and escapes: written
// straight from the chunks, with no decoded copy between.
QByteArray SelectedTextMimeData::Utf8() const
{
    if (&codePage_ != &Utf8CodePage())
        return Text().toUtf8();
    const std::vector<std::string_view>& pieces = bytes_.Pieces();
    QByteArray bytes(static_cast<qsizetype>(Utf8ForOtherProgramsCapacity(pieces)), Qt::Uninitialized);
    bytes.truncate(static_cast<qsizetype>(Utf8ForOtherPrograms(pieces, bytes.data())));
    return bytes;
}
