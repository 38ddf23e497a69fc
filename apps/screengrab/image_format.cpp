/*
 * Chooses the save format from a file's name by searching the case-folded name for an extension.
 */
#include "apps/screengrab/image_format.h"

#include <string>

#include "platform/case_fold.h"

namespace screengrab {

std::optional<ImageFormat> formatOfFileName(const std::filesystem::path& file) {
  const std::string name = platform::foldCase(file.filename().string());
  // The search matches anywhere in the name, not just at its end, so the order decides:
  // "a.bmp.gif" is Gif.
  if (name.find(".gif") != std::string::npos) return ImageFormat::Gif;
  if (name.find(".bmp") != std::string::npos) return ImageFormat::Bmp;
  if (name.find(".jp") != std::string::npos) return ImageFormat::Jpeg;
  return std::nullopt;
}

}  // namespace screengrab
