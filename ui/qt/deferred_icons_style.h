#pragma once
// The application's own style with one change: the picture of a menu bar's
// overflow button (the arrows shown when the window is too narrow for all
// its headings) is read when it is first drawn instead of when the bar is
// made. Reading that picture loads every image-format plugin of the system
// (and the JPEG library) only to learn which of them reads PNG, which the
// first paint would otherwise wait for; the button is seldom ever shown.

#include <QProxyStyle>

class DeferredIconsStyle : public QProxyStyle {
public:
    // Over the style Qt would choose for the application.
    DeferredIconsStyle() = default;

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
