#pragma once
// What a property setter may ask of the form reader while one stored value
// is applied: the value in the type it needs, the form's handlers, and
// references to other components (filled once every component exists).
// Every refusal throws EFormError naming line, column and Component.Property.

#include "vcl/color.h"
#include "vcl/component.h"
#include "vcl/form_tree.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class TForm;

class ReadContext {
public:
    explicit ReadContext(TForm& root) : root_(root) {}

    // Where the reader stands, for messages.
    void Enter(const std::string& component, const std::string& property, formdef::SourcePos pos);

    int Int(const formdef::Value& value);
    std::string String(const formdef::Value& value);
    bool Boolean(const formdef::Value& value);
    TColor Color(const formdef::Value& value);
    std::vector<std::string> StringList(const formdef::Value& value);
    TNotifyEvent Event(const formdef::Value& value);
    // The name of the form's handler the value names; an unknown one is an error.
    std::string HandlerName(const formdef::Value& value);

    template <class E> E Enum(const formdef::Value& value, std::initializer_list<std::pair<const char*, E>> names)
    {
        const std::string name = Identifier(value);
        for (const auto& [text, item] : names)
            if (name == text)
                return item;
        Fail("unknown identifier '" + name + "'");
    }
    unsigned Set(const formdef::Value& value, std::initializer_list<std::pair<const char*, unsigned>> names);

    // Asks for the component named by the value; `assign` runs once every
    // component of the form exists.
    void Reference(const formdef::Value& value, std::function<void(TComponent*)> assign);
    // Runs the pending references; an unknown name is an error at its place.
    void ResolveReferences();

    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void FailAt(formdef::SourcePos pos, const std::string& where, const std::string& what) const;

private:
    std::string Identifier(const formdef::Value& value);
    void Expect(const formdef::Value& value, formdef::Value::Kind kind, const char* what);

    struct PendingReference {
        std::string name;
        std::function<void(TComponent*)> assign;
        std::string where;
        formdef::SourcePos pos;
    };

    TForm& root_;
    std::string where_;
    formdef::SourcePos pos_;
    std::vector<PendingReference> references_;
};
