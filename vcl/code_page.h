#pragma once
// The document's code page and the conversion between its bytes and the
// UTF-16 text the text area holds.
//
// A document is bytes in the system's 8-bit code page with CR LF line breaks;
// the text area shows UTF-16 in which every line break is one '\n'. Opening
// and saving must give back exactly the bytes that were read, so the
// conversion is lossless for every byte string:
//
// - A byte the code page cannot decode (an unassigned byte of a single-byte
//   table; each byte of a malformed UTF-8 sequence) becomes the escape
//   U+DC00 + byte (U+DC80..U+DCFF), and encoding turns the escape back into
//   that byte. Malformed UTF-8 is escaped one byte at a time and decoding
//   resumes at the next byte, so a valid sequence right after a bad lead
//   byte still decodes.
// - Encoding writes "?" for any character the code page cannot hold and for
//   a lone surrogate that is not an escape. A surrogate pair is one character:
//   the 4-byte form in UTF-8, a single "?" in a single-byte code page.
// - With LineBreaks::Paragraphs, CR LF, a lone CR and a lone LF each decode to
//   one U+000A, and each of them (CR LF, a lone CR, a lone LF in the text)
//   encodes to CR LF. So a break is one unit, as the text area counts it.
//   The noncharacters U+FDD0..U+FDEF, which Qt's text classes take for
//   frame marks, are escaped byte by byte when the bytes hold them. The
//   round trip is exact for bytes without a lone CR or LF.
// - U+2028 (line separator) and U+2029 (paragraph separator) are ordinary
//   characters in both modes: each decodes from and encodes to its own
//   bytes (E2 80 A8 and E2 80 A9 in UTF-8; "?" in a single-byte code page,
//   none of which holds them), never to a line break. A line break of the
//   document is CR LF and nothing else; the text area shows each separator
//   as one visible character (see ui/qt/memo/view.h).
// - With LineBreaks::Keep, CR and LF are U+000D and U+000A and nothing but
//   undecodable bytes is escaped; the round trip is exact for every string.
//
// NUL is an ordinary character here (U+0000).

#include <cstddef>
#include <string>
#include <string_view>

enum class LineBreaks { Keep, Paragraphs };

class CodePage {
public:
    virtual ~CodePage() = default;
    // "UTF-8", "windows-1251", "KOI8-R", ...; FindCodePage knows it.
    virtual std::string_view Name() const = 0;
    // True for a lead byte of a double-byte code page (none of ours has any).
    virtual bool IsLeadByte(unsigned char byte) const = 0;
    // Number of UTF-16 code units `bytes` decode to.
    virtual std::size_t DecodedLength(std::string_view bytes, LineBreaks breaks) const = 0;
    // Decodes into exactly DecodedLength(bytes, breaks) units at `out`.
    virtual void Decode(std::string_view bytes, char16_t* out, LineBreaks breaks) const = 0;
    // Number of bytes `text` encodes to.
    virtual std::size_t EncodedLength(std::u16string_view text, LineBreaks breaks) const = 0;
    // Encodes into exactly EncodedLength(text, breaks) bytes at `out`.
    virtual void Encode(std::u16string_view text, char* out, LineBreaks breaks) const = 0;

    // The same, into a new string.
    std::u16string Decode(std::string_view bytes, LineBreaks breaks) const;
    // The same, into a new string.
    std::string Encode(std::u16string_view text, LineBreaks breaks) const;
};

// The UTF-8 code page.
const CodePage& Utf8CodePage();

// The code page a character-set name stands for, or null when we have no
// table for it. Letter case, '-' and '_' do not matter ("utf8", "CP1251",
// "WINDOWS-1251", "koi8r", "ISO8859-5", "iso_8859_5", "latin1" ...).
// Known: UTF-8, windows-1250..1258, IBM866 (cp866), KOI8-R, KOI8-U,
// ISO-8859-1..16 except 12, x-mac-cyrillic.
const CodePage* FindCodePage(std::string_view codesetName);

// The rule that picks the system code page, apart from the calls that feed it:
// `setlocaleResult` is non-null when the environment's locale is installed
// (as setlocale(LC_CTYPE, "") would say), `codeset` what nl_langinfo(CODESET)
// says for it, `envLocaleName` the first non-empty of LC_ALL, LC_CTYPE, LANG
// (any may be null).
// - The locale is installed: the code page of `codeset`.
// - It is not: the code page the locale name spells after '.' up to '@'
//   ("ru_RU.KOI8-R@x" -> KOI8-R).
// - Either way, windows-1251 when that names none: the C/POSIX locale
//   ("ANSI_X3.4-1968"), a name without a codeset, and any character set we
//   have no table for, which includes every double-byte one (GBK, Shift_JIS,
//   BIG5, EUC-JP, ...).
const CodePage& CodePageForLocale(const char* setlocaleResult, const char* codeset,
                                  const char* envLocaleName);

// The code page of this process's locale, worked out on the first call (which
// leaves LC_CTYPE set from the environment, as any program that honours the
// locale does) and the same object ever after. Safe to call from any thread.
const CodePage& SystemCodePage();
