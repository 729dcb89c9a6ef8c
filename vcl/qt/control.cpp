#include "vcl/control.h"

#include "vcl/control_native.h"
#include "vcl/qt/qt_bridge.h"

#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>

namespace {

// Re-aligns a TWinControl's children whenever its client widget is resized.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QWidget* client, TWinControl* control) : QObject(client), control_(control)
    {
        client->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            control_->AlignControls();
        return QObject::eventFilter(watched, event);
    }

private:
    TWinControl* control_;
};

} // namespace

// A widget may be deleted by its Qt parent first; the control then forgets it.
TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), widget_(widget)
{
    QObject::connect(widget_, &QObject::destroyed, [this] { widget_ = nullptr; });
}

void DestroyNativeControl(QWidget* widget)
{
    delete widget;
}

void MoveNativeControl(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
}

void EnableNativeControl(QWidget* widget, bool enabled)
{
    widget->setEnabled(enabled);
}

void ShowNativeControl(QWidget* widget, bool visible)
{
    widget->setVisible(visible);
}

// A widget without a parent would become a window of its own.
void PlaceNativeControlIn(QWidget* widget, QWidget* client)
{
    if (client != nullptr)
        widget->setParent(client);
}

void ApplyNativeFont(QWidget* widget, const TFont& font)
{
    widget->setFont(ToQFont(font));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, ToQColor(font.Color));
    palette.setColor(QPalette::WindowText, ToQColor(font.Color));
    widget->setPalette(palette);
}

void RepaintNativeControl(QWidget* widget)
{
    widget->update();
}

void WatchClientSize(QWidget* client, TWinControl& container)
{
    new ResizeWatcher(client, &container);
}

// The watcher is a child of the client widget and goes with it.
void StopWatchingClientSize(QWidget*)
{
}

bool ClientAreaSize(QWidget* client, int& width, int& height)
{
    width = client->width();
    height = client->height();
    return true;
}
