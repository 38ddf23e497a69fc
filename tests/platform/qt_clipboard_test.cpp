/*
 * Tests the Qt clipboard adapter and its recording double. A picture placed on the clipboard must
 * come back pixel for pixel, and setting text or clearing must remove it. Conversions between
 * ClipboardPicture (width, height and 32-bit ARGB pixels) and QImage keep pixel positions, and a
 * picture whose pixel count does not match its size converts to a null image.
 */
#include "platform/widgets/qt_clipboard.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The last pixel has alpha 0x80, so partial transparency must survive the trip as well.
ClipboardPicture twoByTwo() { return {2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu}}; }

TEST(QtClipboardTest, PicturesTravelThroughQtUnchangedAndTextOrClearReplacesThem) {
  QtClipboard board;
  board.setPicture(twoByTwo());
  ASSERT_TRUE(board.hasPicture());
  EXPECT_EQ(board.picture(), twoByTwo());

  board.setText("abc");
  EXPECT_FALSE(board.hasPicture());
  EXPECT_EQ(board.picture(), std::nullopt);

  board.setPicture(twoByTwo());
  board.clear();
  EXPECT_FALSE(board.hasPicture());
}

TEST(QtClipboardTest, ConversionKeepsRowsAndRefusesInconsistentPictures) {
  QImage image(3, 1, QImage::Format_RGB888);
  image.setPixelColor(0, 0, QColor(1, 2, 3));
  image.setPixelColor(2, 0, QColor(250, 251, 252));
  const ClipboardPicture picture = toClipboardPicture(image);
  ASSERT_EQ(picture.width, 3);
  // QColor(1,2,3) becomes 0xFF010203: opaque alpha, then red, green and blue bytes.
  EXPECT_EQ(picture.pixels[0], 0xFF010203u);
  EXPECT_EQ(picture.pixels[2], 0xFFFAFBFCu);
  EXPECT_EQ(toQImage(picture).pixel(2, 0), 0xFFFAFBFCu);

  // A 2x2 picture with only three pixels, and an empty picture, both give a null QImage.
  EXPECT_TRUE(toQImage({2, 2, {1, 2, 3}}).isNull());
  EXPECT_TRUE(toQImage({}).isNull());
  EXPECT_EQ(toClipboardPicture(QImage()), ClipboardPicture{});
}

TEST(RecordingClipboardTest, HoldsTheLastContentAndRecordsEverything) {
  RecordingClipboard board;
  board.setPicture(twoByTwo());
  board.setText("x");
  EXPECT_FALSE(board.hasPicture());
  board.setPicture(twoByTwo());
  board.clear();
  // Every setPicture is recorded, two here, even though text and clear replaced them on the board.
  EXPECT_EQ(board.pictures.size(), 2u);
  EXPECT_EQ(board.texts, std::vector<std::string>{"x"});
  EXPECT_EQ(board.clears, 1);
  EXPECT_FALSE(board.hasPicture());
}

}  // namespace
}  // namespace platform
