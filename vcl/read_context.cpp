/*
 * Converts stored form values into the types property setters need, checking kind and range and
 * throwing EFormError with the place last given by Enter. Handler names must be published methods
 * of the root form; component references wait, with their place, until ResolveReferences runs them
 * once every component exists.
 */
#include "vcl/read_context.h"

#include "vcl/exceptions.h"
#include "vcl/form.h"

#include <limits>

using formdef::Value;

void ReadContext::Enter(const std::string& component, const std::string& property, formdef::SourcePos pos)
{
    // An empty property names the component alone, e.g. "Button1"; otherwise the place reads
    // "Button1.Caption".
    where_ = property.empty() ? component : component + "." + property;
    pos_ = pos;
}

void ReadContext::FailAt(formdef::SourcePos pos, const std::string& where, const std::string& what) const
{
    throw EFormError("Line " + std::to_string(pos.line) + ", column " + std::to_string(pos.column) + ": " + where +
                     ": " + what);
}

void ReadContext::Fail(const std::string& what) const
{
    FailAt(pos_, where_, what);
}

void ReadContext::Expect(const Value& value, Value::Kind kind, const char* what)
{
    if (value.kind != kind)
        Fail(std::string("expected ") + what);
}

int ReadContext::Int(const Value& value)
{
    Expect(value, Value::Kind::Integer, "an integer");
    // A stored integer past the int range fails rather than being truncated.
    if (value.integer < std::numeric_limits<int>::min() || value.integer > std::numeric_limits<int>::max())
        Fail("integer " + std::to_string(value.integer) + " out of range");
    return static_cast<int>(value.integer);
}

std::string ReadContext::String(const Value& value)
{
    Expect(value, Value::Kind::String, "a string");
    return value.text;
}

std::string ReadContext::Identifier(const Value& value)
{
    Expect(value, Value::Kind::Identifier, "an identifier");
    return value.text;
}

bool ReadContext::Boolean(const Value& value)
{
    return Enum<bool>(value, {{"True", true}, {"False", false}});
}

TColor ReadContext::Color(const Value& value)
{
    // An integer is taken bit for bit through the unsigned cast.
    if (value.kind == Value::Kind::Integer)
        return static_cast<TColor>(static_cast<std::uint32_t>(Int(value)));
    const std::string name = Identifier(value);
    if (const auto color = IdentToColor(name))
        return *color;
    Fail("unknown colour '" + name + "'");
}

std::vector<std::string> ReadContext::StringList(const Value& value)
{
    Expect(value, Value::Kind::List, "a list of strings");
    return value.items;
}

unsigned ReadContext::Set(const Value& value, std::initializer_list<std::pair<const char*, unsigned>> names)
{
    Expect(value, Value::Kind::Set, "a set");
    unsigned result = 0;
    for (const std::string& item : value.items) {
        bool known = false;
        // Every name equal to the item adds its bit; a repeated item changes nothing, and an empty
        // set gives 0.
        for (const auto& [text, bit] : names) {
            if (item == text) {
                result |= bit;
                known = true;
            }
        }
        if (!known)
            Fail("unknown set member '" + item + "'");
    }
    return result;
}

std::string ReadContext::HandlerName(const Value& value)
{
    std::string name = Identifier(value);
    if (root_.Published().FindMethod(name) == nullptr)
        Fail("no handler named '" + name + "' in " + root_.ClassName());
    return name;
}

TNotifyEvent ReadContext::Event(const Value& value)
{
    // HandlerName has already failed on an unknown name, so method is not null here; the lambda
    // keeps the form pointer and the call.
    const TPublished::Method* method = root_.Published().FindMethod(HandlerName(value));
    TForm* form = &root_;
    auto call = method->call;
    return [form, call](TObject* sender) { call(*form, sender); };
}

void ReadContext::Reference(const Value& value, std::function<void(TComponent*)> assign)
{
    // The current place is kept with the name, so a later failure still points at this property.
    references_.push_back({Identifier(value), std::move(assign), where_, pos_});
}

void ReadContext::ResolveReferences()
{
    for (const PendingReference& reference : references_) {
        TComponent* target = root_.FindComponent(reference.name);
        if (target == nullptr)
            FailAt(reference.pos, reference.where, "no component named '" + reference.name + "'");
        // Restoring the place lets a Fail inside the setter name the property that asked for the
        // reference.
        where_ = reference.where;
        pos_ = reference.pos;
        try {
            reference.assign(target);
        } catch (const EFormError&) {
            throw;
        } catch (const Exception& error) {
            FailAt(reference.pos, reference.where, error.Message());
        }
    }
    // Reached only when every reference ran; a failure leaves the list uncleared.
    references_.clear();
}
