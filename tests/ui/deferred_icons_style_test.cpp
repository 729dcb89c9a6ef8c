// The style that reads the menu bar's overflow picture on first use: the
// picture is the style's own when it is drawn, in either direction of
// writing, and a bar made under the style shows it on its overflow button.

#include "ui/qt/deferred_icons_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

constexpr auto Overflow = QStyle::SP_ToolBarHorizontalExtensionButton;

QImage Picture(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The icon as QIcon::paint draws it (the way buttons draw their icons).
QImage Painted(const QIcon& icon)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

// The style Qt chose for the tests' application, made afresh.
std::unique_ptr<QStyle> PlainStyle()
{
    static const QString name = QApplication::style()->name();
    return std::unique_ptr<QStyle>(QStyleFactory::create(name));
}

} // namespace

TEST(DeferredIconsStyle, OverflowPictureIsTheStylesOwnInEitherDirection)
{
    const auto plain = PlainStyle();
    ASSERT_NE(plain, nullptr);
    DeferredIconsStyle deferred;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        QStyleOption option;
        option.direction = direction;
        const QIcon icon = deferred.standardIcon(Overflow, &option);
        EXPECT_FALSE(icon.isNull());
        const QImage expected = Picture(plain->standardIcon(Overflow, &option));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(Picture(icon), expected);
        EXPECT_EQ(Painted(icon), Painted(plain->standardIcon(Overflow, &option)));
        EXPECT_EQ(icon.availableSizes(), plain->standardIcon(Overflow, &option).availableSizes());
    }
    // The two directions have mirrored pictures, so the direction was kept.
    QStyleOption leftToRight;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    EXPECT_NE(Picture(deferred.standardIcon(Overflow, &leftToRight)), Picture(deferred.standardIcon(Overflow, &rightToLeft)));
}

TEST(DeferredIconsStyle, OtherPicturesComeStraightFromTheStyle)
{
    const auto plain = PlainStyle();
    DeferredIconsStyle deferred;
    for (const auto pixmap : {QStyle::SP_MessageBoxCritical, QStyle::SP_DirIcon, QStyle::SP_ArrowBack}) {
        SCOPED_TRACE(pixmap);
        EXPECT_EQ(Picture(deferred.standardIcon(pixmap)), Picture(plain->standardIcon(pixmap)));
    }
}

// A copy of the icon that outlives the style draws nothing and does not
// reach for the style that is gone.
TEST(DeferredIconsStyle, AnIconThatOutlivesItsStyleIsEmpty)
{
    QIcon icon;
    {
        DeferredIconsStyle deferred;
        icon = deferred.standardIcon(Overflow);
    }
    EXPECT_TRUE(icon.pixmap(QSize(16, 16)).isNull());
    EXPECT_TRUE(icon.isNull());
}

// A menu bar made under the style, in a window too narrow for its headings,
// shows its overflow button with the style's picture.
TEST(DeferredIconsStyle, NarrowMenuBarShowsTheOverflowPicture)
{
    const auto plain = PlainStyle();
    QApplication::setStyle(new DeferredIconsStyle);
    {
        QMainWindow window;
        auto* bar = new QMenuBar;
        for (const char* heading : {"Файл", "Правка", "Вид", "Справка"})
            bar->addMenu(QString::fromUtf8(heading));
        window.setMenuBar(bar);
        window.resize(60, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* button = bar->findChild<QToolButton*>();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(Picture(button->icon()), Picture(plain->standardIcon(Overflow)));
    }
    QApplication::setStyle(PlainStyle().release());
}
