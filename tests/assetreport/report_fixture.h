#pragma once
// Small reports for the tests: items with a recognisable picture and texts.
#include <QImage>

#include <cstdint>
#include <string>

#include "apps/assetreport/asset_report_db.h"

namespace lptest {

// A picture of `width` x `height` whose left half is `left` and right half `right`.
QImage twoColourImage(int width, int height, QRgb left, QRgb right, QImage::Format format = QImage::Format_RGB32);

// Item k (from 1): code "ATV<k>", name "Ativo <k>", a comment naming it, trend k % 4.
assetreport::TItemAssetReport sampleItem(int k);
assetreport::TAssetReportDB sampleReport(int items);

// A report file's bytes laid out by hand, apart from the writer: a 32-bit
// little-endian number, a property's name, the signature and item count.
std::string le32(std::uint32_t v);
std::string raeName(const std::string& name);
std::string raeHeader(std::uint32_t items);

}  // namespace lptest
