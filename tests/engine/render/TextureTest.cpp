/*
 * Checks that Texture2D copies shared pixels only when written to, puts white in place of pixel
 * data it cannot use, and ignores writes out of bounds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Texture.h"

using namespace engine;

// Textures made from the same pixels share them until one is written to; the others never see it.
TEST(TextureTest, SharedPixelsAreCopiedOnlyWhenWritten) {
    auto source = std::make_shared<const std::vector<uint8_t>>(2 * 2 * 4, 10);
    Texture2D a(2, 2, source), b(2, 2, source);
    // std::as_const makes this a read through the const pixels(), which must not cause a copy.
    EXPECT_EQ(std::as_const(a).pixels().data(), source->data());
    EXPECT_EQ(a.GetPixel(1, 1), Color::FromBytes(10, 10, 10, 10));
    EXPECT_EQ(a.sharedPixels().get(), source.get()) << "reading copies nothing";

    a.SetPixel(0, 0, Color::red());
    EXPECT_NE(a.sharedPixels().get(), source.get());
    EXPECT_EQ(a.GetPixel(0, 0), Color::FromBytes(255, 0, 0, 255));
    EXPECT_EQ(b.GetPixel(0, 0), Color::FromBytes(10, 10, 10, 10));
    EXPECT_EQ((*source)[0], 10);

    Texture2D copy = b;  // a copy is a texture of its own at once
    EXPECT_NE(copy.sharedPixels().get(), source.get());
}

TEST(TextureTest, PixelsOfTheWrongSizeGiveAWhiteTexture) {
    // 7 bytes where 4 * 4 * 4 = 64 are needed.
    Texture2D t(4, 4, std::make_shared<const std::vector<uint8_t>>(7, 0));
    EXPECT_EQ(t.pixels().size(), 4u * 4u * 4u);
    EXPECT_EQ(t.GetPixel(3, 3), Color::white());
    Texture2D none(2, 2, std::shared_ptr<const std::vector<uint8_t>>());
    EXPECT_EQ(none.GetPixel(0, 0), Color::white());
}

TEST(TextureTest, WritesOutsideAreIgnoredAndAMovedFromTextureStaysUsable) {
    Texture2D t(3, 2);
    t.Fill(Color(0.5f, 0.25f, 0, 1));
    // A check of the flat index alone would not do: (3, 0) gives 0 * 3 + 3 = 3, which is pixel (0,
    // 1).
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {-100000, 100000}})
        t.SetPixel(x, y, Color::black());
    // 0.5 * 255 = 127.5 is rounded to 128, and 0.25 * 255 = 63.75 to 64.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(t.GetPixel(x, y), Color::FromBytes(128, 64, 0, 255));

    Texture2D moved = std::move(t);
    EXPECT_EQ(moved.width(), 3);
    EXPECT_EQ(t.width(), 1);  // NOLINT(bugprone-use-after-move): one white pixel is left
    EXPECT_EQ(t.GetPixel(0, 0), Color::white());
}
