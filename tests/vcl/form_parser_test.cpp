// Tests for reading form definitions: tokenizer and parser together, checked
// through the tree they build and the messages they raise.

#include "vcl/exceptions.h"
#include "vcl/form_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using formdef::ObjectNode;
using formdef::ParseFormDefinition;
using formdef::SourcePos;
using formdef::Value;

// Formats a position as "@line:column" for the tree dumps.
std::string At(SourcePos pos)
{
    std::ostringstream out;
    out << "@" << pos.line << ":" << pos.column;
    return out.str();
}

// Strings are shown in double quotes so that empty, joined and quoted ones
// are told apart in the expected text.
std::string DumpValue(const Value& value)
{
    // Set items are comma-separated. Each list item is written as a space and a quoted string, so
    // an empty list shows "list ( )" and a list of one empty string "list ( "" )".
    std::ostringstream out;
    switch (value.kind) {
    case Value::Kind::Integer: out << "int " << value.integer; break;
    case Value::Kind::String: out << "str \"" << value.text << "\""; break;
    case Value::Kind::Identifier: out << "id " << value.text; break;
    case Value::Kind::Set:
        out << "set [";
        for (std::size_t i = 0; i < value.items.size(); ++i)
            out << (i == 0 ? "" : ", ") << value.items[i];
        out << "]";
        break;
    case Value::Kind::List:
        out << "list (";
        for (const std::string& item : value.items)
            out << " \"" << item << "\"";
        out << " )";
        break;
    }
    return out.str();
}

// Writes the node, then each property with its own position and its value's position, then the
// children one level deeper. Each level indents two more spaces.
void Dump(const ObjectNode& node, int depth, std::ostringstream& out)
{
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out << indent << node.name << ": " << node.className << " " << At(node.pos) << "\n";
    for (const formdef::Property& property : node.properties)
        out << indent << "  " << property.name << " " << At(property.pos) << " = " << DumpValue(property.value)
            << " " << At(property.value.pos) << "\n";
    for (const ObjectNode& child : node.children)
        Dump(child, depth + 1, out);
}

// Dumps the whole tree from depth 0.
std::string Dump(const ObjectNode& root)
{
    std::ostringstream out;
    Dump(root, 0, out);
    return out.str();
}

// The message of the EFormError the source raises, or a marker if it parses.
std::string ErrorOf(std::string_view source)
{
    // Only EFormError is caught; any other exception leaves this function and fails the test.
    try {
        ParseFormDefinition(source);
    } catch (const EFormError& error) {
        return error.Message();
    }
    return "(no error)";
}

// The single property value of `object F: T  P = <value>  end`.
Value ValueOf(const std::string& valueText)
{
    // Wraps the text in a one-property object. If parsing yields no property, a default Value is
    // returned, since front() on an empty vector is undefined.
    const ObjectNode root = ParseFormDefinition("object F: T\n  P = " + valueText + "\nend\n");
    EXPECT_EQ(root.properties.size(), 1u);
    return root.properties.empty() ? Value{} : root.properties.front().value;
}

// The expected positions depend on every character of this text, including the leading spaces, the
// Cyrillic letters and the comment on Panel2's line; an edit here moves them.
const char* const kRepresentative = R"(object Form1: TForm1
  Left = 197
  Caption = 'NewDocument'
  Font.Height = -11
  Font.Style = []
  BorderIcons = [biSystemMenu, biMinimize, biMaximize]
  OnCreate = FormCreate
  Color = clBtnFace
  ShortCut = 16462
  Tag = $7F
  Filter = 'Текстовые|*.txt|Свои|*.myf'
  Lines.Strings = (
    '')
  object Panel1: TPanel
    Align = alTop
  end
  object Panel2: TPanel  // holds the buttons
    Hint = 'It''s ' +
      'joined'
    object Button1: TButton
      Tag = +5
      Items = ('one' 'two'
        'th' + 'ree')
    end
  end
end
)";

// For example, in "  Left = 197" the name starts at column 3 and the value at column 10. The
// two-line Hint keeps its first string's position, 18:12. "$7F" gives 127 and "+5" gives 5, the
// doubled quote becomes one quote, and '+' joins strings both in a property and inside a list.
TEST(FormParserTree, RepresentativeDefinition)
{
    const char* const expected = R"(Form1: TForm1 @1:1
  Left @2:3 = int 197 @2:10
  Caption @3:3 = str "NewDocument" @3:13
  Font.Height @4:3 = int -11 @4:17
  Font.Style @5:3 = set [] @5:16
  BorderIcons @6:3 = set [biSystemMenu, biMinimize, biMaximize] @6:17
  OnCreate @7:3 = id FormCreate @7:14
  Color @8:3 = id clBtnFace @8:11
  ShortCut @9:3 = int 16462 @9:14
  Tag @10:3 = int 127 @10:9
  Filter @11:3 = str "Текстовые|*.txt|Свои|*.myf" @11:12
  Lines.Strings @12:3 = list ( "" ) @12:19
  Panel1: TPanel @14:3
    Align @15:5 = id alTop @15:13
  Panel2: TPanel @17:3
    Hint @18:5 = str "It's joined" @18:12
    Button1: TButton @20:5
      Tag @21:7 = int 5 @21:13
      Items @22:7 = list ( "one" "two" "three" ) @22:15
)";
    EXPECT_EQ(Dump(ParseFormDefinition(kRepresentative)), expected);
}

// The minus applies to hex too: -$8000000000000000 reaches the lowest 64-bit value, although
// $8000000000000000 alone is out of range. Leading zeros stay decimal, and "//" and a tab inside
// quotes are kept as string text.
TEST(FormParserTree, ValueForms)
{
    const struct {
        const char* text;
        const char* dump;
    } cases[] = {
        {"9223372036854775807", "int 9223372036854775807"},
        {"-9223372036854775808", "int -9223372036854775808"},
        {"$7FFFFFFFFFFFFFFF", "int 9223372036854775807"},
        {"-$8000000000000000", "int -9223372036854775808"},
        {"$ff", "int 255"},
        {"-0", "int 0"},
        {"007", "int 7"},
        {"''", "str \"\""},
        {"''''", "str \"'\""},
        {"'a''''b'", "str \"a''b\""},
        {"'a'+'b' + 'c'", "str \"abc\""},
        {"'a'\n    + ''\n    + 'b'", "str \"ab\""},
        {"'tab\there // not a comment'", "str \"tab\there // not a comment\""},
        {"True", "id True"},
        {"_x9", "id _x9"},
        {"[ ]", "set []"},
        {"[a,b]", "set [a, b]"},
        {"[\n    a ,\n    b\n  ]", "set [a, b]"},
        {"()", "list ( )"},
        {"('a''b' '' 'c'\n + 'd')", "list ( \"a'b\" \"\" \"cd\" )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DumpValue(ValueOf(c.text)), c.dump);
    }
}

// Byte-order mark, CRLF, tabs and keyword case all change what the reader
// must skip or count; positions show whether it got them right.
TEST(FormParserTree, LayoutAndKeywordCase)
{
    // The byte-order mark takes no column, so OBJECT is at 1:1. The tab counts as one column,
    // putting Left at 2:2 and its value at 2:9. CR before LF adds no column. Keywords match in any
    // case, and a child may start, and end, on one line.
    const std::string source = "\xEF\xBB\xBFOBJECT F: T\r\n"
                             "\tLeft = 1 // Ж comment\r\n"
                             "  Object G: T Top = 2 End\r\n"
                             "eNd\r\n";
    EXPECT_EQ(Dump(ParseFormDefinition(source)), "F: T @1:1\n"
                                                "  Left @2:2 = int 1 @2:9\n"
                                                "  G: T @3:3\n"
                                                "    Top @3:15 = int 2 @3:21\n");
}

// Names keep their case, so names differing only in case are distinct.
TEST(FormParserTree, NamesAreCaseSensitive)
{
    // Keywords ignore case, but Left and left are two properties here, and a child named A does
    // not clash with the root named a.
    const ObjectNode root = ParseFormDefinition("object a: T\n  Left = 1\n  left = 2\n"
                                                "  object A: T\n  end\nend");
    EXPECT_EQ(Dump(root), "a: T @1:1\n"
                          "  Left @2:3 = int 1 @2:10\n"
                          "  left @3:3 = int 2 @3:10\n"
                          "  A: T @4:3\n");
}

// Place is "(form)" outside any object, the object's name in its body, or Object.Property on a
// property line. Errors at end of input point to column 1 of the line after the last newline. A
// component name must be unique across the whole tree: Panel1 under Panel2 clashes with Panel1
// under Form1, and a child named Form1 clashes with the root.
TEST(FormParserErrors, MessageNamesLineColumnAndPlace)
{
    const std::string form = "object Form1: TForm1\n";
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        // Outside any object.
        {"", "Line 1, column 1: (form): expected 'object' but found end of input"},
        {"  // only a comment\n\n", "Line 3, column 1: (form): expected 'object' but found end of input"},
        {"form Form1: TForm1\nend", "Line 1, column 1: (form): expected 'object' but found 'form'"},
        {"object A: T\nend\nobject B: T\nend\n", "Line 3, column 1: (form): expected end of input but found 'object'"},
        {"object A: T\nend.", "Line 2, column 4: (form): unexpected character '.'"},
        {"// \xC0\xAF\nobject A: T\nend", "Line 1, column 4: (form): invalid UTF-8 byte 0xC0"},
        {"object A: T\nend\n// \xE2\x82", "Line 3, column 4: (form): invalid UTF-8 byte 0xE2"},
        // Object headers.
        {"object 1: T\nend", "Line 1, column 8: (form): expected component name but found '1'"},
        {"object Form1 TForm1\nend", "Line 1, column 14: Form1: expected ':' but found 'TForm1'"},
        {"object Form1: Forms.TForm1\nend",
         "Line 1, column 15: Form1: expected class name but found 'Forms.TForm1'"},
        {form + "  object Panel1: TPanel\n  end\n  object Panel2: TPanel\n    object Panel1: TPanel\n"
                "    end\n  end\nend",
         "Line 5, column 12: Panel2: duplicate component name Panel1"},
        {form + "  object Form1: TPanel\n  end\nend", "Line 2, column 10: Form1: duplicate component name Form1"},
        // Object bodies.
        {form + "  Left = 1\n", "Line 3, column 1: Form1: expected property name, 'object' or 'end' but found end of input"},
        {form + "  object P: T\n  end\n", "Line 4, column 1: Form1: expected 'object' or 'end' but found end of input"},
        {form + "  object Panel1: TPanel\n  end\n  Caption = 'x'\nend",
         "Line 4, column 3: Form1: expected 'object' or 'end' but found 'Caption' (properties must come before child objects)"},
        {form + "  Caption = 'a' 'b'\nend",
         "Line 2, column 17: Form1: expected property name, 'object' or 'end' but found a string"},
        {form + "  Сaption = 'x'\nend", "Line 2, column 3: Form1: unexpected character 'С'"},
        {form + "  Font. = 1\nend", "Line 2, column 8: Form1: expected identifier after '.' but found space"},
        {form + "  Left = 1\x01\nend", "Line 2, column 11: Form1: invalid control character U+0001"},
        {"object Form1: TForm1 // note\x7F\nend", "Line 1, column 29: Form1: invalid control character U+007F in comment"},
        // Property lines.
        {form + "  Left\nend", "Line 3, column 1: Form1.Left: expected '=' but found 'end'"},
        {form + "  Left =\nend", "Line 3, column 1: Form1.Left: expected value but found 'end'"},
        {form + "  Align = END\nend", "Line 2, column 11: Form1.Align: expected value but found 'END'"},
        {form + "  Menu = Form1.Menu1\nend", "Line 2, column 10: Form1.Menu: expected value but found 'Form1.Menu1'"},
        {form + "  Font.Height = 1\n  Font.Height = 2\nend",
         "Line 3, column 3: Form1.Font.Height: duplicate property Form1.Font.Height"},
        // Integers.
        {form + "  Left = 9223372036854775808\nend",
         "Line 2, column 10: Form1.Left: integer 9223372036854775808 is out of range: "
         "expected a value from -9223372036854775808 to 9223372036854775807"},
        {form + "  Left = -9223372036854775809\nend",
         "Line 2, column 10: Form1.Left: integer -9223372036854775809 is out of range: "
         "expected a value from -9223372036854775808 to 9223372036854775807"},
        {form + "  Left = $8000000000000000\nend",
         "Line 2, column 10: Form1.Left: integer $8000000000000000 is out of range: "
         "expected a value from -9223372036854775808 to 9223372036854775807"},
        {form + "  Tag = $\nend", "Line 2, column 10: Form1.Tag: expected hexadecimal digit after '$' but found end of line"},
        {form + "  Tag = $7G\nend", "Line 2, column 11: Form1.Tag: expected hexadecimal digit but found 'G'"},
        {form + "  Left = 12px\nend", "Line 2, column 12: Form1.Left: expected digit but found 'p'"},
        {form + "  Left = - 5\nend", "Line 2, column 11: Form1.Left: expected digit or '$' after '-' but found space"},
        // Strings: columns count characters, so the Cyrillic letters count one each.
        {form + "  Caption = 'abc\n  def'\nend",
         "Line 2, column 13: Form1.Caption: unterminated string: expected a closing ' on the same line"},
        {"object F: T\n  S = 'x", "Line 2, column 7: F.S: unterminated string: expected a closing ' on the same line"},
        {form + "  Caption = 'Жж' + 5\nend", "Line 2, column 20: Form1.Caption: expected string after '+' but found '5'"},
        {form + "  Caption = 'a' +\nend", "Line 3, column 1: Form1.Caption: expected string after '+' but found 'end'"},
        {form + "  Caption = 'Жж\xFF'\nend", "Line 2, column 16: Form1.Caption: invalid UTF-8 byte 0xFF"},
        {form + "  Caption = '\xED\xA0\x80'\nend", "Line 2, column 14: Form1.Caption: invalid UTF-8 byte 0xED"},
        // Sets and lists.
        {form + "  Style = [fsBold,]\nend", "Line 2, column 19: Form1.Style: expected identifier but found ']'"},
        {form + "  Style = [fsBold fsItalic]\nend",
         "Line 2, column 19: Form1.Style: expected ',' or ']' but found 'fsItalic'"},
        {form + "  Style = [1]\nend", "Line 2, column 12: Form1.Style: expected identifier or ']' but found '1'"},
        {form + "  Style = [fsBold\nend", "Line 3, column 1: Form1.Style: expected ',' or ']' but found 'end'"},
        {form + "  Lines = (1)\nend", "Line 2, column 12: Form1.Lines: expected string or ')' but found '1'"},
        {form + "  Lines = (\n    'a'\n", "Line 4, column 1: Form1.Lines: expected string or ')' but found end of input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(ErrorOf(c.source), c.message);
    }
}

// One `object` line per level, each a child of the one before.
std::string Nested(int levels)
{
    // levels object lines followed by as many end lines, so line levels+1 is the first end.
    std::string source;
    for (int i = 1; i <= levels; ++i)
        source += "object C" + std::to_string(i) + ": T\n";
    for (int i = 1; i <= levels; ++i)
        source += "end\n";
    return source;
}

TEST(FormParserErrors, NestingIsBoundedAt64Levels)
{
    const ObjectNode root = ParseFormDefinition(Nested(64));
    const ObjectNode* deepest = &root;
    // The root counts as level 1, and the walk follows first children down to the deepest.
    int depth = 1;
    for (; !deepest->children.empty(); ++depth)
        deepest = &deepest->children.front();
    EXPECT_EQ(depth, 64);
    EXPECT_EQ(deepest->name, "C64");

    const std::string message = "Line 65, column 1: C64: objects nested deeper than 64 levels";
    EXPECT_EQ(ErrorOf(Nested(65)), message);
    // Far deeper input must fail the same way instead of exhausting the stack.
    EXPECT_EQ(ErrorOf(Nested(200000)), message);
}

// Long runs that a careless reader would recurse on or scan repeatedly: each
// must end quickly in a clean EFormError at the first fault.
TEST(FormParserErrors, HostileRepetitionFailsCleanly)
{
    const std::string form = "object F: T\n  P = ";
    // "  P = " puts the value at column 7, so the first '[' opens the set and the error names the
    // second one at column 8. The unterminated string is reported at its opening quote, column 7.
    EXPECT_EQ(ErrorOf(form + std::string(100000, '[')),
              "Line 2, column 8: F.P: expected identifier or ']' but found '['");
    EXPECT_EQ(ErrorOf(form + std::string(100000, '(')), "Line 2, column 8: F.P: expected string or ')' but found '('");
    EXPECT_EQ(ErrorOf(form + "'" + std::string(1000000, 'x')),
              "Line 2, column 7: F.P: unterminated string: expected a closing ' on the same line");
}

// Random inputs: pure bytes, mutations of a valid definition, and streams of
// valid tokens in random order. Each must parse or raise EFormError with a
// well-formed message pointing inside the input; anything else (another
// exception, a crash, a hang) fails the test.
class FormParserFuzz : public ::testing::Test {
protected:
    // A fixed seed keeps input numbers in failure messages reproducible.
    std::mt19937 random_{20240501u};

    // Draws 0..n-1 by modulo; n must be above zero.
    std::size_t Below(std::size_t n) { return random_() % n; }

    std::string RandomBytes()
    {
        // Length 0..79, with any byte value, NUL included.
        std::string text(Below(80), '\0');
        for (char& c : text)
            c = static_cast<char>(random_() & 0xFF);
        return text;
    }

    // Applies 1..4 random edits to the valid definition: overwrite a byte, insert one, or erase
    // 1..8 bytes. std::string::erase stops at the end.
    std::string Mutated()
    {
        std::string text = kRepresentative;
        const std::size_t edits = 1 + Below(4);
        // Stops if erasing has emptied the text, since Below(0) would divide by zero.
        for (std::size_t i = 0; i < edits && !text.empty(); ++i) {
            const std::size_t at = Below(text.size());
            const char byte = static_cast<char>(random_() & 0xFF);
            switch (Below(3)) {
            case 0: text[at] = byte; break;
            case 1: text.insert(at, 1, byte); break;
            default: text.erase(at, 1 + Below(8)); break;
            }
        }
        return text;
    }

    std::string TokenSoup()
    {
        static const char* const pieces[] = {
            "object ", "end ", "A", "B1", "Font.Height", ": ", "= ", "-7", "$7F", "'x'", "''", "'Ж'",
            " + ", "[", "]", ", ", "(", ")", "\n", "\r\n", "\t", "// c\n", ".", "-", "\x01", "\xC3",
        };
        // Starts with a valid header so the random tokens reach an object body; nothing closes it
        // unless an "end " piece comes up.
        std::string text = "object F: T\n";
        const std::size_t count = Below(40);
        for (std::size_t i = 0; i < count; ++i)
            text += pieces[Below(std::size(pieces))];
        return text;
    }

    // Checks the message form and that its line and column lie in the input.
    static void CheckMessage(const std::string& source, const std::string& message)
    {
        // The line and column must be decimal, and the place "(form)" or a dotted identifier path,
        // followed by a non-empty one-line text.
        static const std::regex shape(R"(Line ([0-9]+), column ([0-9]+): )"
                                      R"((\(form\)|[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z_][A-Za-z0-9_]*)*): [^\n]+)");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(message, match, shape)) << message;
        // Counting lines as newlines plus one still admits errors at column 1 after a final
        // newline.
        const long lines = static_cast<long>(std::count(source.begin(), source.end(), '\n')) + 1;
        const long line = std::stol(match[1].str());
        const long column = std::stol(match[2].str());
        EXPECT_TRUE(line >= 1 && line <= lines) << message;
        // Columns count characters, so the byte length plus one is a loose upper bound.
        EXPECT_TRUE(column >= 1 && column <= static_cast<long>(source.size()) + 1) << message;
    }
};

TEST_F(FormParserFuzz, ArbitraryInputParsesOrRaisesFormError)
{
    int parsed = 0;
    for (int i = 0; i < 6000; ++i) {
        // The three generators take turns by i % 3, 2000 inputs each.
        const std::string source = i % 3 == 0 ? RandomBytes() : i % 3 == 1 ? Mutated() : TokenSoup();
        // An exactly sized copy, with no terminating NUL after it, lets a
        // sanitizer build catch any read past the end.
        const std::vector<char> buffer(source.begin(), source.end());
        try {
            ParseFormDefinition(std::string_view(buffer.data(), buffer.size()));
            ++parsed;
        } catch (const EFormError& error) {
            CheckMessage(source, error.Message());
        }
        // FAIL() is fatal, so the test stops at the first failing input and shows its number and
        // text.
        if (HasFailure())
            FAIL() << "on input #" << i << ":\n" << source;
    }
    // Without some successes the generators would only probe the first token.
    EXPECT_GT(parsed, 0);
}

} // namespace
