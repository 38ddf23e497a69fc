/*
 * Turns frames into bytes and back. encodeFrame writes the 4-byte length and the 7-byte head
 * before the item and the data. FrameReader::next takes whole frames off the front of the bytes
 * gathered by append, and leaves a partial frame in the buffer until more bytes arrive.
 */
#include "terminal/dde/dde_frame.h"

#include "store/little_endian.h"

namespace terminal {
namespace {

constexpr std::size_t kHead = 7;  // type, format, flags, item length

}  // namespace

std::string encodeFrame(const Frame& f) {
  const std::size_t body = kHead + f.item.size() + f.data.size();
  // The string starts as the 11 header bytes, and the item and data are appended after them: an
  // item "ab" with 3 data bytes gives a body of 12 and 16 bytes in all.
  std::string out(4 + kHead, '\0');
  auto* b = reinterpret_cast<unsigned char*>(out.data());
  store::writeLe32(static_cast<std::uint32_t>(body), b);
  b[4] = static_cast<unsigned char>(f.type);
  store::writeLe16(f.format, b + 5);
  store::writeLe16(f.flags, b + 7);
  store::writeLe16(static_cast<std::uint16_t>(f.item.size()), b + 9);
  out += f.item;
  out += f.data;
  return out;
}

FrameReader::Result FrameReader::next(Frame& frame) {
  const std::size_t available = buffer_.size() - start_;
  if (available < 4) return Result::NeedMore;
  const auto* b = reinterpret_cast<const unsigned char*>(buffer_.data()) + start_;
  const std::size_t body = store::readLe32(b);
  // The length is checked before waiting for the rest, so an oversized length is reported as
  // Broken at once instead of leaving the reader waiting for up to 4 GB.
  if (body < kHead || body > kMaxFrameBody) return Result::Broken;
  if (available < 4 + body) return Result::NeedMore;
  const std::uint8_t type = b[4];
  const std::size_t itemLength = store::readLe16(b + 9);
  if (type < 1 || type > 7 || itemLength > body - kHead) return Result::Broken;
  frame.type = static_cast<FrameType>(type);
  frame.format = store::readLe16(b + 5);
  frame.flags = store::readLe16(b + 7);
  const char* text = reinterpret_cast<const char*>(b) + 4 + kHead;
  frame.item.assign(text, itemLength);
  frame.data.assign(text + itemLength, body - kHead - itemLength);
  start_ += 4 + body;
  // When every byte has been consumed the buffer is emptied. Otherwise the consumed prefix is only
  // erased once it passes 64 KiB, so a stream of small frames does not copy the remaining bytes on
  // every call.
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  } else if (start_ > 65536) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  return Result::Frame;
}

}  // namespace terminal
