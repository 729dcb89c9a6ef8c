#pragma once
// The last stage of the form reader: builds a form's components from the
// tree of its definition, through the class registry, and binds every
// reference and event. Any unknown name is an EFormError naming line,
// column and Component.Property.

#include <string>
#include <string_view>

class TForm;

// Reads the definition that belongs to the form's class (the text resource
// named after the class in capitals) into the form.
void ReadFormDefinition(TForm& form);

// Reads the given definition text into the form.
void BuildForm(TForm& form, std::string_view source);

// The text of a compiled-in form definition; EFormError when there is none.
std::string LoadFormResource(const std::string& name);
