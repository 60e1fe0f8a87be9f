/*
 * Writes pictures in several formats into a temporary folder and loads them back through
 * LoadReferencePicture, which is given the side of the map as a limit. A result holds either a
 * picture without alpha or an empty picture with an error text, and the tests check both outcomes.
 * Expected colours come from a gradient that can be worked out at any size, so a reduced picture
 * can be compared with its full-size original.
 */
#include "document/ReferenceFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// Red grows from left to right and green from top to bottom, while blue stays at 60. A pixel's
// colour thus tells its relative place: halfway across a width of 300, red is 150 * 255 / 300 =
// 127.
wxImage Gradient(int width, int height)
{
    wxImage picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetRGB(x, y, static_cast<unsigned char>(x * 255 / width), static_cast<unsigned char>(y * 255 / height), 60);
    return picture;
}
}

// Every format the toolkit reads; a picture larger than the map either way
// is reduced to fit, its shape kept, a JPEG already while it is decoded.
TEST(ReferenceFile, ReadsEachFormatAndFitsALargerPictureWithinTheMap)
{
    const TempDir dir;
    const struct
    {
        const char* name;
        wxBitmapType type;
        wxSize size;
        // Limits both sides, so the longer one decides: 900 x 300 under a limit of 600 becomes 600
        // x 200, while 500 x 500 under 500 keeps its size.
        int mapSide;
        wxSize loaded;
    } cases[] = {
        {"small.png", wxBITMAP_TYPE_PNG, {300, 200}, 4096, {300, 200}},
        {"wide.png", wxBITMAP_TYPE_PNG, {900, 300}, 600, {600, 200}},
        {"tall.bmp", wxBITMAP_TYPE_BMP, {200, 800}, 400, {100, 400}},
        {"square.tif", wxBITMAP_TYPE_TIFF, {500, 500}, 500, {500, 500}},
        {"photo.jpg", wxBITMAP_TYPE_JPEG, {1600, 800}, 1000, {1000, 500}},
        {"huge.jpg", wxBITMAP_TYPE_JPEG, {1600, 1200}, 100, {100, 75}},
        {"fitting.jpg", wxBITMAP_TYPE_JPEG, {640, 480}, 4096, {640, 480}},
        // Large enough to be decoded in two halves at once.
        {"large.jpg", wxBITMAP_TYPE_JPEG, {2400, 1800}, 4096, {2400, 1800}},
        {"large-reduced.jpg", wxBITMAP_TYPE_JPEG, {2400, 1800}, 2100, {2100, 1575}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxImage original = Gradient(c.size.x, c.size.y);
        ASSERT_TRUE(original.SaveFile(dir.File(c.name), c.type));
        const c_ReferencePicture loaded = LoadReferencePicture(dir.File(c.name), c.mapSide);
        ASSERT_TRUE(loaded.picture.IsOk()) << loaded.error;
        EXPECT_EQ(loaded.picture.GetSize(), c.loaded);
        EXPECT_FALSE(loaded.picture.HasAlpha());
        // Each quarter keeps its colours, give or take what JPEG and
        // reducing do.
        const wxImage& shown = loaded.picture;
        for (const int quarter : {1, 2, 3})
        {
            // The same fraction of each size is sampled, so the two points match although the
            // sizes differ. For 1600 pixels reduced to 1000, the first quarter compares x = 250
            // with x = 400 of the original.
            const int x = shown.GetWidth() * quarter / 4, y = shown.GetHeight() * quarter / 4;
            const int ox = c.size.x * quarter / 4, oy = c.size.y * quarter / 4;
            EXPECT_NEAR(shown.GetRed(x, y), original.GetRed(ox, oy), 8) << quarter;
            EXPECT_NEAR(shown.GetGreen(x, y), original.GetGreen(ox, oy), 8) << quarter;
            EXPECT_NEAR(shown.GetBlue(x, y), 60, 8) << quarter;
        }
    }
}

TEST(ReferenceFile, TransparencyShowsOverWhite)
{
    const TempDir dir;
    wxImage picture(2, 1);
    picture.SetRGB(0, 0, 0, 0, 0);
    picture.SetRGB(1, 0, 100, 0, 200);
    picture.SetAlpha();
    // The clear pixel is black underneath. It has to come out as 255, where merely dropping the
    // alpha channel would leave 0; the opaque pixel beside it must keep its own colour.
    picture.SetAlpha(0, 0, 0);
    picture.SetAlpha(1, 0, 255);
    ASSERT_TRUE(picture.SaveFile(dir.File("alpha.png"), wxBITMAP_TYPE_PNG));
    const c_ReferencePicture loaded = LoadReferencePicture(dir.File("alpha.png"), 4096);
    ASSERT_TRUE(loaded.picture.IsOk()) << loaded.error;
    EXPECT_FALSE(loaded.picture.HasAlpha());
    EXPECT_EQ(loaded.picture.GetRed(0, 0), 255);
    EXPECT_EQ(loaded.picture.GetBlue(0, 0), 255);
    EXPECT_EQ(loaded.picture.GetRed(1, 0), 100);
    EXPECT_EQ(loaded.picture.GetBlue(1, 0), 200);
}

// Nothing that is not a picture is taken for one, and each says why.
TEST(ReferenceFile, WhatIsNoPictureIsRefusedWithAReason)
{
    const TempDir dir;
    WriteWholeFile(dir.File("text.png"), "not a picture at all");
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    // What is written is the start of a JPEG header with no image after it.
    WriteWholeFile(dir.File("cut.jpg"), std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
    WriteWholeFile(dir.File("empty.png"), "");
    const wxImage whole = Gradient(64, 64);
    ASSERT_TRUE(whole.SaveFile(dir.File("whole.png"), wxBITMAP_TYPE_PNG));
    const std::string png = ReadWholeFile(dir.File("whole.png"));
    // The first half still has a valid signature and header, so the loss only shows once the pixel
    // data is read.
    WriteWholeFile(dir.File("half.png"), png.substr(0, png.size() / 2));
    // The last two names were never written as files: one does not exist and the other is the
    // folder itself.
    for (const char* name : {"text.png", "cut.jpg", "empty.png", "half.png", "missing.png", "."})
    {
        const c_ReferencePicture loaded = LoadReferencePicture(dir.File(name), 4096);
        EXPECT_FALSE(loaded.picture.IsOk()) << name;
        EXPECT_FALSE(loaded.error.empty()) << name;
    }
}
