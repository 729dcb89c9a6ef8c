#pragma once
// What TForm asks of the toolkit, supplied by each back end; the rest of the
// form (caption and menu bookkeeping, scaling, keyboard order) is shared.
// Not for users outside the component layer.

class TControl;
class TForm;
struct TFont;

// Shows the form's Caption() as its window's title.
void ShowFormCaption(TForm& form);
// Shows the form's Menu() as its window's menu bar.
void ShowFormMenu(TForm& form);

// The density of the primary screen in pixels per inch; 96 when unknown.
int ScreenPixelsPerInch();
// The height of a font's character cell, as the stored TextHeight measures it.
int MeasuredTextHeight(const TFont& font);

// True when the control's widget takes the focus from the keyboard.
bool TakesFocus(const TControl& control);
