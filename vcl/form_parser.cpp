#include "vcl/form_parser.h"

#include "vcl/exceptions.h"
#include "vcl/form_tokenizer.h"

#include <string>
#include <unordered_set>
#include <utility>

namespace formdef {
namespace {

// Deepest nesting of objects accepted. The reader recurses once per level, so
// the bound is what keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 64;

// Recursive-descent reader with one token of lookahead. It tracks where_, the
// "Component" or "Component.Property" named in messages; tokenizer faults are
// reported only when the parser looks at them, so they get the right context.
class Parser {
public:
    explicit Parser(std::string_view source)
        : tokens_(source)
        , current_(tokens_.Next())
    {
    }

    ObjectNode ParseDocument();

private:
    bool At(TokenKind kind) const { return current_.kind == kind; }
    Token Take();
    Token Expect(TokenKind kind, const char* expected);
    [[noreturn]] void FailAt(SourcePos pos, const std::string& what) const;
    [[noreturn]] void FailUnexpected(const std::string& expected) const;
    ObjectNode ParseObject(int depth);
    void ParseBody(ObjectNode& node, int depth);
    void ParseProperty(ObjectNode& node, std::unordered_set<std::string>& seen);
    Value ParseValue();
    std::string ParseJoinedString();
    void ParseSetItems(Value& value);
    void ParseListItems(Value& value);

    Tokenizer tokens_;
    Token current_;
    std::string where_ = "(form)";
    // Component names must be unique across the whole tree, not per parent,
    // because the builder looks components up by name.
    std::unordered_set<std::string> componentNames_;
};

// Returns the current token and moves on. Only called once the current token
// is known not to be an Error.
Token Parser::Take()
{
    Token token = std::move(current_);
    current_ = tokens_.Next();
    return token;
}

// Takes a token of the kind, or fails naming what was expected.
Token Parser::Expect(TokenKind kind, const char* expected)
{
    if (!At(kind))
        FailUnexpected(expected);
    return Take();
}

// Raises the user's message for a fault at pos in the current place.
void Parser::FailAt(SourcePos pos, const std::string& what) const
{
    throw EFormError("Line " + std::to_string(pos.line) + ", column " + std::to_string(pos.column) + ": "
                     + where_ + ": " + what);
}

// Fails at the current token; a tokenizer fault there is reported as itself.
void Parser::FailUnexpected(const std::string& expected) const
{
    if (At(TokenKind::Error))
        FailAt(current_.pos, current_.text);
    FailAt(current_.pos, "expected " + expected + " but found " + DescribeToken(current_));
}

// Reads the one top-level object and insists nothing follows it.
ObjectNode Parser::ParseDocument()
{
    if (!At(TokenKind::KeywordObject))
        FailUnexpected("'object'");
    ObjectNode root = ParseObject(1);
    where_ = "(form)";
    if (!At(TokenKind::End))
        FailUnexpected("end of input");
    return root;
}

// Reads `object Name: Class` and its body; the current token is `object`.
// Until the name is read, faults belong to the enclosing component.
ObjectNode Parser::ParseObject(int depth)
{
    if (depth > kMaxDepth)
        FailAt(current_.pos, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    ObjectNode node;
    node.pos = Take().pos;
    const Token name = Expect(TokenKind::Identifier, "component name");
    if (!componentNames_.insert(name.text).second)
        FailAt(name.pos, "duplicate component name " + name.text);
    node.name = name.text;
    where_ = node.name;
    Expect(TokenKind::Colon, "':'");
    node.className = Expect(TokenKind::Identifier, "class name").text;
    ParseBody(node, depth);
    return node;
}

// Reads property lines, then child objects, up to and including `end`.
void Parser::ParseBody(ObjectNode& node, int depth)
{
    std::unordered_set<std::string> seen;
    for (;;) {
        where_ = node.name;
        const bool atName = At(TokenKind::Identifier) || At(TokenKind::DottedName);
        if (atName && node.children.empty()) {
            ParseProperty(node, seen);
        } else if (At(TokenKind::KeywordObject)) {
            node.children.push_back(ParseObject(depth + 1));
        } else if (At(TokenKind::KeywordEnd)) {
            Take();
            return;
        } else if (atName) {
            FailAt(current_.pos, "expected 'object' or 'end' but found " + DescribeToken(current_)
                                     + " (properties must come before child objects)");
        } else {
            FailUnexpected(node.children.empty() ? "property name, 'object' or 'end'" : "'object' or 'end'");
        }
    }
}

// Reads `Name = value`; the current token is the name.
void Parser::ParseProperty(ObjectNode& node, std::unordered_set<std::string>& seen)
{
    const Token name = Take();
    where_ = node.name + "." + name.text;
    if (!seen.insert(name.text).second)
        FailAt(name.pos, "duplicate property " + where_);
    Expect(TokenKind::Equals, "'='");
    Property property;
    property.name = name.text;
    property.pos = name.pos;
    property.value = ParseValue();
    node.properties.push_back(std::move(property));
}

// Reads the value after '=': integer, string, identifier, set or list.
Value Parser::ParseValue()
{
    Value value;
    value.pos = current_.pos;
    switch (current_.kind) {
    case TokenKind::Integer:
        value.kind = Value::Kind::Integer;
        value.integer = Take().integer;
        break;
    case TokenKind::String:
        value.kind = Value::Kind::String;
        value.text = ParseJoinedString();
        break;
    case TokenKind::Identifier:
        value.kind = Value::Kind::Identifier;
        value.text = Take().text;
        break;
    case TokenKind::LeftBracket:
        value.kind = Value::Kind::Set;
        ParseSetItems(value);
        break;
    case TokenKind::LeftParen:
        value.kind = Value::Kind::List;
        ParseListItems(value);
        break;
    default:
        FailUnexpected("value");
    }
    return value;
}

// Reads 'a' + 'b' + ... (line breaks allowed around '+') as one string; the
// current token is the first string.
std::string Parser::ParseJoinedString()
{
    std::string text = Take().text;
    while (At(TokenKind::Plus)) {
        Take();
        text += Expect(TokenKind::String, "string after '+'").text;
    }
    return text;
}

// Reads [a, b, ...]; the current token is '['.
void Parser::ParseSetItems(Value& value)
{
    Take();
    if (At(TokenKind::RightBracket)) {
        Take();
        return;
    }
    value.items.push_back(Expect(TokenKind::Identifier, "identifier or ']'").text);
    while (!At(TokenKind::RightBracket)) {
        Expect(TokenKind::Comma, "',' or ']'");
        value.items.push_back(Expect(TokenKind::Identifier, "identifier").text);
    }
    Take();
}

// Reads ( 'a' 'b' ... ); each item may itself be joined with '+'. The current
// token is '('.
void Parser::ParseListItems(Value& value)
{
    Take();
    while (At(TokenKind::String))
        value.items.push_back(ParseJoinedString());
    Expect(TokenKind::RightParen, "string or ')'");
}

} // namespace

ObjectNode ParseFormDefinition(std::string_view source)
{
    Parser parser(source);
    return parser.ParseDocument();
}

} // namespace formdef
