#include "vcl/form_tokenizer.h"

#include <climits>
#include <cstdio>
#include <optional>
#include <utility>

namespace formdef {
namespace {

// Raised inside the tokenizer and turned into an Error token by Next(), which
// keeps the lexing helpers free of error plumbing.
struct LexFault {
    SourcePos pos;
    std::string what;
};

// Names in messages are cut to this many characters so that hostile input
// cannot blow up the error box.
constexpr std::size_t kShownLength = 40;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

bool IsIdentifierStart(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentifierChar(int c) { return IsIdentifierStart(c) || IsDigit(c); }

// The digit's value in the base (10 or 16), or -1 when c is no such digit.
int DigitValue(int c, int base)
{
    if (IsDigit(c))
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// C0 controls, DEL and C1 controls. Tab, CR and LF are whitespace, not faults.
bool IsControl(char32_t c)
{
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || (c >= 0x7F && c <= 0x9F);
}

// ASCII-only comparison: keywords are ASCII, so no locale is involved.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerKeyword)
{
    if (text.size() != lowerKeyword.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerKeyword[i])
            return false;
    }
    return true;
}

// Length of the well-formed UTF-8 sequence at text[i], its code point in cp;
// 0 for anything else, overlong forms, surrogates and values past U+10FFFF.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() - i < length)
        return 0;
    cp = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (next & 0x3Fu);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

// "U+0001": how characters that cannot be shown are named.
std::string CodePointName(char32_t cp)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

// The text, cut to kShownLength characters. Only used on ASCII text, so the
// cut cannot split a character.
std::string Abbreviate(std::string_view text)
{
    if (text.size() <= kShownLength)
        return std::string(text);
    return std::string(text.substr(0, kShownLength)) + "...";
}

// The text in single quotes. Built by appending because g++ 12 warns
// falsely (-Wrestrict) on "'" + std::string(...) at -O2.
std::string Quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

// The token kind of a one-character punctuation mark, if c is one.
std::optional<TokenKind> PunctuationKind(int c)
{
    switch (c) {
    case '=': return TokenKind::Equals;
    case ':': return TokenKind::Colon;
    case ',': return TokenKind::Comma;
    case '+': return TokenKind::Plus;
    case '[': return TokenKind::LeftBracket;
    case ']': return TokenKind::RightBracket;
    case '(': return TokenKind::LeftParen;
    case ')': return TokenKind::RightParen;
    default: return std::nullopt;
    }
}

} // namespace

Tokenizer::Tokenizer(std::string_view source)
    : source_(source)
{
    // Positions are int; refusing absurd sizes keeps every count in range.
    if (source_.size() >= static_cast<std::size_t>(INT_MAX)) {
        finished_ = true;
        last_ = Token{TokenKind::Error, "form definition is too large", 0, pos_};
    }
    if (source_.substr(0, 3) == "\xEF\xBB\xBF")
        offset_ = 3;
}

Token Tokenizer::Next()
{
    if (finished_)
        return last_;
    try {
        SkipTrivia();
        Token token = LexToken();
        if (token.kind == TokenKind::End) {
            finished_ = true;
            last_ = token;
        }
        return token;
    } catch (const LexFault& fault) {
        finished_ = true;
        last_ = Token{TokenKind::Error, fault.what, 0, fault.pos};
        return last_;
    }
}

// The byte `ahead` places on (0..255), or -1 past the end. Returning int keeps
// a NUL byte in the text distinct from the end.
int Tokenizer::Byte(std::size_t ahead) const
{
    if (source_.size() - offset_ <= ahead)
        return -1;
    return static_cast<unsigned char>(source_[offset_ + ahead]);
}

// Moves past one character of `length` bytes, keeping line and column.
void Tokenizer::Step(std::size_t length, char32_t codePoint)
{
    offset_ += length;
    if (codePoint == '\n') {
        ++pos_.line;
        pos_.column = 1;
    } else {
        ++pos_.column;
    }
}

// The character here (there must be one); faults on bytes that are not UTF-8.
char32_t Tokenizer::DecodeHere(std::size_t& length) const
{
    char32_t cp = 0;
    length = DecodeUtf8(source_, offset_, cp);
    if (length == 0) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "0x%02X", static_cast<unsigned>(Byte()));
        FailHere(std::string("invalid UTF-8 byte ") + buffer);
    }
    return cp;
}

// Names the character here for a "but found ..." message.
std::string Tokenizer::DescribeHere() const
{
    if (Byte() < 0)
        return "end of input";
    std::size_t length = 0;
    const char32_t cp = DecodeHere(length);
    if (cp == '\n' || cp == '\r')
        return "end of line";
    if (cp == ' ')
        return "space";
    if (cp == '\t')
        return "tab";
    if (IsControl(cp))
        return CodePointName(cp);
    return Quoted(source_.substr(offset_, length));
}

// Faults at the current position.
void Tokenizer::FailHere(std::string what) const
{
    throw LexFault{pos_, std::move(what)};
}

// Faults on the character here, which starts no token.
void Tokenizer::FailOnCharacter() const
{
    std::size_t length = 0;
    const char32_t cp = DecodeHere(length);
    if (IsControl(cp))
        FailHere("invalid control character " + CodePointName(cp));
    FailHere("unexpected character " + DescribeHere());
}

// Skips whitespace and // comments.
void Tokenizer::SkipTrivia()
{
    for (;;) {
        const int c = Byte();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            Step(1, static_cast<char32_t>(c));
        else if (c == '/' && Byte(1) == '/')
            SkipComment();
        else
            return;
    }
}

// Skips a comment up to its LF. Comment text is still checked: bad bytes
// there would corrupt the file for the editor just as anywhere else.
void Tokenizer::SkipComment()
{
    Step(1, '/');
    Step(1, '/');
    while (Byte() >= 0 && Byte() != '\n') {
        std::size_t length = 0;
        const char32_t cp = DecodeHere(length);
        if (IsControl(cp))
            FailHere("invalid control character " + CodePointName(cp) + " in comment");
        Step(length, cp);
    }
}

// One token starting here (trivia already skipped), or End at the end.
Token Tokenizer::LexToken()
{
    const int c = Byte();
    if (c < 0)
        return Token{TokenKind::End, "", 0, pos_};
    if (IsIdentifierStart(c))
        return LexName();
    // A '+' glued to digits is a sign; otherwise it joins strings.
    if (IsDigit(c) || c == '$' || c == '-' || (c == '+' && (IsDigit(Byte(1)) || Byte(1) == '$')))
        return LexInteger();
    if (c == '\'')
        return LexString();
    const std::optional<TokenKind> kind = PunctuationKind(c);
    if (!kind)
        FailOnCharacter();
    Token token{*kind, std::string(1, static_cast<char>(c)), 0, pos_};
    Step(1, static_cast<char32_t>(c));
    return token;
}

// A keyword, identifier or dotted name. Only the first part can be a keyword:
// in `Font.End` the `End` cannot be mistaken for the end of a block.
Token Tokenizer::LexName()
{
    const SourcePos start = pos_;
    std::string text = ReadIdentifier();
    if (EqualsIgnoringCase(text, "object"))
        return Token{TokenKind::KeywordObject, std::move(text), 0, start};
    if (EqualsIgnoringCase(text, "end"))
        return Token{TokenKind::KeywordEnd, std::move(text), 0, start};
    TokenKind kind = TokenKind::Identifier;
    while (Byte() == '.') {
        Step(1, '.');
        if (!IsIdentifierStart(Byte()))
            FailHere("expected identifier after '.' but found " + DescribeHere());
        text += '.';
        text += ReadIdentifier();
        kind = TokenKind::DottedName;
    }
    return Token{kind, std::move(text), 0, start};
}

// Reads one identifier part: letters, digits and underscores.
std::string Tokenizer::ReadIdentifier()
{
    const std::size_t begin = offset_;
    while (IsIdentifierChar(Byte()))
        Step(1, 'a');
    return std::string(source_.substr(begin, offset_ - begin));
}

// [+|-] decimal digits, or [+|-] '$' hex digits; must fit in int64.
Token Tokenizer::LexInteger()
{
    const SourcePos start = pos_;
    const std::size_t begin = offset_;
    const bool negative = Byte() == '-';
    if (Byte() == '-' || Byte() == '+')
        Step(1, '-');
    const int base = Byte() == '$' ? 16 : 10;
    if (base == 16)
        Step(1, '$');
    if (DigitValue(Byte(), base) < 0)
        FailHere(std::string(base == 16 ? "expected hexadecimal digit after '$'" : "expected digit or '$' after '-'")
                 + " but found " + DescribeHere());
    // The magnitude may reach 2^63 only when negative: -2^63 fits, +2^63 not.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : INT64_MAX;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (int digit; (digit = DigitValue(Byte(), base)) >= 0; Step(1, '0')) {
        const auto d = static_cast<std::uint64_t>(digit);
        if (magnitude > (limit - d) / static_cast<std::uint64_t>(base))
            overflow = true;
        else
            magnitude = magnitude * static_cast<std::uint64_t>(base) + d;
    }
    // Letters glued to the digits ("12px") are a typo, not a second token.
    if (IsIdentifierChar(Byte()))
        FailHere(std::string(base == 16 ? "expected hexadecimal digit" : "expected digit") + " but found "
                 + DescribeHere());
    std::string spelling(source_.substr(begin, offset_ - begin));
    if (overflow)
        throw LexFault{start, "integer " + Abbreviate(spelling)
                                  + " is out of range: expected a value from -9223372036854775808 to "
                                    "9223372036854775807"};
    const auto value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    return Token{TokenKind::Integer, std::move(spelling), value, start};
}

// A quoted string on one line; '' inside stands for one quote and every other
// byte is kept as it is (after checking that it is UTF-8).
Token Tokenizer::LexString()
{
    const SourcePos start = pos_;
    Step(1, '\'');
    std::string text;
    for (;;) {
        const int c = Byte();
        if (c < 0 || c == '\n' || c == '\r')
            throw LexFault{start, "unterminated string: expected a closing ' on the same line"};
        if (c == '\'') {
            Step(1, '\'');
            if (Byte() != '\'')
                break;
            text += '\'';
            Step(1, '\'');
            continue;
        }
        std::size_t length = 0;
        const char32_t cp = DecodeHere(length);
        text.append(source_.substr(offset_, length));
        Step(length, cp);
    }
    return Token{TokenKind::String, std::move(text), 0, start};
}

std::string DescribeToken(const Token& token)
{
    switch (token.kind) {
    case TokenKind::End: return "end of input";
    case TokenKind::Error: return token.text;
    case TokenKind::String: return "a string";
    default: return Quoted(Abbreviate(token.text));
    }
}

} // namespace formdef
