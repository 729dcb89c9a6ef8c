/*
 * Turns a parsed definition tree into live components on a form: the root's properties go to the
 * form itself, and each child object is created through its registered factory, named, parented,
 * bound to the form's published field of the same name and given its properties, depth first. Only
 * after all are made are references resolved and every published field checked to be filled; then
 * Loaded is called on each created component in creation order, and last on the form.
 */
#include "vcl/form_builder.h"

#include "vcl/class_registry.h"
#include "vcl/exceptions.h"
#include "vcl/form.h"
#include "vcl/form_parser.h"
#include "vcl/read_context.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

class FormBuilder {
public:
    explicit FormBuilder(TForm& form) : form_(form), context_(form) {}

    void Build(const formdef::ObjectNode& root)
    {
        // The root's class must be the form's own class, so the definition of another form is
        // refused before anything is applied.
        if (root.className != form_.ClassName())
            context_.FailAt(root.pos, root.name, "class " + root.className + " does not match form class " + form_.ClassName());
        form_.SetName(root.name);
        ApplyProperties(form_, ClassRegistry().Require(form_.ClassName()), root);
        for (const formdef::ObjectNode& child : root.children)
            CreateComponent(child, form_);
        context_.ResolveReferences();
        CheckEveryFieldFilled(root);
        for (TComponent* component : created_)
            component->Loaded();
        form_.Loaded();
    }

private:
    void CreateComponent(const formdef::ObjectNode& node, TComponent& parent)
    {
        context_.Enter(node.name, "", node.pos);
        const ClassEntry* entry = ClassRegistry().Find(node.className);
        if (entry == nullptr)
            context_.Fail("unknown class " + node.className);
        if (!entry->factory)
            context_.Fail("class " + node.className + " cannot be created");
        TComponent* component = entry->factory(&form_);
        Guarded([&] {
            component->SetName(node.name);
            // Children directly under the form are parented only when they are controls; a
            // non-visual component there has the form only as its owner.
            if (&parent != &form_ || dynamic_cast<TControl*>(component) != nullptr)
                component->SetParentComponent(&parent);
        });
        // Recorded before its properties are applied, so the list is in creation order, parents
        // before their children.
        created_.push_back(component);
        BindField(node, component);
        ApplyProperties(*component, *entry, node);
        for (const formdef::ObjectNode& child : node.children)
            CreateComponent(child, *component);
    }

    void BindField(const formdef::ObjectNode& node, TComponent* component)
    {
        const TPublished::Field* field = form_.Published().FindField(node.name);
        if (field == nullptr)
            context_.Fail(form_.ClassName() + " has no field " + node.name);
        if (!field->assign(form_, component))
            context_.Fail("field " + node.name + " of " + form_.ClassName() + " cannot hold a " + node.className);
    }

    void ApplyProperties(TComponent& component, const ClassEntry& entry, const formdef::ObjectNode& node)
    {
        for (const formdef::Property& property : node.properties) {
            context_.Enter(node.name, property.name, property.pos);
            const PropertySetter* setter = entry.FindProperty(property.name);
            if (setter == nullptr)
                context_.Fail("unknown property " + property.name + " of " + entry.name);
            Guarded([&] { (*setter)(component, property.value, context_); });
        }
    }

    // Runs a step; an error of the component layer is reported at the place
    // the reader stands.
    template <class Step> void Guarded(Step step)
    {
        try {
            step();
        } catch (const EFormError&) {
            // A form error already carries its own line, column and place, so it passes through
            // unchanged; any other component error gets the reader's current place.
            throw;
        } catch (const Exception& error) {
            context_.Fail(error.Message());
        }
    }

    void CheckEveryFieldFilled(const formdef::ObjectNode& root)
    {
        for (const TPublished::Field& field : form_.Published().Fields())
            if (field.get(form_) == nullptr)
                context_.FailAt(root.pos, root.name, "component " + field.name + " is missing from the definition");
    }

    TForm& form_;
    ReadContext context_;
    std::vector<TComponent*> created_;
};

} // namespace

void BuildForm(TForm& form, std::string_view source)
{
    FormBuilder(form).Build(formdef::ParseFormDefinition(source));
}

void ReadFormDefinition(TForm& form)
{
    // The resource name is the class name in capitals: TForm1 gives TFORM1.
    std::string resource = form.ClassName();
    std::transform(resource.begin(), resource.end(), resource.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    BuildForm(form, LoadFormResource(resource));
}
