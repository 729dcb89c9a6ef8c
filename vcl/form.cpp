/*
 * Keeps a form's caption and menu, scales a loaded form from its stored density to the screen's,
 * builds it from its definition and runs OnCreate, and finds the first control in keyboard order;
 * the native back end shows caption and menu and supplies the density, the text measurement and
 * whether a control takes the focus.
 */
#include "vcl/form.h"

#include "vcl/form_builder.h"
#include "vcl/form_native.h"

#include <algorithm>
#include <cmath>
#include <vector>

void TForm::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    ShowFormCaption(*this);
}

void TForm::SetMenu(TMenu* menu)
{
    if (menu == menu_)
        return;
    menu_ = menu;
    ShowFormMenu(*this);
}

void TForm::ApplyBounds()
{
    PlaceWindow();
}

namespace {

// Rounds half away from zero: 13 * 120 / 96 = 16.25 gives 16.
int ScaledValue(int value, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// Every control inside `container` (and inside those) scaled by
// numerator / denominator: edges directly, sizes as the difference of the
// scaled edges.
void ScaleControls(TWinControl& container, int numerator, int denominator)
{
    for (int i = 0; i < container.ControlCount(); ++i) {
        TControl* control = container.Controls(i);
        const int left = ScaledValue(control->Left(), numerator, denominator);
        const int top = ScaledValue(control->Top(), numerator, denominator);
        // Scaling the right and bottom edges rather than the sizes keeps neighbouring controls
        // touching: left 10 and width 10 at 1.25 give edges 13 and 25, so width 12, where scaling
        // the width alone would give 13 and overlap a neighbour starting at 25.
        const int right = ScaledValue(control->Left() + control->Width(), numerator, denominator);
        const int bottom = ScaledValue(control->Top() + control->Height(), numerator, denominator);
        control->SetBounds(left, top, right - left, bottom - top);
        if (auto* inner = dynamic_cast<TWinControl*>(control))
            ScaleControls(*inner, numerator, denominator);
    }
}

} // namespace

void TForm::Loaded()
{
    TWinControl::Loaded();
    // At the stored 96 pixels per inch (the usual screen) this changes nothing.
    if (Scaled)
        ScaleForScreenDensity(ScreenPixelsPerInch());
}

void TForm::ScaleForScreenDensity(int pixelsPerInch)
{
    // Nothing to do at the stored density; a non-positive PixelsPerInch or TextHeight is never
    // used as a divisor.
    if (pixelsPerInch == PixelsPerInch || PixelsPerInch <= 0 || TextHeight <= 0)
        return;
    TFont font = Font();
    // Height -11 at 96 going to 120 becomes -13.75, rounded to -14.
    font.Height = ScaledValue(font.Height, pixelsPerInch, PixelsPerInch);
    SetFont(font);
    const int measured = MeasuredTextHeight(font);
    // Controls follow the ratio of measured to stored text height, not the density ratio, so the
    // layout stays in step with the text.
    if (measured != TextHeight)
        ScaleControls(*this, measured, TextHeight);
    // Stored after scaling, so a second call with the same density returns at once.
    PixelsPerInch = pixelsPerInch;
    AlignControls();
}

void TForm::ReadDefinitionAndCreate()
{
    ReadFormDefinition(*this);
    CallEvent(OnCreate, this);
}

namespace {

// The control with the lowest TabOrder among a container's children that
// takes the focus, searching each child container in its own order.
TControl* FirstFocusableIn(const TWinControl& container)
{
    std::vector<TControl*> ordered;
    for (int i = 0; i < container.ControlCount(); ++i)
        ordered.push_back(container.Controls(i));
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
    for (TControl* control : ordered) {
        if (!control->Enabled() || !control->Visible() || control->Handle() == nullptr)
            continue;
        if (TakesFocus(*control))
            return control;
        if (auto* inner = dynamic_cast<const TWinControl*>(control))
            if (TControl* found = FirstFocusableIn(*inner))
                return found;
    }
    return nullptr;
}

} // namespace

TControl* TForm::FirstFocusableControl() const
{
    return FirstFocusableIn(*this);
}
