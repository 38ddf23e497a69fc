#pragma once
// A capture saved as a file: GIF through our writer, BMP and JPEG through Qt's.
// Every format replaces the file through a temporary file and a rename.
#include <QImage>

#include <filesystem>
#include <string>

#include "apps/screengrab/image_format.h"

namespace screengrab {

// BMP keeps the picture's pixel format (24 bits for an opaque one, as a screen's);
// JPEG is written at Qt's default quality. False with the reason, naming the
// file, in `error`.
bool writePicture(const QImage& picture, const std::filesystem::path& file, ImageFormat format, std::string& error);

}  // namespace screengrab
