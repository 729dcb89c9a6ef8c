#pragma once
// TMenuItem: one entry of the menu tree: a command with its caption,
// picture and shortcut, a separator ("-"), or a submenu holding items.

#include "vcl/component.h"
#include "vcl/shortcut.h"

#include <string>
#include <vector>

// The back end's names for its own objects (NativeMenu, ...).
#include "native_types.h"

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    TShortCut ShortCut() const { return shortcut_; }
    void SetShortCut(TShortCut shortcut) { shortcut_ = shortcut; }
    const std::string& Bitmap() const { return bitmap_; }
    // Names the compiled-in picture; EInvalidOperation when there is none.
    void SetBitmap(const std::string& name);
    bool IsSeparator() const { return caption_ == "-"; }

    // Stored settings that change nothing on screen.
    int GroupIndex = 0;
    int ImageIndex = -1;

    TNotifyEvent OnClick;
    // The name of the form's handler that OnClick runs; empty when none.
    std::string OnClickName;

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    TMenuItem* Parent() const { return parent_; }
    void Add(TMenuItem* item);
    void SetParentComponent(TComponent* parent) override;

    // Runs the item's handler, as a click on it does.
    void Click();
    // The first item of this subtree, depth-first, whose shortcut is `shortcut`.
    TMenuItem* FindShortCut(TShortCut shortcut);

    // Adds this item's row (and submenu) to a menu of the back end.
    void AddTo(NativeMenu* menu);
    NativeMenuItem* Action() const { return action_; }

private:
    std::string caption_;
    TShortCut shortcut_ = 0;
    std::string bitmap_;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    NativeMenuItem* action_ = nullptr;
};
