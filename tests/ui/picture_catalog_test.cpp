// The compiled-in pictures read pixel for pixel, and the reader's refusal
// of a broken picture.

#include "ui/picture_catalog.h"
#include "ui/xpm_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One expected pixel: column x, row y, and its ARGB value as Pixel returns it.
struct Sample {
    int x;
    int y;
    std::uint32_t argb;
};

// What is known of one compiled-in picture: its name, its side length (width and height are
// equal), the colour of its bottom-left pixel, how many pixels share that colour, and spot
// samples.
struct PictureFacts {
    const char* name;
    int size;
    std::uint32_t bottomLeft;   // the transparent colour
    long transparentPixels;     // pixels of that colour
    std::vector<Sample> samples;
};

const std::vector<PictureFacts> pictures{
    {"center", 16, 0xFFFF00FF, 184, {{1, 2, 0xFF000000}, {0, 0, 0xFFFF00FF}}},
    {"color", 16, 0xFFFFFFFF, 47, {{1, 1, 0xFFFF0000}, {5, 1, 0xFF000000}, {6, 1, 0xFFFFFF00}, {11, 1, 0xFF0000FF}}},
    {"exit", 16, 0xFFFF00FF, 69, {{14, 0, 0xFF00FFFF}, {12, 1, 0xFF007B7B}, {5, 2, 0xFF7B7B7B}}},
    {"font", 16, 0xFFFF00FF, 217, {{8, 2, 0xFF000000}}},
    {"left", 16, 0xFFFF00FF, 184, {{1, 2, 0xFF000000}}},
    {"mainicon", 32, 0xFF800000, 49, {{0, 0, 0x00000000}, {26, 0, 0xFF000000}, {27, 0, 0xFFFFFF00}, {4, 2, 0xFFC0C0C0}}},
    {"new", 16, 0xFFFF00FF, 56, {{2, 0, 0xFF8890B0}, {10, 0, 0xFF3050B8}, {3, 1, 0xFFFFFFFF}, {4, 1, 0xFFFBFCFE}}},
    {"open", 16, 0xFFFF00FF, 104, {{8, 0, 0xFF000000}, {3, 4, 0xFFFFFF00}, {6, 11, 0xFF848200}}},
    {"right", 16, 0xFFFF00FF, 184, {{1, 2, 0xFF000000}}},
    {"save", 16, 0xFFFF00FF, 63, {{1, 1, 0xFF000000}, {2, 2, 0xFF848200}, {4, 2, 0xFFC6C3C6}}},
};

TEST(PictureCatalog, EveryPictureHasItsSizeAndPixels)
{
    for (const PictureFacts& facts : pictures) {
        SCOPED_TRACE(facts.name);
        // An unknown name gives null, so the ASSERT stops the row before the dereferences below.
        const XpmImage* picture = FindPicture(facts.name);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, facts.size);
        EXPECT_EQ(picture->height, facts.size);
        // Pixels are held in one flat vector of side × side entries, for example 256 for the
        // 16-pixel pictures.
        ASSERT_EQ(picture->pixels.size(), static_cast<std::size_t>(facts.size * facts.size));
        // Pixel takes x then y, so (0, size − 1) is the bottom-left corner.
        EXPECT_EQ(picture->Pixel(0, facts.size - 1), facts.bottomLeft);
        for (const Sample& sample : facts.samples)
            EXPECT_EQ(picture->Pixel(sample.x, sample.y), sample.argb) << sample.x << "," << sample.y;
    }
}

// Exactly the pixels of the bottom-left colour go, white ones included
// where white is that colour; every other pixel stays as it was.
TEST(PictureCatalog, TransparentColourIsTheBottomLeftPixels)
{
    for (const PictureFacts& facts : pictures) {
        SCOPED_TRACE(facts.name);
        const XpmImage& picture = *FindPicture(facts.name);
        // WithTransparentColor returns a new image and leaves the compiled-in one as it was, so
        // the two can be compared pixel by pixel.
        const XpmImage shown = WithTransparentColor(picture);
        long cleared = 0;
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            if (picture.pixels[i] == facts.bottomLeft) {
                // 0 is the fully transparent ARGB value.
                EXPECT_EQ(shown.pixels[i], 0u);
                ++cleared;
            } else {
                EXPECT_EQ(shown.pixels[i], picture.pixels[i]);
            }
        }
        // The count ties the matching to the table, so a picture that clears too few or too many
        // pixels fails.
        EXPECT_EQ(cleared, facts.transparentPixels);
    }
}

TEST(PictureCatalog, UnknownNameHasNoPicture)
{
    // Lookup is by exact name: "newer" begins with "new" yet finds nothing, and the empty name
    // finds nothing either.
    EXPECT_EQ(FindPicture("newer"), nullptr);
    EXPECT_EQ(FindPicture(""), nullptr);
}

TEST(XpmReader, ReadsKeysOfTwoCharactersAndLowerCaseHex)
{
    // The XPM header gives width 2, height 1, two colours and two characters per key, so the pixel
    // row "aab." holds two keys.
    const char* const lines[] = {"2 1 2 2", "aa c #0a0B0c", "b. s name c None", "aab."};
    const XpmImage image = ReadXpm(lines, 4);
    ASSERT_EQ(image.pixels.size(), 2u);
    // Mixed-case hex reads the same, and an opaque alpha of FF is added.
    EXPECT_EQ(image.Pixel(0, 0), 0xFF0A0B0Cu);
    // "None" reads as 0, transparent. The "s name" part before it does not stop the 'c' entry from
    // being read.
    EXPECT_EQ(image.Pixel(1, 0), 0u);
}

TEST(XpmReader, RefusesBrokenPicturesNamingTheLine)
{
    struct Broken {
        std::vector<const char*> lines;
        const char* says;
    };
    // Each case breaks one thing and gives a piece of text the error message must contain, often
    // the number of the bad line.
    const std::vector<Broken> cases{
        {{"2 x 1 1", ". c #000000", ".."}, "line 1"},
        {{"2 1 1 1", ". c #00000", ".."}, "line 2"},
        {{"2 1 1 1", ". c black", ".."}, "neither"},
        {{"2 1 1 1", ". c #00000G", ".."}, "non-hex"},
        {{"2 1 1 1", ". m #000000", ".."}, "no 'c'"},
        {{"2 1 1 1", ". c #000000", "..."}, "line 3"},
        {{"2 1 1 1", ". c #000000", ".x"}, "'x' has no colour"},
        {{"2 2 1 1", ". c #000000", ".."}, "fewer lines"},
    };
    for (const Broken& broken : cases) {
        SCOPED_TRACE(broken.says);
        try {
            ReadXpm(broken.lines.data(), broken.lines.size());
            ADD_FAILURE() << "read without complaint";
        } catch (const std::invalid_argument& error) {
            // Only the substring is checked, so the rest of the message is free to change.
            EXPECT_NE(std::string(error.what()).find(broken.says), std::string::npos) << error.what();
        }
    }
}

} // namespace
