#pragma once
// First stage of reading a form definition: splits the UTF-8 text into tokens.
//
// The tokenizer knows nothing of objects and properties, so it cannot name the
// component a fault lies in. It therefore never throws on bad input; it hands
// back an Error token instead and the parser, which knows the context, turns
// it into the user's message.
//
// Positions follow SourcePos: lines by LF, columns in code points. A UTF-8
// byte-order mark at the very start is skipped and takes no column, since
// editors do not show it.

#include "vcl/form_tree.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace formdef {

enum class TokenKind {
    End,            // end of input
    Error,          // text is the message, pos the place of the fault
    Identifier,     // a plain identifier
    DottedName,     // identifiers joined by '.', e.g. Font.Height
    KeywordObject,  // `object`, any letter case
    KeywordEnd,     // `end`, any letter case
    Integer,        // value in integer, source spelling in text
    String,         // text is the content: quotes removed, '' made one quote
    Equals,
    Colon,
    Comma,
    Plus,
    LeftBracket,
    RightBracket,
    LeftParen,
    RightParen,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // see TokenKind; punctuation and keywords as written
    std::int64_t integer = 0;
    SourcePos pos;
};

class Tokenizer {
public:
    // The source must outlive the tokenizer; it is read in place.
    explicit Tokenizer(std::string_view source);

    // The next token. After End or Error the same token comes back on every
    // call, so a reader that keeps asking can never run past the input.
    Token Next();

private:
    int Byte(std::size_t ahead = 0) const;
    void Step(std::size_t length, char32_t codePoint);
    char32_t DecodeHere(std::size_t& length) const;
    std::string DescribeHere() const;
    [[noreturn]] void FailHere(std::string what) const;
    [[noreturn]] void FailOnCharacter() const;
    void SkipTrivia();
    void SkipComment();
    Token LexToken();
    Token LexName();
    std::string ReadIdentifier();
    Token LexInteger();
    Token LexString();

    std::string_view source_;
    std::size_t offset_ = 0;
    SourcePos pos_{1, 1};
    bool finished_ = false;
    Token last_;
};

// How a token is named in an error message: 'end', '=', 'Font.Height', a
// string, end of input. Long names are cut short.
std::string DescribeToken(const Token& token);

} // namespace formdef
