// The toolbar of the real window, as grabbed from the screen, and the
// window's scaling to a denser screen.

#include "support/main_window_fixture.h"
#include "ui/memo.h"
#include "ui/panel.h"
#include "ui/speed_button.h"
#include "vcl/qt/qt_bridge.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <array>
#include <cmath>

namespace {

QRgb Pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000;
}

// The colour a TColor shows as, 8 bits a channel, as on screen.
QRgb Shown(TColor color)
{
    return ToQColor(color).rgb();
}

// A button's picture rows 2 (long line) inside the grabbed toolbar: the
// colour at picture column `column` of that row, and one pixel lower and
// further right.
struct LineLook {
    QRgb line, belowRight;
};

LineLook FirstLineOf(const QImage& toolbar, const TSpeedButton* button, int column)
{
    const int x = button->Left() + 3 + column;
    const int y = button->Top() + 3 + 2;
    return {Pixel(toolbar, x, y), Pixel(toolbar, x + 1, y + 1)};
}

} // namespace

TEST_F(MainWindowTest, TheCurrentAlignmentsButtonIsEngravedTheOthersBlack)
{
    const QRgb black = qRgb(0, 0, 0);
    QImage toolbar = Form1->Panel1->Handle()->grab().toImage();
    EXPECT_EQ(FirstLineOf(toolbar, Form1->BtnLeft, 5).line, Shown(clBtnShadow));
    EXPECT_EQ(FirstLineOf(toolbar, Form1->BtnLeft, 5).belowRight, Shown(clBtnHighlight));
    EXPECT_EQ(FirstLineOf(toolbar, Form1->BtnCenter, 5).line, black);
    EXPECT_EQ(FirstLineOf(toolbar, Form1->BtnRight, 5).line, black);

    // Click Align centre with the mouse; the pointer stays on the button.
    QWidget* center = Form1->BtnCenter->Handle();
    QTest::mouseMove(center, QPoint(11, 11));
    QTest::mouseClick(center, Qt::LeftButton, {}, QPoint(11, 11));
    ASSERT_EQ(Form1->Memo1->Alignment(), taCenter);
    toolbar = Form1->Panel1->Handle()->grab().toImage();
    EXPECT_EQ(FirstLineOf(toolbar, Form1->BtnCenter, 5).line, Shown(clBtnShadow));
    EXPECT_EQ(FirstLineOf(toolbar, Form1->BtnCenter, 5).belowRight, Shown(clBtnHighlight));
    EXPECT_EQ(FirstLineOf(toolbar, Form1->BtnLeft, 5).line, black);
    EXPECT_EQ(Pixel(toolbar, Form1->BtnCenter->Left(), 1), Shown(clBtnFace))
        << "no edge, although the pointer rests on the button";
}

TEST_F(MainWindowTest, TheToolbarHasARaisedBevelAndNoCaption)
{
    const QImage toolbar = Form1->Panel1->Handle()->grab().toImage();
    const int right = toolbar.width() - 1;
    EXPECT_EQ(toolbar.height(), 23);
    EXPECT_EQ(Pixel(toolbar, 300, 0), Shown(clBtnHighlight));
    EXPECT_EQ(Pixel(toolbar, 0, 10), Shown(clBtnHighlight));
    EXPECT_EQ(Pixel(toolbar, 300, 22), Shown(clBtnShadow));
    EXPECT_EQ(Pixel(toolbar, right, 10), Shown(clBtnShadow));
    EXPECT_EQ(Pixel(toolbar, 15, 22), Shown(clBtnShadow)) << "the bottom bevel shows below the buttons";
    for (int x = 230; x < right; ++x)
        for (int y = 1; y < 22; ++y)
            ASSERT_EQ(Pixel(toolbar, x, y), Shown(clBtnFace)) << x << "," << y;
}

TEST_F(MainWindowTest, ADenserScreenScalesTheFontAndTheControlsButNotTheWindow)
{
    const struct {
        int pixelsPerInch, fontHeight;
    } densities[] = {{96, -11}, {120, -14}, {144, -17}};
    for (const auto& density : densities) {
        SCOPED_TRACE(density.pixelsPerInch);
        TearDown();
        SetUp();
        TFont expectedFont = Form1->Font();
        expectedFont.Height = density.fontHeight;
        // At the stored density nothing is measured or scaled.
        const int measured = density.pixelsPerInch == 96 ? 13 : QFontMetrics(ToQFont(expectedFont)).height();
        auto scaled = [&](int value) { return static_cast<int>(std::lround(value * static_cast<double>(measured) / 13)); };

        Form1->ScaleForScreenDensity(density.pixelsPerInch);
        EXPECT_EQ(Form1->Font().Height, density.fontHeight);
        EXPECT_EQ(Form1->Memo1->Font().Height, density.fontHeight) << "the text area follows the window's font";
        EXPECT_EQ(Form1->Panel1->Height(), scaled(23));
        EXPECT_EQ(Form1->BtnOpen->Left(), scaled(24));
        EXPECT_EQ(Form1->BtnOpen->Width(), scaled(24 + 22) - scaled(24));
        EXPECT_EQ(Form1->BtnFont->Left(), scaled(200));
        EXPECT_EQ(Form1->Memo1->Top(), scaled(23));
        EXPECT_EQ((std::array{Form1->Left(), Form1->Top(), Form1->Width(), Form1->Height()}),
                  (std::array{197, 173, 696, 480}));
    }
}
