#pragma once
// Second stage of reading a form definition: builds the object tree from the
// tokens. The builder stage turns the tree into components.
//
// Every fault raises EFormError (vcl/exceptions.h) with the message
//   Line L, column C: <Where>: <what>
// where <Where> is "Component.Property" inside a property line, "Component"
// elsewhere inside or at an object, and "(form)" outside any object.

#include "vcl/form_tree.h"

#include <string_view>

namespace formdef {

// Reads the whole text, which must hold exactly one top-level object;
// throws EFormError on any fault and never fails in another way on bad input.
ObjectNode ParseFormDefinition(std::string_view source);

} // namespace formdef
