#pragma once
// The tree a form definition is read into: one ObjectNode per `object ... end`
// block, holding its property lines in source order and then its children.
// Plain data with no behaviour; the builder stage turns it into components.

#include <cstdint>
#include <string>
#include <vector>

namespace formdef {

// A place in the source text. Both counts start at 1; 0 means "not from the
// source". Lines are counted by LF. Columns count characters (UTF-8 code
// points, a tab being one), so they match the caret column an editor shows
// rather than byte offsets.
struct SourcePos {
    int line = 0;
    int column = 0;
};

struct Value {
    enum class Kind { Integer, String, Identifier, Set, List };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;        // Integer
    std::string text;                // String (quotes removed, pieces joined) or Identifier
    std::vector<std::string> items;  // Set: its identifiers; List: its strings
    SourcePos pos;                   // first token of the value
};

struct Property {
    std::string name;  // as written, dotted path included ("Font.Height")
    Value value;
    SourcePos pos;     // first character of the name
};

struct ObjectNode {
    std::string name;
    std::string className;
    SourcePos pos;  // the `object` keyword
    std::vector<Property> properties;
    std::vector<ObjectNode> children;
};

} // namespace formdef
