#pragma once
// Pictures for the capture tests and benchmarks: known pixels, any number of colours.
#include <QImage>

namespace lptest {

// Every pixel the same colour.
QImage solidPicture(int width, int height, QRgb colour);
// Blocks and stripes of `colours` distinct colours, all of them used, as a
// screen of windows and text would hold.
QImage patternPicture(int width, int height, int colours);
// A smooth gradient of far more than 256 colours, as a photograph holds.
QImage gradientPicture(int width, int height);
// How many pixels of two pictures of one size differ in colour (alpha and
// colour-space tags aside).
int differingPixels(const QImage& a, const QImage& b);
// The mean absolute difference of the colour channels of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b);

}  // namespace lptest
