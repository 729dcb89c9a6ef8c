#pragma once
// The window behind TSpeedButton: its painting and its mouse handling.
// Include after the project's other headers (it includes <windows.h>).

#include "ui/xpm_image.h"
#include "vcl/color.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

class SpeedButtonWindow {
public:
    // A new button window in the parking window; `colour` gives the face
    // colour whenever it paints. Throws std::runtime_error when the system
    // refuses the window.
    static HWND Create(std::function<TColor()> colour);
    // The button of a window made by Create; null for any other window.
    static SpeedButtonWindow* Of(HWND window);

    // The picture as read; null shows none.
    void SetPicture(const XpmImage* picture);
    // Runs when a left click completes over the enabled button.
    void SetClickHandler(std::function<void()> handler) { clickHandler_ = std::move(handler); }

    bool Pressed() const { return pressed_ && pointerInside_; }
    bool UnderPointer() const { return hovered_; }
    // The enabled state changed: a press in progress is dropped, and the
    // raised edge shows at once if the pointer rests on the button.
    void EnabledStateChanged();

private:
    SpeedButtonWindow(HWND window, std::function<TColor()> colour) : window_(window), colour_(std::move(colour)) {}
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleMessage(UINT message, LPARAM lParam);
    std::vector<std::uint32_t> Behind(int width, int height, COLORREF face) const;
    void Paint();
    void Press();
    void Release(POINT at);
    void Move(POINT at);
    void SetHovered(bool hovered);
    bool Contains(POINT at) const;

    HWND window_;
    std::function<TColor()> colour_;
    const XpmImage* picture_ = nullptr;
    std::function<void()> clickHandler_;
    bool pressed_ = false;       // the left button went down on the button
    bool pointerInside_ = false; // while pressed: the pointer is over it
    bool hovered_ = false;
};
