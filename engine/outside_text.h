#pragma once
// Text crossing the text area's edge: text from outside (typed, pasted,
// dropped, from an input method or an assistive tool) as the store's bytes,
// and the store's bytes as UTF-8 for another program (the clipboard, the
// primary selection, a drag). Each direction is one pass over the text,
// a slice at a time, with no copy of the whole text on the way: a paste or
// a copy of a large text costs about what moving its bytes once does.

#include "engine/text_snapshot.h"
#include "vcl/code_page.h"

#include <cstddef>
#include <span>
#include <string_view>

// `text` as the store's bytes: nothing from its first NUL on, every line
// break (CR LF, a lone CR, a lone LF) CR LF, and encoded in `codePage` ("?"
// for what the code page cannot hold; U+2028 and U+2029 are characters like
// any other). The bytes come as pieces of some hundred KiB, each a buffer of
// its own that ends after a whole character and never between CR and LF, so
// that the store takes them as its chunks without copying them.
TextSnapshot StoreBytesOfText(const CodePage& codePage, std::u16string_view text);

// UTF-8 text from outside (another program's bytes) as a UTF-8 store's
// bytes, the same as StoreBytesOfText gives for the text Qt decodes from
// them: nothing from the first NUL on, every line break CR LF, and U+FFFD
// for each byte that is not part of a well-formed sequence. One pass over
// the bytes, with no UTF-16 text between.
TextSnapshot StoreBytesOfUtf8(std::string_view utf8);

// The number of bytes Utf8ForOtherPrograms may write for `pieces`: at most
// their size.
std::size_t Utf8ForOtherProgramsCapacity(std::span<const std::string_view> pieces);

// Writes `pieces` (the bytes of a UTF-8 store: CR only in CR LF, which no
// piece splits) to `out` as another program takes text: each CR LF as LF,
// and a '?' for each byte the text area shows as an escape (every byte of a
// malformed sequence, and of U+FDD0..U+FDEF), as Qt's UTF-8 encoder writes
// the text area's escapes. The same bytes as decoding the pieces and
// encoding that in UTF-8, without the decoded copy. Returns the number of
// bytes written.
std::size_t Utf8ForOtherPrograms(std::span<const std::string_view> pieces, char* out);
