#pragma once
// TObject and TComponent: every component has a Name and an Owner; an owner
// destroys what it owns, in reverse order of creation.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// An event handler; it receives the component that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    // Throws EInvalidOperation when a sibling under the same owner has the name.
    void SetName(const std::string& name);
    TComponent* Owner() const { return owner_; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
    // The owned component of that name, or null.
    TComponent* FindComponent(const std::string& name) const;

    // True while the component destroys what it owns, on its way out.
    bool Destroying() const { return destroying_; }

    // Called once every stored property has been set by the form reader.
    virtual void Loaded() {}
    // Places the component inside the one the definition nests it in;
    // components that cannot be nested refuse.
    virtual void SetParentComponent(TComponent* parent);

protected:
    // Destroys every owned component, newest first.
    void DestroyComponents();

private:
    void RemoveComponent(TComponent* component);

    std::string name_;
    TComponent* owner_;
    std::vector<TComponent*> components_;
    bool destroying_ = false;
};

// Runs an event handler. An error that leaves it goes to the application's
// error box and stops there, so the event loop goes on.
void CallEvent(const TNotifyEvent& handler, TObject* sender);
