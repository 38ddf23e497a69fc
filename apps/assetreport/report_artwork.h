#pragma once
// The pictures the program brings: the logo of the page header and the four
// trend marks, drawn in code so they need no files.
#include <QImage>

#include <cstdint>

namespace assetreport {

inline constexpr int kTrendPictureSize = 100;

QImage logoPicture();  // 93 x 27
// The mark of trend 0 "Igual", 1 "Alta", 2 "Baixa" or 3 "Indefinida", 100 x 100;
// a null image for any other value.
QImage trendPicture(std::int32_t trend);

}  // namespace assetreport
