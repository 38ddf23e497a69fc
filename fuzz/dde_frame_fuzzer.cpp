// Cuts arbitrary bytes into quote-socket frames, handed to the reader in
// pieces of sizes the first byte picks. Every frame read must encode back to
// exactly the bytes it came from, and the pieces must not change what is read:
// the same frames, then the same end, as when the bytes come in one piece.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "terminal/dde/dde_frame.h"

namespace {

using terminal::Frame;
using terminal::FrameReader;

struct Reading {
  std::vector<Frame> frames;
  bool broken = false;
};

// Reads the stream fed in pieces of 1 to `largest` bytes (0: in one piece),
// the sizes walking a small sequence seeded by `seed`.
Reading read(std::string_view stream, std::size_t largest, unsigned seed) {
  Reading out;
  FrameReader reader;
  std::size_t consumed = 0;
  for (std::size_t at = 0; at < stream.size() && !out.broken;) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t left = stream.size() - at;
    const std::size_t piece = largest ? std::min<std::size_t>(1 + (seed >> 16) % largest, left) : left;
    reader.append(stream.substr(at, piece));
    at += piece;
    Frame f;
    for (FrameReader::Result r; (r = reader.next(f)) != FrameReader::Result::NeedMore;) {
      if (r == FrameReader::Result::Broken) {
        out.broken = true;
        break;
      }
      const std::string again = terminal::encodeFrame(f);
      fuzzing::check(stream.substr(consumed, again.size()) == again);
      consumed += again.size();
      out.frames.push_back(f);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Reading whole = read(stream, 0, 0);
  const Reading pieces = read(stream, 1 + data[0] % 32, data[0]);
  fuzzing::check(whole.broken == pieces.broken);
  fuzzing::check(whole.frames == pieces.frames);
  return 0;
}
