/*
 * Defers reading the picture of the menu bar's overflow button. For that one pixmap, standardIcon
 * returns an icon whose engine asks the base style for the real icon on its first paint or size
 * query. Every other pixmap goes straight to QProxyStyle. The engine keeps its state in a shared
 * Loaded record, so the clones made by copying the QIcon read the style at most once between them.
 */
#include "ui/qt/deferred_icons_style.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include <memory>

namespace {

// An icon that asks the style for its pictures on first use; copies share
// what was read. Until then it is not null, as the style's icon is not.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(const QStyle* style, QStyle::StandardPixmap pixmap, Qt::LayoutDirection direction)
        : loaded_(std::make_shared<Loaded>(Loaded{style, pixmap, direction, {}, false}))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Every query goes through Icon(), so whichever comes first performs the read.
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    // Before the read the icon reports that it is not null, so code that drops null icons keeps
    // the button. After the read, it follows the real icon.
    bool isNull() override { return loaded_->done && loaded_->icon.isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct Loaded {
        // If the style is destroyed before first use, Icon() leaves the icon empty.
        QPointer<const QStyle> style;
        QStyle::StandardPixmap pixmap;
        Qt::LayoutDirection direction;
        QIcon icon;
        bool done;
    };

    DeferredIconEngine(const DeferredIconEngine& other) : QIconEngine(other), loaded_(other.loaded_) {}

    const QIcon& Icon()
    {
        Loaded& loaded = *loaded_;
        if (!loaded.done && loaded.style != nullptr) {
            QStyleOption option;
            option.direction = loaded.direction;
            loaded.icon = loaded.style->standardIcon(loaded.pixmap, &option);
        }
        // This is set even when the style is gone, so a missing style yields a null icon once
        // instead of a retry on every call.
        loaded.done = true;
        return loaded.icon;
    }

    std::shared_ptr<Loaded> loaded_;
};

} // namespace

QIcon DeferredIconsStyle::standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                                       const QWidget* widget) const
{
    if (pixmap != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(pixmap, option, widget);
    // The picture depends only on the direction of writing.
    const Qt::LayoutDirection direction = option != nullptr ? option->direction : QGuiApplication::layoutDirection();
    // Asks baseStyle(), not this proxy, so the deferred read does not land in this override and
    // defer again.
    return QIcon(new DeferredIconEngine(baseStyle(), pixmap, direction));
}
