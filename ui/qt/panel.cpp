/*
 * Gives TPanel a widget that fills itself with the panel's current colour on every paint. It draws
 * a one-pixel raised bevel around that fill: highlight on the top and left, shadow on the bottom
 * and right.
 */
#include "ui/panel.h"

#include "vcl/qt/qt_bridge.h"

#include <QPainter>
#include <QWidget>

namespace {

class PanelWidget : public QWidget {
public:
    explicit PanelWidget(const TPanel* panel) : panel_(panel) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The last pixel column and row: a panel 100 pixels wide draws its right edge at x = 99.
        const int right = width() - 1;
        const int bottom = height() - 1;
        painter.fillRect(rect(), ToQColor(panel_->Color()));
        painter.setPen(ToQColor(clBtnHighlight));
        painter.drawLine(0, 0, right, 0);
        painter.drawLine(0, 0, 0, bottom);
        painter.setPen(ToQColor(clBtnShadow));
        painter.drawLine(0, bottom, right, bottom);
        painter.drawLine(right, 0, right, bottom);
    }

private:
    const TPanel* panel_;
};

} // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, new PanelWidget(this))
{
}
