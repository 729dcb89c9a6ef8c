#pragma once
// TForm: a top-level window built from its form definition. Its bounds are
// the window's outer bounds; its client area holds the child controls below
// the menu bar.

#include "vcl/control.h"
#include "vcl/published.h"

#include <string>

class TMenu;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poDefault, poScreenCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };

class TForm : public TWinControl {
public:
    ~TForm() override;

    // The class name as the definition names it ("TForm1"); the definition
    // is the text resource of the same name in capitals.
    virtual std::string ClassName() const = 0;
    // The fields and handlers the definition may name.
    virtual const TPublished& Published() const = 0;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    TMenu* Menu() const { return menu_; }
    void SetMenu(TMenu* menu);

    TNotifyEvent OnCreate;

    // Stored settings the window is built with.
    int PixelsPerInch = 96;
    int TextHeight = 13;
    bool Scaled = true;
    bool OldCreateOrder = false;
    TPosition Position = poDesigned;
    TFormBorderStyle BorderStyle = bsSizeable;
    unsigned BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TWindowState WindowState = wsNormal;

    // Reads the definition, then runs OnCreate; an error in OnCreate goes to
    // the error box and construction still succeeds.
    void ReadDefinitionAndCreate();

    void ShowAs(TWindowState state);
    // Minimised to the task bar without being activated; restoring it shows
    // the window in its normal state.
    void ShowMinimizedInactive();
    // The close road: asks nothing; closing the main form ends the event loop.
    void Close();

    NativeWindow* Window() const;

    // Scales the window's font and its controls from the stored density
    // (PixelsPerInch) to a screen of `pixelsPerInch`: the font height in
    // proportion, then, when the font's "0" is no longer TextHeight pixels
    // high, every control's place and size by the ratio of the heights. The
    // window's own place and size, and the pictures, stay.
    void ScaleForScreenDensity(int pixelsPerInch);
    // Puts the window's outer top-left corner at Left, Top and makes its
    // outer size Width x Height, with the window manager's frame as it is
    // known now.
    void PlaceWindow();
    void Loaded() override;

    // The first control in keyboard order (lowest TabOrder, depth first)
    // that can take the focus, or null.
    TControl* FirstFocusableControl() const;

protected:
    explicit TForm(TComponent* AOwner);
    void ApplyBounds() override;
    void ColorChanged() override;

private:
    TForm(TComponent* AOwner, NativeWindow* window);

    std::string caption_;
    TMenu* menu_ = nullptr;
};
