/*
 * Tests the capture pieces that sit below the windows: the rectangle and label of a drag, the
 * choice of format by file name, the GIF encoder checked byte by byte and through two outside
 * decoders, and writePicture for all three formats. The GIF checks read fixed offsets, so they
 * rely on the encoder writing the header, a global table, one graphic control block and one image
 * descriptor in that order. ImageMagick's convert, identify and compare run as shell commands, so
 * those tests need it installed.
 */
#include <gtest/gtest.h>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "apps/screengrab/gif_writer.h"
#include "apps/screengrab/image_format.h"
#include "apps/screengrab/picture_file.h"
#include "apps/screengrab/selection.h"
#include "platform/file.h"
#include "tests/screengrab/pictures.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace screengrab;
namespace fs = std::filesystem;

// Every drag direction between the same two corners must give one normalised rectangle, while the
// label keeps the signed sizes, end minus start: from (130,60) to (10,20) it reads w=-120 h=-40.
TEST(Selection, GivesTheSameRectangleWhicheverWayTheDragGoes) {
  const struct {
    const char* name;
    QPoint start, end;
    QRect rect;
    const char* label;
  } cases[] = {
      {"right and down", {10, 20}, {130, 60}, {10, 20, 120, 40}, "w=120 h=40"},
      {"left and up", {130, 60}, {10, 20}, {10, 20, 120, 40}, "w=-120 h=-40"},
      {"right and up", {10, 60}, {130, 20}, {10, 20, 120, 40}, "w=120 h=-40"},
      {"left and down", {130, 20}, {10, 60}, {10, 20, 120, 40}, "w=-120 h=40"},
      {"a click", {50, 50}, {50, 50}, {50, 50, 0, 0}, "w=0 h=0"},
      {"a line", {5, 7}, {5, 90}, {5, 7, 0, 83}, "w=0 h=83"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(selectionRect(c.start, c.end), c.rect);
    // The selection counts as empty exactly when one side is zero, as with the click and the line.
    EXPECT_EQ(selectionRect(c.start, c.end).isEmpty(), c.rect.width() == 0 || c.rect.height() == 0);
    EXPECT_EQ(sizeLabelText(c.start, c.end).toStdString(), c.label);
    EXPECT_EQ(sizeLabelPosition(c.end), c.end + QPoint(3, 3));
    // The rubber band is a closed path of five points: it goes from start through the corner on
    // the start's row, then end, then the corner on the start's column, and back to start.
    const auto band = rubberBand(c.start, c.end);
    EXPECT_EQ(band[0], c.start);
    EXPECT_EQ(band[1], QPoint(c.end.x(), c.start.y()));
    EXPECT_EQ(band[2], c.end);
    EXPECT_EQ(band[3], QPoint(c.start.x(), c.end.y()));
    EXPECT_EQ(band[4], c.start);
  }
}

// The cases fix the rules: letter case is ignored, a ".gif" before or after ".bmp" in the file
// name gives GIF, folder names never count, a name with no dot has no format, and "shot.jp" still
// counts as JPEG.
TEST(ImageFormat, IsChosenByTheFileNameOnly) {
  const struct {
    const char* file;
    std::optional<ImageFormat> format;
  } cases[] = {
      {"picture.GIF", ImageFormat::Gif},
      {"photo.jpeg", ImageFormat::Jpeg},
      {"photo.JPG", ImageFormat::Jpeg},
      {"shot.Bmp", ImageFormat::Bmp},
      {"a.bmp.gif", ImageFormat::Gif},
      {"a.gif.bmp", ImageFormat::Gif},
      {"/home/x/fotos.gif/shot.png", std::nullopt},
      {"/home/x/fotos.gif/shot.bmp", ImageFormat::Bmp},
      {"shot.png", std::nullopt},
      {"gif", std::nullopt},
      {"shot.jp", ImageFormat::Jpeg},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(formatOfFileName(c.file), c.format);
  }
}

// The four GIF interlace passes take every 8th row from 0, every 8th from 4, every 4th from 2,
// then the odd rows. For 10 rows that gives 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
// For 3 rows the second pass is empty.
TEST(InterlacedRows, TakesEveryRowOnceInTheFourPasses) {
  EXPECT_EQ(interlacedRows(10), (std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}));
  EXPECT_EQ(interlacedRows(1), std::vector<int>{0});
  EXPECT_EQ(interlacedRows(3), (std::vector<int>{0, 2, 1}));
}

// The sink appends each chunk and returns true so the encoder goes on; a failed encode is reported
// with the encoder's error text, and the bytes written so far are still returned.
std::string gifOf(const QImage& picture) {
  std::string bytes;
  std::string error;
  EXPECT_TRUE(encodeGif(
      picture, [&](std::string_view b) { return bytes.append(b), true; }, error))
      << error;
  return bytes;
}

TEST(GifWriter, WritesEveryFieldOfTheFile) {
  // Row 0 is blue and red, row 8 (read second) green, rows 1 to 7 red: the
  // table follows the interlaced order, not the rows' order.
  QImage picture(2, 9, QImage::Format_RGB32);
  picture.fill(qRgb(255, 0, 0));
  picture.setPixel(0, 0, qRgb(0, 0, 255));
  picture.setPixel(0, 8, qRgb(0, 255, 0));
  picture.setPixel(1, 8, qRgb(0, 255, 0));
  const std::string gif = gifOf(picture);
  const auto* b = reinterpret_cast<const unsigned char*>(gif.data());
  // The header takes 13 bytes, a four-entry table 12, the graphic control block 8 and the image
  // descriptor 10, plus 2 more for the code size and the first sub-block length. All of these must
  // exist before the fixed offsets below are read.
  ASSERT_GT(gif.size(), 13u + 12 + 8 + 10 + 2);
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
  EXPECT_EQ(b[6] | b[7] << 8, 2);  // logical screen as large as the picture
  EXPECT_EQ(b[8] | b[9] << 8, 9);
  EXPECT_EQ(b[10], 0x80 | 1 << 4 | 1);  // global table of 4 entries, 2-bit colour resolution
  EXPECT_EQ(b[11], 0);                  // background index
  EXPECT_EQ(b[12], 0);                  // aspect
  EXPECT_EQ(gif.substr(13, 12), std::string("\x00\x00\xFF\xFF\x00\x00\x00\xFF\x00\x00\x00\x00", 12));
  EXPECT_EQ(gif.substr(25, 8), std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8));
  // The descriptor begins with 0x2C and places the image at 0,0 with width 2 and height 9 as
  // little-endian pairs; its last byte sets only the interlace flag, with no local table.
  EXPECT_EQ(gif.substr(33, 10), std::string("\x2C\x00\x00\x00\x00\x02\x00\x09\x00\x40", 10));
  EXPECT_EQ(b[43], 2);  // minimum code size
  // Image data is a chain of sub-blocks, each a length byte and that many bytes. The walk stops on
  // the zero-length terminator, which must leave room for the comment introducer and the trailer.
  std::size_t at = 44;
  while (at < gif.size() && b[at] != 0) at += 1 + b[at];  // the image's sub-blocks
  ASSERT_LT(at + 3, gif.size());
  ++at;
  EXPECT_EQ(gif.substr(at, 2), "\x21\xFE");  // the credit comment
  at += 2;
  // The comment extension is one non-empty sub-block holding the program's name and then its zero
  // terminator. The ";" trailer follows it and ends the file.
  EXPECT_GT(b[at], 0);
  EXPECT_NE(gif.substr(at + 1, b[at]).find("screengrab"), std::string::npos);
  at += 1 + b[at];
  EXPECT_EQ(b[at], 0);
  EXPECT_EQ(gif.substr(at + 1), ";");
  EXPECT_EQ(gif.find("\x21\xFF"), std::string::npos);  // no application extension

  QImage decoded;
  ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(gif.data()), static_cast<int>(gif.size()), "GIF"));
  EXPECT_EQ(lptest::differingPixels(decoded, picture), 0);
}

// The picture as ImageMagick, a reader that is not ours, decodes the file.
QImage decodedByImageMagick(const std::string& gif) {
  // Writes the bytes to a temporary file and has convert rewrite them as PNG, then loads the
  // result. The RGB32 conversion lets the comparison ignore how the PNG was stored.
  lptest::TempDir dir;
  const fs::path in = dir.write("in.gif", gif);
  const auto [status, output] =
      lptest::runCommand("convert '" + in.string() + "' '" + (dir / "out.png").string() + "' 2>&1");
  EXPECT_EQ(status, 0) << output;
  return QImage(QString::fromStdString((dir / "out.png").string())).convertToFormat(QImage::Format_RGB32);
}

// tableBits is the expected size field plus one. 3 colours need 2 bits (4 entries), 17 need 5 (32
// entries) and 200 need 8, while one or two colours still get the 2-entry minimum. Past 256
// colours the field must be 7, and only a mean channel error below 12 is required.
TEST(GifWriter, DecodesBackToTheCaptureWhateverItsColours) {
  const struct {
    const char* name;
    QImage picture;
    int tableBits;  // 0: reduced, compared loosely
  } cases[] = {
      {"one colour", lptest::solidPicture(17, 5, qRgb(12, 34, 56)), 1},
      {"a screen-like picture", lptest::patternPicture(203, 67, 200), 8},
      {"3 colours", lptest::patternPicture(64, 33, 3), 2},
      {"a strip", lptest::patternPicture(1000, 3, 17), 5},
      {"a column", lptest::patternPicture(1, 20, 2), 1},
      {"more than 256 colours", lptest::gradientPicture(300, 120), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string gif = gifOf(c.picture);
    const auto* b = reinterpret_cast<const unsigned char*>(gif.data());
    ASSERT_GT(gif.size(), 13u);
    const QImage decoded = decodedByImageMagick(gif);
    ASSERT_EQ(decoded.size(), c.picture.size());
    if (c.tableBits > 0) {
      EXPECT_EQ(b[10] & 7, c.tableBits - 1);
      EXPECT_EQ(lptest::differingPixels(decoded, c.picture), 0);
    } else {
      EXPECT_EQ(b[10] & 7, 7);
      EXPECT_LT(lptest::meanDifference(decoded, c.picture), 12.0);
    }
  }
}

TEST(GifWriter, OneColourGivesATwoEntryTableWithTheSecondZero) {
  // A GIF table has at least two entries, so the single colour fills the first entry and the
  // second is zero-filled.
  const std::string gif = gifOf(lptest::solidPicture(3, 3, qRgb(200, 100, 50)));
  EXPECT_EQ(static_cast<unsigned char>(gif[10]) & 7, 0);
  EXPECT_EQ(gif.substr(13, 6), std::string("\xC8\x64\x32\x00\x00\x00", 6));
}

// What ImageMagick, a reader that is not ours, says of a written file.
std::string identify(const fs::path& file, const char* format) {
  // Only the output is returned and the exit status is ignored, so a failure shows as text that
  // does not match the expected identification.
  return lptest::runCommand("identify -format '" + std::string(format) + "' '" + file.string() + "' 2>&1").second;
}

// The number of pixels (BMP) or the mean error (JPEG) between two files, as ImageMagick counts them.
double difference(const fs::path& a, const fs::path& b, const char* metric) {
  // compare exits with 1 when the pictures merely differ, so only status 2 counts as a failure;
  // std::stod reads just the leading number of the output.
  const auto [status, output] = lptest::runCommand("compare -metric " + std::string(metric) + " '" + a.string() +
                                                   "' '" + b.string() + "' null: 2>&1");
  EXPECT_NE(status, 2) << output;
  return std::stod(output);
}

// Each file is judged by ImageMagick against a lossless PNG of the same picture. BMP and GIF must
// match pixel for pixel (AE, a count of differing pixels, limit 0). JPEG is tested on a gradient
// and needs only a raw RMSE of at most 1000.
TEST(PictureFile, WritesBmpAndJpegThatImageMagickReadsBack) {
  lptest::TempDir dir;
  const struct {
    const char* name;
    ImageFormat format;
    const char* identified;
    const char* metric;
    double limit;
  } cases[] = {
      {"shot.bmp", ImageFormat::Bmp, "BMP3 160x90", "AE", 0},
      // A photograph-like picture, which JPEG keeps close.
      {"shot.jpg", ImageFormat::Jpeg, "JPEG 160x90 8", "RMSE", 1000},
      {"shot.gif", ImageFormat::Gif, "GIF 160x90 8", "AE", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // As the clipboard hands it: 32 bits with an opaque alpha channel.
    const QImage picture =
        (c.format == ImageFormat::Jpeg ? lptest::gradientPicture(160, 90) : lptest::patternPicture(160, 90, 40))
            .convertToFormat(QImage::Format_ARGB32);
    const fs::path reference = dir / "reference.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(reference.string()), "PNG"));
    const fs::path file = dir / c.name;
    std::string error;
    ASSERT_TRUE(writePicture(picture, file, c.format, error)) << error;
    EXPECT_EQ(identify(file, c.format == ImageFormat::Bmp ? "%m %wx%h" : "%m %wx%h %z"), c.identified);
    if (c.format == ImageFormat::Bmp) {
      // The bits per pixel of the file's header: the screen's 24.
      const std::string bytes = lptest::TempDir::read(file);
      ASSERT_GT(bytes.size(), 30u);
      // Offset 28 is the bits-per-pixel field, after the 14-byte file header and 14 bytes of the
      // info header; 24 shows the ARGB32 input's alpha was dropped.
      EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);
    }
    EXPECT_LE(difference(file, reference, c.metric), c.limit);
  }
}

// For each format, a write that fails part way must keep the old bytes and report an error naming
// the file. It must also leave no other file in the folder, which the count of 1 shows. The fault
// is armed before each write and cleared right after, so the reads that follow are unaffected.
TEST(PictureFile, AFailedWriteKeepsTheOldFileAndNamesIt) {
  lptest::TempDir dir;
  const QImage picture = lptest::patternPicture(64, 64, 300);
  for (const auto format : {ImageFormat::Gif, ImageFormat::Bmp, ImageFormat::Jpeg}) {
    SCOPED_TRACE(static_cast<int>(format));
    const fs::path file = dir.write("old.img", "old bytes");
    platform::FileFaults::failWritesAfter("old.img", 100);
    std::string error;
    EXPECT_FALSE(writePicture(picture, file, format, error));
    platform::FileFaults::clear();
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(lptest::TempDir::read(file), "old bytes");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
}

}  // namespace
