// The toolbar button's looks, pixel for pixel, in each state: a 6 x 6 button
// around a 2 x 2 picture placed at (2, 2).

#include "ui/win32/speed_button_face.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t Face = 0xC0C0C0;
constexpr std::uint32_t Light = 0xFFFFFF;
constexpr std::uint32_t Dark = 0x808080;
const ButtonColours colours{Face, Light, Dark};

// Black top-left, red top-right, green bottom-right; the bottom-left pixel
// (magenta) is the transparent colour.
const XpmImage picture{2, 2, {0xFF000000, 0xFFFF0000, 0xFFFF00FF, 0xFF00FF00}};

class Face6 {
public:
    explicit Face6(const ButtonState& state) : pixels_(PaintButtonFace(6, 6, picture, colours, state)) {}
    std::uint32_t operator()(int x, int y) const { return pixels_.at(static_cast<std::size_t>(y * 6 + x)); }

private:
    std::vector<std::uint32_t> pixels_;
};

TEST(SpeedButtonFace, AtRestNoEdgeAndThePictureWithoutItsBackground)
{
    const Face6 shown({true, false, false});
    EXPECT_EQ(shown(0, 0), Face);
    EXPECT_EQ(shown(5, 5), Face);
    EXPECT_EQ(shown(2, 2), 0x000000u);
    EXPECT_EQ(shown(3, 2), 0xFF0000u);
    EXPECT_EQ(shown(2, 3), Face); // the transparent colour shows the face
    EXPECT_EQ(shown(3, 3), 0x00FF00u);
}

TEST(SpeedButtonFace, UnderThePointerARaisedEdge)
{
    const Face6 shown({true, false, true});
    EXPECT_EQ(shown(0, 0), Light);
    EXPECT_EQ(shown(3, 0), Light);
    EXPECT_EQ(shown(0, 3), Light);
    EXPECT_EQ(shown(5, 0), Dark);
    EXPECT_EQ(shown(0, 5), Dark);
    EXPECT_EQ(shown(5, 3), Dark);
    EXPECT_EQ(shown(3, 5), Dark);
    EXPECT_EQ(shown(2, 2), 0x000000u);
}

TEST(SpeedButtonFace, PressedASunkenEdgeAndThePictureOnePixelOn)
{
    const Face6 shown({true, true, true});
    EXPECT_EQ(shown(0, 0), Dark);
    EXPECT_EQ(shown(3, 0), Dark);
    EXPECT_EQ(shown(5, 5), Light);
    EXPECT_EQ(shown(5, 0), Light);
    EXPECT_EQ(shown(2, 2), Face);
    EXPECT_EQ(shown(3, 3), 0x000000u);
    EXPECT_EQ(shown(4, 3), 0xFF0000u);
    EXPECT_EQ(shown(4, 4), 0x00FF00u);
}

// Only the black pixel is drawn: in the shadow colour in place, in the
// highlight colour one pixel right and down; no edge even under the pointer.
TEST(SpeedButtonFace, DisabledAnEngravedCopyOfTheBlackPixels)
{
    const Face6 shown({false, false, true});
    EXPECT_EQ(shown(2, 2), Dark);
    EXPECT_EQ(shown(3, 3), Light);
    EXPECT_EQ(shown(3, 2), Face);
    EXPECT_EQ(shown(2, 3), Face);
    EXPECT_EQ(shown(0, 0), Face);
    EXPECT_EQ(shown(5, 5), Face);
}

TEST(SpeedButtonFace, WithoutAPictureOnlyTheFace)
{
    const std::vector<std::uint32_t> pixels = PaintButtonFace(4, 3, XpmImage{}, colours, {true, false, false});
    EXPECT_EQ(pixels, std::vector<std::uint32_t>(12, Face));
}

} // namespace
