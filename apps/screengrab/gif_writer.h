#pragma once
// A picture as a GIF89a file of one interlaced image: the global colour table
// holds the picture's own colours in the order they first occur when the rows
// are read in interlaced order, reduced to 256 first when there are more.
#include <QImage>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace screengrab {

// Receives the file's bytes in order; false stops the writing.
using ByteSink = std::function<bool(std::string_view bytes)>;

// Writes `picture` (alpha is ignored: the format has no room for it) to `sink`;
// false with the reason in `error`, left empty when the sink refused (it knows why).
bool encodeGif(const QImage& picture, const ByteSink& sink, std::string& error);

// The rows of a picture of `height` rows in the order an interlaced GIF holds
// them: 0, 8, 16, ..., then 4, 12, ..., then 2, 6, ..., then 1, 3, ...
std::vector<int> interlacedRows(int height);

}  // namespace screengrab
