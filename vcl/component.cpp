/*
 * Keeps ownership and names for components. A component built with an owner adds itself to the
 * owner's list, and the owner deletes every listed component when it goes, newest first. Names are
 * checked for clashes only among one owner's components. CallEvent keeps an exception thrown by a
 * handler out of the event loop.
 */
#include "vcl/component.h"

#include "vcl/application.h"
#include "vcl/exceptions.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner)
{
    if (owner_ != nullptr)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_ != nullptr)
        owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents()
{
    destroying_ = true;
    // Newest first, so that a component goes before the ones it was built on.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Clearing owner_ first means the child's destructor skips RemoveComponent, so it never
        // edits this list while the loop is emptying it.
        last->owner_ = nullptr;
        delete last;
    }
    destroying_ = false;
}

void TComponent::SetName(const std::string& name)
{
    if (name == name_)
        return;
    // FindComponent never matches an empty name, so any number of unnamed siblings may coexist.
    if (owner_ != nullptr && !name.empty() && owner_->FindComponent(name) != nullptr)
        throw EInvalidOperation("A component named " + name + " already exists");
    name_ = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (TComponent* component : components_)
        if (component->name_ == name)
            return component;
    return nullptr;
}

void TComponent::SetParentComponent(TComponent* parent)
{
    throw EInvalidOperation(Name() + " cannot be placed inside " + parent->Name());
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (destroying_)
        return;
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
}

void CallEvent(const TNotifyEvent& handler, TObject* sender)
{
    if (!handler)
        return;
    try {
        handler(sender);
    } catch (...) {
        Application().HandleException(std::current_exception());
    }
}
