#pragma once
// The file formats a capture is saved in, told by the file's name.
#include <filesystem>
#include <optional>

namespace screengrab {

enum class ImageFormat { Gif, Bmp, Jpeg };

// The first that the file name (never its folders) holds, in lower case:
// ".gif", then ".bmp", then ".jp"; nullopt for any other name.
std::optional<ImageFormat> formatOfFileName(const std::filesystem::path& file);

inline constexpr const char* kInvalidExtension = "Extensão de arquivo inválida. Só BMP, GIF ou JPG.";

}  // namespace screengrab
