#pragma once
// The frames of the local quote-server sockets. Each frame is a 32-bit
// little-endian length of what follows, then: type (1 byte), clipboard format
// (16-bit), flags (16-bit), item length (16-bit), the item, and the data to the
// end of the frame.
#include <cstdint>
#include <string>
#include <string_view>

namespace terminal {

enum class FrameType : std::uint8_t { Initiate = 1, Advise, Request, Unadvise, Terminate, Ack, Data };

inline constexpr std::uint16_t kFlagPositive = 0x8000;   // Ack: the order was taken
inline constexpr std::uint16_t kFlagAckWanted = 0x8000;  // Data: answer with an Ack
inline constexpr std::size_t kMaxFrameBody = 1 << 20;

struct Frame {
  FrameType type = FrameType::Data;
  std::uint16_t format = 0;
  std::uint16_t flags = 0;
  std::string item;  // Initiate: the topic
  std::string data;
  friend bool operator==(const Frame&, const Frame&) = default;
};

std::string encodeFrame(const Frame& frame);

// Collects the bytes of a stream and cuts them into frames.
class FrameReader {
 public:
  enum class Result { Frame, NeedMore, Broken };

  void append(std::string_view bytes) { buffer_.append(bytes); }
  // Broken: a length beyond the limit, an unknown type or an item past the frame;
  // the stream cannot go on.
  Result next(Frame& frame);

 private:
  std::string buffer_;
  std::size_t start_ = 0;
};

}  // namespace terminal
