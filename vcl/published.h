/*
 * Keeps, for one form class, lists of named fields and handlers as type-erased callables. A reader
 * can then assign components and bind events by name without knowing the form's class. AddField
 * and AddMethod return the object, so registrations can be chained.
 */
#pragma once
// What a form class publishes to its definition: the fields that the reader
// fills with the component of the same name, and the handlers that events
// are bound to by name.

#include "vcl/component.h"

#include <functional>
#include <string>
#include <vector>

class TForm;

class TPublished {
public:
    struct Field {
        std::string name;
        std::function<bool(TForm&, TComponent*)> assign; // false: wrong class
        std::function<TComponent*(const TForm&)> get;
    };
    struct Method {
        std::string name;
        std::function<void(TForm&, TObject*)> call;
    };

    // The member pointer is captured by value; each callable casts the form to F, so the form
    // passed must really be an F.
    template <class F, class C> TPublished& AddField(std::string name, C* F::*member)
    {
        fields_.push_back({std::move(name),
                           [member](TForm& form, TComponent* component) {
                               C* typed = dynamic_cast<C*>(component);
                               // Assigned even when the cast fails, so a component of the wrong
                               // class leaves the field null.
                               static_cast<F&>(form).*member = typed;
                               return typed != nullptr;
                           },
                           [member](const TForm& form) -> TComponent* { return static_cast<const F&>(form).*member; }});
        return *this;
    }

    template <class F> TPublished& AddMethod(std::string name, void (F::*method)(TObject*))
    {
        methods_.push_back({std::move(name), [method](TForm& form, TObject* sender) { (static_cast<F&>(form).*method)(sender); }});
        return *this;
    }

    // Linear search; with duplicate names the one added first is found.
    const Field* FindField(const std::string& name) const
    {
        for (const Field& field : fields_)
            if (field.name == name)
                return &field;
        return nullptr;
    }
    const Method* FindMethod(const std::string& name) const
    {
        for (const Method& method : methods_)
            if (method.name == name)
                return &method;
        return nullptr;
    }
    const std::vector<Field>& Fields() const { return fields_; }
    const std::vector<Method>& Methods() const { return methods_; }

private:
    std::vector<Field> fields_;
    std::vector<Method> methods_;
};
