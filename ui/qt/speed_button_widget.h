#pragma once
// The widget behind TSpeedButton: its painting and its mouse handling.

#include "vcl/component.h"

#include <QImage>
#include <QWidget>

class SpeedButtonWidget : public QWidget {
public:
    explicit SpeedButtonWidget(TObject* sender);

    void SetPicture(const QImage& picture);
    // Runs when a left click completes over the button.
    void SetClickHandler(std::function<void()> handler) { clickHandler_ = std::move(handler); }

    // Runs the click handler as a completed click does; nothing while the
    // button is disabled. Assistive technology presses the button so.
    void Click();

    bool Pressed() const { return pressed_ && pointerInside_; }
    bool UnderPointer() const { return hovered_; }
    // The enabled state changed: a press in progress is dropped, and the
    // raised edge shows at once if the pointer rests on the button.
    void EnabledStateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Press();
    QImage DisabledImage() const;

    QImage picture_;       // transparent colour already left out
    QImage blackPixels_;   // mask of the exactly black pixels
    std::function<void()> clickHandler_;
    bool pressed_ = false;       // left button went down on the button
    bool pointerInside_ = false; // while pressed: pointer over the button
    bool hovered_ = false;
};
