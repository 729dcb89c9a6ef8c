/*
 * Registers the component layer's classes with the class registry, each with the definition
 * properties that may be stored for it. Every property is a lambda that gets the object, the
 * stored value and the read context. The context converts the value to the wanted kind, and the
 * lambda passes it to the class's setter or field. Setters run as each property is read, so side
 * effects such as alignment and parent-following happen during reading.
 */
#include "vcl/control_properties.h"

#include "vcl/class_registry.h"
#include "vcl/form.h"
#include "vcl/menu.h"
#include "vcl/font_properties.h"
#include "vcl/read_context.h"

namespace {

using formdef::Value;

void RegisterControl(TClassRegistry& registry)
{
    auto control = registry.Register<TControl>("TControl", "TComponent");
    // Left, Top, Width and Height each go through SetBounds alone, so an aligned control with a
    // parent may re-align that parent once per property.
    control.Property("Left", [](TControl& c, const Value& v, ReadContext& r) { c.SetLeft(r.Int(v)); })
        .Property("Top", [](TControl& c, const Value& v, ReadContext& r) { c.SetTop(r.Int(v)); })
        .Property("Width", [](TControl& c, const Value& v, ReadContext& r) { c.SetWidth(r.Int(v)); })
        .Property("Height", [](TControl& c, const Value& v, ReadContext& r) { c.SetHeight(r.Int(v)); })
        .Property("Align", [](TControl& c, const Value& v, ReadContext& r) {
            // Only the three listed names map to a value.
            c.SetAlign(r.Enum<TAlign>(v, {{"alNone", alNone}, {"alTop", alTop}, {"alClient", alClient}}));
        })
        .Property("Enabled", [](TControl& c, const Value& v, ReadContext& r) { c.SetEnabled(r.Boolean(v)); })
        .Property("Visible", [](TControl& c, const Value& v, ReadContext& r) { c.SetVisible(r.Boolean(v)); })
        .Property("TabOrder", [](TControl& c, const Value& v, ReadContext& r) { c.TabOrder = r.Int(v); })
        .Property("Color", [](TControl& c, const Value& v, ReadContext& r) { c.SetColor(r.Color(v)); })
        .Property("ParentColor", [](TControl& c, const Value& v, ReadContext& r) { c.SetParentColor(r.Boolean(v)); })
        .Property("ParentFont", [](TControl& c, const Value& v, ReadContext& r) { c.SetParentFont(r.Boolean(v)); });
    // The getter returns a copy, since the lambda's return type is deduced by value. Writes go
    // through SetFont, so a stored font field that changes the font also turns ParentFont off.
    RegisterFontProperties(control, [](TControl& c) { return c.Font(); },
                           [](TControl& c, const TFont& font) { c.SetFont(font); });
}

void RegisterForm(TClassRegistry& registry)
{
    registry.Register<TWinControl>("TWinControl", "TControl");
    registry.Register<TForm>("TForm", "TWinControl")
        .Property("Caption", [](TForm& f, const Value& v, ReadContext& r) { f.SetCaption(r.String(v)); })
        .Property("Menu", [](TForm& f, const Value& v, ReadContext& r) {
            // A referenced component that is not a TMenu is reported through r.Fail with its name.
            r.Reference(v, [&f, &r](TComponent* target) {
                auto* menu = dynamic_cast<TMenu*>(target);
                if (menu == nullptr)
                    r.Fail("'" + target->Name() + "' is not a menu");
                f.SetMenu(menu);
            });
        })
        .Property("OnCreate", [](TForm& f, const Value& v, ReadContext& r) { f.OnCreate = r.Event(v); })
        .Property("PixelsPerInch", [](TForm& f, const Value& v, ReadContext& r) { f.PixelsPerInch = r.Int(v); })
        .Property("TextHeight", [](TForm& f, const Value& v, ReadContext& r) { f.TextHeight = r.Int(v); })
        .Property("Scaled", [](TForm& f, const Value& v, ReadContext& r) { f.Scaled = r.Boolean(v); })
        .Property("OldCreateOrder", [](TForm& f, const Value& v, ReadContext& r) { f.OldCreateOrder = r.Boolean(v); })
        .Property("Position", [](TForm& f, const Value& v, ReadContext& r) {
            f.Position = r.Enum<TPosition>(v, {{"poDesigned", poDesigned}, {"poDefault", poDefault},
                                               {"poScreenCenter", poScreenCenter}});
        })
        .Property("BorderStyle", [](TForm& f, const Value& v, ReadContext& r) {
            f.BorderStyle = r.Enum<TFormBorderStyle>(v, {{"bsNone", bsNone}, {"bsSingle", bsSingle},
                                                         {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog}});
        })
        .Property("BorderIcons", [](TForm& f, const Value& v, ReadContext& r) {
            // BorderIcons is read as a set of the listed flag names.
            f.BorderIcons = r.Set(v, {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize},
                                      {"biMaximize", biMaximize}, {"biHelp", biHelp}});
        })
        .Property("WindowState", [](TForm& f, const Value& v, ReadContext& r) {
            f.WindowState = r.Enum<TWindowState>(v, {{"wsNormal", wsNormal}, {"wsMinimized", wsMinimized},
                                                     {"wsMaximized", wsMaximized}});
        });
}

} // namespace

void RegisterControlClasses(TClassRegistry& registry)
{
    // Each Register call names the class and the class it derives from, in base-first order;
    // TComponent is the root, so it names none.
    registry.Register<TComponent>("TComponent", "");
    RegisterControl(registry);
    RegisterForm(registry);
}
