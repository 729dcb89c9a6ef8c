/*
 * Stores component classes by name, each linked to an already registered base, and resolves a
 * property by searching the class and then its bases in turn.
 */
#include "vcl/class_registry.h"

#include "vcl/control_properties.h"
#include "vcl/exceptions.h"

const PropertySetter* ClassEntry::FindProperty(const std::string& property) const
{
    // A setter in a derived class hides a base setter of the same name, because the search stops
    // at the first match.
    for (const ClassEntry* entry = this; entry != nullptr; entry = entry->base) {
        const auto found = entry->properties.find(property);
        if (found != entry->properties.end())
            return &found->second;
    }
    return nullptr;
}

ClassEntry& TClassRegistry::Add(const std::string& name, const std::string& base,
                                std::function<TComponent*(TComponent*)> factory)
{
    if (classes_.count(name) != 0)
        throw EInvalidOperation("Class " + name + " is registered twice");
    auto entry = std::make_unique<ClassEntry>();
    entry->name = name;
    // The base must be registered first; otherwise Require throws before anything is stored.
    entry->base = base.empty() ? nullptr : &Require(base);
    entry->factory = std::move(factory);
    ClassEntry& result = *entry;
    // Entries live behind unique_ptr, so the returned reference and the base pointers stay valid
    // as the map grows.
    classes_.emplace(name, std::move(entry));
    return result;
}

const ClassEntry* TClassRegistry::Find(const std::string& name) const
{
    const auto found = classes_.find(name);
    return found == classes_.end() ? nullptr : found->second.get();
}

const ClassEntry& TClassRegistry::Require(const std::string& name) const
{
    const ClassEntry* entry = Find(name);
    if (entry == nullptr)
        throw EInvalidOperation("Class " + name + " is not registered");
    return *entry;
}

TClassRegistry& ClassRegistry()
{
    // The registry is made and filled with the control classes on the first call; the pointer is
    // never freed.
    static TClassRegistry* registry = [] {
        auto* created = new TClassRegistry;
        RegisterControlClasses(*created);
        return created;
    }();
    return *registry;
}
