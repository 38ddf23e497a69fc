// Writing the GIF of a 1920 x 1080 capture of 200 colours against giflib alone
// encoding the same picture already indexed: the colour-table scan and the
// interlaced order must not dominate the encoding.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "apps/screengrab/gif_writer.h"
#include "bench/ratio_reporter.h"
#include "tests/screengrab/pictures.h"

namespace {

// Both benchmarks encode the same 1920 x 1080 picture, which is 2,073,600 pixels.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The picture is built once per process and shared by both benchmarks.
const QImage& capture() {
  static const QImage picture = lptest::patternPicture(kWidth, kHeight, 200);
  return picture;
}

// The sink appends each chunk to bytes and returns true through the comma operator. Clearing bytes
// at the start of each iteration leaves the counter below with the size of a single file.
void BM_CaptureToGif(benchmark::State& state) {
  std::string bytes;
  for (auto _ : state) {
    bytes.clear();
    std::string error;
    if (!screengrab::encodeGif(
            capture(), [&](std::string_view b) { return bytes.append(b), true; }, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  // The size of the last file, for comparison with the byte count giflib produces alone.
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_CaptureToGif)->Unit(benchmark::kMillisecond)->Apply(lpbench::MinOfRepetitions);

// The same picture as giflib takes it: a colour map and the rows of indices in
// the file's order, made before the clock runs.
struct Indexed {
  std::vector<GifColorType> colours;
  std::vector<GifByteType> rows;
};

// Walks the rows in interlacedRows order, so rows already holds the indices in the order the file
// stores them. Alpha is masked off, and colours are numbered in the order they are first seen.
// Indices fit in a byte only up to 256 colours; the capture has 200.
const Indexed& indexed() {
  static const Indexed picture = [] {
    Indexed result;
    std::unordered_map<QRgb, GifByteType> index;
    for (const int y : screengrab::interlacedRows(kHeight))
      for (int x = 0; x < kWidth; ++x) {
        const QRgb pixel = capture().pixel(x, y) & 0xFFFFFF;
        auto [it, added] = index.emplace(pixel, static_cast<GifByteType>(index.size()));
        if (added)
          result.colours.push_back({static_cast<GifByteType>(qRed(pixel)), static_cast<GifByteType>(qGreen(pixel)),
                                    static_cast<GifByteType>(qBlue(pixel))});
        result.rows.push_back(it->second);
      }
    // GifMakeMapObject below reads 256 entries, so the table is padded with zero-valued colours.
    result.colours.resize(256);
    return result;
  }();
  return picture;
}

// The giflib output callback. UserData is the string given to EGifOpen, and returning length
// reports every byte as written.
int appendTo(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

void BM_GiflibAlone(benchmark::State& state) {
  const Indexed& picture = indexed();
  std::string bytes;
  for (auto _ : state) {
    bytes.clear();
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendTo, &error);
    ColorMapObject* map = GifMakeMapObject(256, picture.colours.data());
    const GifByteType control[4] = {0, 0, 0, 0};
    // Selects GIF89a, which the graphics control extension written below requires.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    // The interlace flag is set to match the row order built in indexed().
    EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, true, nullptr);
    auto* row = const_cast<GifByteType*>(picture.rows.data());
    // Each call writes the next kWidth indices, stepping through rows in the order they were
    // stored.
    for (int y = 0; y < kHeight; ++y, row += kWidth) EGifPutLine(gif, row, kWidth);
    EGifPutComment(gif, "bench");
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_GiflibAlone)->Unit(benchmark::kMillisecond)->Apply(lpbench::MinOfRepetitions);

}  // namespace

int main(int argc, char** argv) {
  return lpbench::runWithRatios(argc, argv, {{"capture to GIF / giflib alone", "BM_CaptureToGif", "BM_GiflibAlone"}});
}
