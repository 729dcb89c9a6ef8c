// A toolbar button under the mouse: its looks in each state and which
// clicks run its handler.

#include "ui/speed_button.h"
#include "vcl/color.h"
#include "vcl/qt/qt_bridge.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace {

// The colour a TColor shows as, 8 bits a channel, as on screen.
QRgb Shown(TColor color)
{
    // rgb() always returns a fully opaque value, which matches At, since At forces alpha on too.
    return ToQColor(color).rgb();
}

class SpeedButtonTest : public ::testing::Test {
protected:
    // The host is filled with clBtnFace, so any pixel the button leaves unpainted reads as that
    // colour. The pointer is moved to (90, 50), off the button at (10, 10), so each test starts
    // with the button at rest.
    void SetUp() override
    {
        host.resize(100, 60);
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, ToQColor(clBtnFace));
        host.setPalette(palette);
        // Parenting the button's widget to the host shows it and places it along with the host.
        button.Handle()->setParent(&host);
        button.Handle()->setGeometry(10, 10, 22, 22);
        button.SetGlyph("left");
        // Each run of the handler adds one to `clicks`, which the tests read.
        button.OnClick = [this](TObject*) { ++clicks; };
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        QTest::mouseMove(&host, QPoint(90, 50));
    }

    QWidget* Widget() { return button.Handle(); }
    // grab renders the widget as it is right now, so each At call sees the latest state.
    QImage Look() { return Widget()->grab().toImage(); }
    // Alpha is forced to 255, so pixels compare by colour alone.
    QRgb At(int x, int y) { return Look().pixel(x, y) | 0xFF000000; }

    QWidget host;
    TSpeedButton button{nullptr};
    int clicks = 0;
};

// Both points are in the button's own coordinates: Inside is on the 22-pixel button, Outside is
// past its right edge.
const QPoint Inside(11, 11);
const QPoint Outside(40, 11);

// The first long line of the alignment picture is on picture row 2, columns
// 1 to 14; the picture stands at (3, 3) in the button.
QRgb Black() { return qRgb(0, 0, 0); }


} // namespace

TEST_F(SpeedButtonTest, LooksFlatAtRestRaisedUnderThePointerAndSunkenWhilePressed)
{
    EXPECT_EQ(At(0, 0), Shown(clBtnFace)) << "no edge at rest";
    // The picture starts at (3, 3), so (4, 5) is picture pixel (1, 2), the start of the black
    // line.
    EXPECT_EQ(At(4, 5), Black());

    QTest::mouseMove(Widget(), Inside);
    EXPECT_TRUE(button.IsUnderPointer());
    // Under the pointer the top-left edge is highlight and the bottom-right edge is shadow; while
    // pressed the two swap.
    EXPECT_EQ(At(0, 0), Shown(clBtnHighlight));
    EXPECT_EQ(At(21, 21), Shown(clBtnShadow));

    QTest::mousePress(Widget(), Qt::LeftButton, {}, Inside);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(At(0, 0), Shown(clBtnShadow));
    EXPECT_EQ(At(21, 21), Shown(clBtnHighlight));
    EXPECT_EQ(At(4, 5), Shown(clBtnFace)) << "the picture moved one pixel right and down";
    // (5, 6) is where the line's first pixel moves when the button is pressed.
    EXPECT_EQ(At(5, 6), Black());
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, Inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpeedButtonTest, OnlyALeftClickReleasedOverTheButtonRunsTheHandler)
{
    QTest::mouseClick(Widget(), Qt::RightButton, {}, Inside);
    QTest::mouseClick(Widget(), Qt::MiddleButton, {}, Inside);
    EXPECT_EQ(clicks, 0);

    QTest::mousePress(Widget(), Qt::LeftButton, {}, Inside);
    // Leaving while the button is held lifts it, so the release outside runs nothing.
    QTest::mouseMove(Widget(), Outside);
    EXPECT_FALSE(button.IsPressed()) << "moved off, the button is up again";
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, Outside);
    EXPECT_EQ(clicks, 0);

    QTest::mousePress(Widget(), Qt::LeftButton, {}, Inside);
    QTest::mouseMove(Widget(), Outside);
    QTest::mouseMove(Widget(), Inside);
    EXPECT_TRUE(button.IsPressed()) << "moved back on, it is pressed again";
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, Inside);
    EXPECT_EQ(clicks, 1);

    // What a double click delivers: press, release, then a double-click
    // event in place of the second press, and its release.
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, Inside);
    // These events are sent by hand, because the double-click event has to take the place of a
    // second press.
    const QPointF global = Widget()->mapToGlobal(QPointF(Inside));
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(Inside), global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(Widget(), &second);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(Inside), global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(Widget(), &release);
    // The count is one click from earlier in this test, one from mouseClick, and one from the
    // double-click event with its release.
    EXPECT_EQ(clicks, 3) << "a double click is two clicks";
}

TEST_F(SpeedButtonTest, ADisabledButtonIsEngravedIgnoresTheMouseAndShowsNoEdge)
{
    QTest::mouseMove(Widget(), Inside);
    button.SetEnabled(false);
    EXPECT_EQ(At(0, 0), Shown(clBtnFace)) << "no edge, although the pointer rests on it";
    EXPECT_EQ(At(4, 5), Shown(clBtnShadow)) << "black pixels in the shadow colour";
    EXPECT_EQ(At(5, 6), Shown(clBtnHighlight)) << "and a highlight copy one pixel right and down";
    // (17, 5) is picture column 14, the line's last pixel, and (18, 6) is its highlight copy.
    EXPECT_EQ(At(17, 5), Shown(clBtnShadow));
    EXPECT_EQ(At(18, 6), Shown(clBtnHighlight));
    // While disabled, a full click inside the button runs nothing.
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, Inside);
    EXPECT_EQ(clicks, 0);

    button.SetEnabled(true);
    EXPECT_EQ(At(0, 0), Shown(clBtnHighlight)) << "the raised edge shows at once";
    EXPECT_EQ(At(4, 5), Black());
}

TEST_F(SpeedButtonTest, DisablingDuringAPressCancelsTheClick)
{
    // The press is made while the button is enabled. Turning it off and on again drops the press,
    // so the release is no click and the button is not left down.
    QTest::mousePress(Widget(), Qt::LeftButton, {}, Inside);
    button.SetEnabled(false);
    button.SetEnabled(true);
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, Inside);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(SpeedButtonTest, ThePictureLeavesOutItsBottomLeftColour)
{
    // This picture's bottom-left colour is white, so its white areas show the face colour.
    button.SetGlyph("color");
    // The palette picture's white border and middle square are transparent;
    // its magenta square is drawn.
    EXPECT_EQ(At(3, 3), Shown(clBtnFace));
    EXPECT_EQ(At(3 + 7, 3 + 7), Shown(clBtnFace));
    EXPECT_EQ(At(3 + 12, 3 + 12), qRgb(0xFF, 0x00, 0xFF));
    EXPECT_EQ(At(3 + 2, 3 + 2), qRgb(0xFF, 0x00, 0x00));
    button.SetGlyph("new");
    // In "new" the bottom-left colour is magenta, so the corner at picture (0, 15) shows the face.
    EXPECT_EQ(At(3, 3 + 15), Shown(clBtnFace)) << "magenta corner left out";
}
