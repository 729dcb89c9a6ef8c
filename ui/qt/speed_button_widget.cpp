/*
 * Paints a flat toolbar button and turns mouse input into clicks. SetPicture prepares the normal
 * picture and a mask of its black pixels, from which DisabledImage builds the greyed look.
 * paintEvent chooses between the disabled, pressed, hovered and plain looks from isEnabled,
 * Pressed() and hovered_. A press sets pressed_ and pointerInside_, moves keep pointerInside_
 * current, and a release inside the button runs Click.
 */
#include "ui/qt/speed_button_widget.h"

#include "ui/qt/picture.h"
#include "ui/qt/speed_button_accessible.h"
#include "vcl/color.h"
#include "vcl/qt/qt_bridge.h"

#include <QMouseEvent>
#include <QPainter>


SpeedButtonWidget::SpeedButtonWidget(TObject*)
{
    InstallSpeedButtonAccessibility();
    setFocusPolicy(Qt::NoFocus);
    // Tracking also delivers moves while no button is held; mouseMoveEvent ignores those unless a
    // press is in progress.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void SpeedButtonWidget::SetPicture(const QImage& picture)
{
    picture_ = WithTransparentColor(picture);
    blackPixels_ = QImage(picture.size(), QImage::Format_ARGB32);
    blackPixels_.fill(Qt::transparent);
    // The mask is read from the picture as given, before the transparent colour is cleared. Only
    // opaque pixels whose colour channels are all zero count.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == 0 && qAlpha(picture.pixel(x, y)) == 255)
                blackPixels_.setPixel(x, y, 0xFF000000);
    update();
}

// The engraved look: the black pixels in the highlight colour one pixel
// right and down, then in the shadow colour in place.
QImage SpeedButtonWidget::DisabledImage() const
{
    // The image is one pixel larger than the picture, so the highlight copy drawn at (1, 1) is not
    // cut off.
    QImage result(picture_.width() + 1, picture_.height() + 1, QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    auto paintMask = [&](QPoint at, TColor color) {
        QImage tinted = blackPixels_;
        QPainter tint(&tinted);
        // SourceIn keeps the mask's alpha and replaces its colour, so only the black pixels take
        // the tint.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), ToQColor(color));
        tint.end();
        painter.drawImage(at, tinted);
    };
    paintMask(QPoint(1, 1), clBtnHighlight);
    paintMask(QPoint(0, 0), clBtnShadow);
    return result;
}

void SpeedButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int right = width() - 1;
    const int bottom = height() - 1;
    auto edge = [&](TColor topLeft, TColor bottomRight) {
        painter.setPen(ToQColor(topLeft));
        painter.drawLine(0, 0, right, 0);
        painter.drawLine(0, 0, 0, bottom);
        painter.setPen(ToQColor(bottomRight));
        painter.drawLine(0, bottom, right, bottom);
        painter.drawLine(right, 0, right, bottom);
    };
    // The picture is centred in the area inside the one-pixel edge: at
    // (3, 3) in a 22 x 22 button.
    const QPoint at((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    if (!isEnabled()) {
        painter.drawImage(at, DisabledImage());
        return;
    }
    // The sunken edge and the one-pixel shift of the picture show only while the pointer is still
    // over the pressed button.
    if (Pressed()) {
        edge(clBtnShadow, clBtnHighlight);
        painter.drawImage(at + QPoint(1, 1), picture_);
        return;
    }
    if (hovered_)
        edge(clBtnHighlight, clBtnShadow);
    painter.drawImage(at, picture_);
}

void SpeedButtonWidget::Press()
{
    pressed_ = true;
    pointerInside_ = true;
    update();
}

void SpeedButtonWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Press();
}

// The second press of a double click is a press of its own.
void SpeedButtonWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Press();
}

void SpeedButtonWidget::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Repaints only when the pointer crosses the button's edge during a press; dragging off the
    // button makes it look raised again.
    if (pressed_ && inside != pointerInside_) {
        pointerInside_ = inside;
        update();
    }
}

void SpeedButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    // Releasing outside the button ends the press without a click.
    const bool click = rect().contains(event->position().toPoint());
    pressed_ = false;
    pointerInside_ = false;
    update();
    if (click)
        Click();
}

void SpeedButtonWidget::Click()
{
    if (isEnabled() && clickHandler_)
        clickHandler_();
}

void SpeedButtonWidget::enterEvent(QEnterEvent*)
{
    hovered_ = true;
    update();
}

void SpeedButtonWidget::leaveEvent(QEvent*)
{
    hovered_ = false;
    update();
}

void SpeedButtonWidget::EnabledStateChanged()
{
    pressed_ = false;
    pointerInside_ = false;
    // Disabling clears the hover edge; enabling shows the edge at once if the pointer already
    // rests on the button.
    hovered_ = isEnabled() && underMouse();
    update();
}
