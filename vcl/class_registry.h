#pragma once
// The class registry: every component class the form definition may name,
// with how to make one and the properties it accepts. Registering a name
// twice is an error; `Find` returns null for an unknown name, `Require`
// throws.

#include "vcl/component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace formdef {
struct Value;
}
class ReadContext;

using PropertySetter = std::function<void(TComponent&, const formdef::Value&, ReadContext&)>;

struct ClassEntry {
    std::string name;
    const ClassEntry* base = nullptr;
    std::function<TComponent*(TComponent* owner)> factory; // empty: abstract
    std::map<std::string, PropertySetter> properties;

    // The setter of a property of this class or one of its bases, or null.
    const PropertySetter* FindProperty(const std::string& property) const;
};

template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(ClassEntry& entry) : entry_(entry) {}
    ClassBuilder& Property(const std::string& name, std::function<void(T&, const formdef::Value&, ReadContext&)> setter)
    {
        entry_.properties[name] = [setter](TComponent& component, const formdef::Value& value, ReadContext& context) {
            setter(static_cast<T&>(component), value, context);
        };
        return *this;
    }

private:
    ClassEntry& entry_;
};

class TClassRegistry {
public:
    // Registers class `name` deriving from the registered class `base`
    // (empty for a root). With a null factory the class is abstract.
    template <class T>
    ClassBuilder<T> Register(const std::string& name, const std::string& base,
                             std::function<TComponent*(TComponent*)> factory = {})
    {
        return ClassBuilder<T>(Add(name, base, std::move(factory)));
    }

    const ClassEntry* Find(const std::string& name) const;
    const ClassEntry& Require(const std::string& name) const;

private:
    ClassEntry& Add(const std::string& name, const std::string& base, std::function<TComponent*(TComponent*)> factory);

    std::map<std::string, std::unique_ptr<ClassEntry>> classes_;
};

// The registry of this program; the component layer's own classes (TControl,
// TWinControl, TForm) are in it from the start.
TClassRegistry& ClassRegistry();
