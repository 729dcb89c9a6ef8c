/*
 * Turns the form's class names into objects: each component class is registered under its name
 * with the name of its parent class, a factory that builds it for an owner, and a setter per
 * property that converts the form's Value through ReadContext and stores it on the object.
 * Registration happens once, through RegisterComponentClasses, before any form is read.
 */
#include "ui/register_components.h"

#include "ui/color_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/font_dialog.h"
#include "ui/main_menu.h"
#include "ui/memo.h"
#include "ui/panel.h"
#include "ui/speed_button.h"
#include "vcl/class_registry.h"
#include "vcl/font_properties.h"
#include "vcl/read_context.h"

namespace {

using formdef::Value;

// Every registered class gets its factory from here, so each needs a constructor taking only the
// owning component.
template <class T> std::function<TComponent*(TComponent*)> Factory()
{
    return [](TComponent* owner) { return new T(owner); };
}

void RegisterToolbar(TClassRegistry& registry)
{
    registry.Register<TPanel>("TPanel", "TWinControl", Factory<TPanel>());
    // Every setter below receives the object being built, the raw value and the ReadContext that
    // converts it, and stores the result.
    registry.Register<TSpeedButton>("TSpeedButton", "TControl", Factory<TSpeedButton>())
        .Property("Flat", [](TSpeedButton& b, const Value& v, ReadContext& r) { b.Flat = r.Boolean(v); })
        .Property("Glyph", [](TSpeedButton& b, const Value& v, ReadContext& r) { b.SetGlyph(r.String(v)); })
        .Property("OnClick", [](TSpeedButton& b, const Value& v, ReadContext& r) {
            // Both the handler and its name are kept; the button's Loaded matches the name against
            // a menu item running the same handler.
            b.OnClick = r.Event(v);
            b.OnClickName = r.HandlerName(v);
        });
}

void RegisterMemo(TClassRegistry& registry)
{
    registry.Register<TMemo>("TMemo", "TWinControl", Factory<TMemo>())
        .Property("ScrollBars", [](TMemo& m, const Value& v, ReadContext& r) {
            // Only these four spellings are mapped, each to the TScrollStyle constant of the same
            // name.
            m.SetScrollBars(r.Enum<TScrollStyle>(v, {{"ssNone", ssNone}, {"ssHorizontal", ssHorizontal},
                                                     {"ssVertical", ssVertical}, {"ssBoth", ssBoth}}));
        })
        .Property("WantTabs", [](TMemo& m, const Value& v, ReadContext& r) { m.SetWantTabs(r.Boolean(v)); })
        .Property("WordWrap", [](TMemo& m, const Value& v, ReadContext& r) { m.SetWordWrap(r.Boolean(v)); })
        .Property("Alignment", [](TMemo& m, const Value& v, ReadContext& r) {
            m.SetAlignment(r.Enum<TAlignment>(
                v, {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}}));
        })
        .Property("Lines.Strings", [](TMemo& m, const Value& v, ReadContext& r) { m.SetLines(r.StringList(v)); });
}

void RegisterMenu(TClassRegistry& registry)
{
    registry.Register<TMainMenu>("TMainMenu", "TComponent", Factory<TMainMenu>());
    registry.Register<TMenuItem>("TMenuItem", "TComponent", Factory<TMenuItem>())
        .Property("Caption", [](TMenuItem& i, const Value& v, ReadContext& r) { i.SetCaption(r.String(v)); })
        .Property("ShortCut", [](TMenuItem& i, const Value& v, ReadContext& r) {
            const int value = r.Int(v);
            // The shortcut must fit in 16 bits before the cast: 65535 is taken, while 65536 or -1
            // goes to r.Fail.
            if (value < 0 || value > 0xFFFF)
                r.Fail("shortcut " + std::to_string(value) + " out of range");
            i.SetShortCut(static_cast<TShortCut>(value));
        })
        .Property("Bitmap", [](TMenuItem& i, const Value& v, ReadContext& r) { i.SetBitmap(r.String(v)); })
        .Property("GroupIndex", [](TMenuItem& i, const Value& v, ReadContext& r) { i.GroupIndex = r.Int(v); })
        .Property("ImageIndex", [](TMenuItem& i, const Value& v, ReadContext& r) { i.ImageIndex = r.Int(v); })
        .Property("OnClick", [](TMenuItem& i, const Value& v, ReadContext& r) {
            i.OnClick = r.Event(v);
            i.OnClickName = r.HandlerName(v);
        });
}

// Design-time places of the non-visual components: read and kept nowhere.
template <class T> void IgnoreDesignPosition(ClassBuilder<T>& builder)
{
    builder.Property("Left", [](T&, const Value& v, ReadContext& r) { r.Int(v); })
        .Property("Top", [](T&, const Value& v, ReadContext& r) { r.Int(v); });
}

void RegisterDialogs(TClassRegistry& registry)
{
    auto open = registry.Register<TOpenDialog>("TOpenDialog", "TComponent", Factory<TOpenDialog>());
    open.Property("Filter", [](TOpenDialog& d, const Value& v, ReadContext& r) { d.Filter = r.String(v); })
        .Property("FilterIndex", [](TOpenDialog& d, const Value& v, ReadContext& r) { d.FilterIndex = r.Int(v); })
        .Property("DefaultExt", [](TOpenDialog& d, const Value& v, ReadContext& r) { d.DefaultExt = r.String(v); })
        .Property("FileName", [](TOpenDialog& d, const Value& v, ReadContext& r) { d.FileName = r.String(v); })
        .Property("InitialDir", [](TOpenDialog& d, const Value& v, ReadContext& r) { d.InitialDir = r.String(v); })
        .Property("Title", [](TOpenDialog& d, const Value& v, ReadContext& r) { d.Title = r.String(v); })
        .Property("Options", [](TOpenDialog& d, const Value& v, ReadContext& r) {
            d.Options = r.Set(v, {{"ofHideReadOnly", ofHideReadOnly}, {"ofEnableSizing", ofEnableSizing}});
        });
    IgnoreDesignPosition(open);
    // TSaveDialog registers no properties of its own, and TOpenDialog is named as its parent.
    registry.Register<TSaveDialog>("TSaveDialog", "TOpenDialog", Factory<TSaveDialog>());
    auto color = registry.Register<TColorDialog>("TColorDialog", "TComponent", Factory<TColorDialog>());
    IgnoreDesignPosition(color);
    auto font = registry.Register<TFontDialog>("TFontDialog", "TComponent", Factory<TFontDialog>());
    // The font properties go through a getter that returns the dialog's Font and a setter that
    // assigns a whole TFont back.
    RegisterFontProperties(font, [](TFontDialog& d) { return d.Font; },
                           [](TFontDialog& d, const TFont& value) { d.Font = value; });
    IgnoreDesignPosition(font);
}

} // namespace

void RegisterComponentClasses()
{
    // A function-local static runs its initializer once, even with concurrent first calls, so the
    // classes cannot be registered twice.
    static const bool registered = [] {
        TClassRegistry& registry = ClassRegistry();
        RegisterToolbar(registry);
        RegisterMemo(registry);
        RegisterMenu(registry);
        RegisterDialogs(registry);
        return true;
    }();
    (void)registered;
}
