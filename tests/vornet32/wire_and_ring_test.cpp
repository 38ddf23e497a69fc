/*
 * Checks the wire format and the datagram ring without any network. Group names come from
 * length-prefixed bytes, are cut to 15 bytes and padded to 16. One datagram is encoded against
 * golden bytes, and payloadFor accepts a datagram only with the right magic, version, exact name
 * and a payload of at most 800 bytes. The ring stores arrivals and hands them back oldest first,
 * keeping at most the last 49.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "libs/vornet32/datagram_ring.h"
#include "libs/vornet32/wire_format.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

vornet::GroupName nameOf(const std::string& name) {
  std::vector<unsigned char> prefixed{static_cast<unsigned char>(name.size())};
  prefixed.insert(prefixed.end(), name.begin(), name.end());
  return vornet::groupName(prefixed.data());
}

std::string text(const vornet::GroupName& name) { return std::string(name.begin(), name.end()); }

TEST(GroupName, FirstFifteenBytesAsGivenThenSpaces) {
  struct Case {
    const char* name;
    std::string given;
    std::string expected;
  };
  // Bytes are kept as given, NUL and 0xe7 included, and case is never changed. Only the length is
  // adjusted: cut at 15, then padded with spaces to 16.
  const Case cases[] = {
      {"empty", "", std::string(16, ' ')},
      {"short", "VOR", "VOR" + std::string(13, ' ')},
      {"fifteen", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO "},
      {"twenty", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO "},
      {"case and bytes kept", std::string("mesa\xe7\0x", 7), std::string("mesa\xe7\0x", 7) + std::string(9, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text(nameOf(c.given)), c.expected);
  }
}

TEST(WireFormat, GoldenBytesOfOneDatagram) {
  const Bytes payload = {0x00, 0xff, 'o', 'i'};
  std::array<std::uint8_t, vornet::kMaxDatagram> out;
  const std::size_t size = vornet::encodeDatagram(nameOf("Mesa 1"), payload, out);
  // 21 header bytes plus a 4-byte payload: "Mesa 1" is 6 bytes followed by 10 spaces.
  const std::string golden = std::string("VORN\x01", 5) + "Mesa 1          " + std::string("\x00\xffoi", 4);
  EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size)), golden);

  // Decoding what was just encoded, under the same name, must return the payload unchanged.
  const auto back = vornet::payloadFor(nameOf("Mesa 1"), {out.data(), size});
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(Bytes(back->begin(), back->end()), payload);
}

TEST(WireFormat, KeepsOnlyWellFormedDatagramsForItsName) {
  const auto mine = nameOf("GRUPO");
  const std::string header = std::string("VORN\x01", 5) + text(mine);
  struct Case {
    const char* name;
    std::string datagram;
    bool kept;
  };
  const Case cases[] = {
      {"header alone", header, true},
      {"800-byte payload", header + std::string(800, 'x'), true},
      {"runt", header.substr(0, 20), false},
      {"nothing", "", false},
      {"wrong magic", "VORM" + header.substr(4) + "x", false},
      {"version 2", "VORN\x02" + header.substr(5) + "x", false},
      {"another name", std::string("VORN\x01", 5) + text(nameOf("GRUPA")) + "x", false},
      {"name differing in case", std::string("VORN\x01", 5) + text(nameOf("grupo")) + "x", false},
      {"801-byte payload", header + std::string(801, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes datagram = bytesOf(c.datagram);
    const auto payload = vornet::payloadFor(mine, datagram);
    ASSERT_EQ(payload.has_value(), c.kept);
    if (c.kept) {
      // The payload is everything after the header; for example, a header plus 800 bytes gives
      // 800.
      EXPECT_EQ(payload->size(), c.datagram.size() - vornet::kHeaderSize);
    }
  }
}

// Arrival i carries bytes (i + j) & 0xff, so each read shows which arrival it was.
Bytes arrival(int i, std::size_t size) {
  Bytes payload(size);
  // The cast wraps at 256, so arrival 2 of size 3 holds 2, 3, 4 and arrival 255 of size 2 holds
  // 255, 0.
  for (std::size_t j = 0; j < size; ++j) payload[j] = static_cast<std::uint8_t>(i + static_cast<int>(j));
  return payload;
}

TEST(DatagramRing, KeepsTheLast49OldestFirst) {
  struct Case {
    const char* name;
    std::vector<std::size_t> sizes;  // one arrival each, before any read
    int firstKept;                   // the arrival the first read returns
  };
  const auto full = [](int n) { return std::vector<std::size_t>(static_cast<std::size_t>(n), 800); };
  const Case cases[] = {
      {"none", full(0), 0},         {"one", full(1), 0},
      {"49 fill it", full(49), 0},  {"50 drop the first", full(50), 1},
      {"51 drop two", full(51), 2}, {"lengths kept", {0, 1, 799, 800}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vornet::DatagramRing ring;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) ring.store(arrival(static_cast<int>(i), c.sizes[i]));
    EXPECT_EQ(ring.waiting(), c.sizes.size() - static_cast<std::size_t>(c.firstKept));
    for (int i = c.firstKept; i < static_cast<int>(c.sizes.size()); ++i) {
      SCOPED_TRACE(i);
      Bytes buffer(800, 0xAA);
      // Shrinks the buffer to the length take returns, so the comparison covers only the bytes it
      // wrote.
      buffer.resize(ring.take(buffer.data()));
      EXPECT_EQ(buffer, arrival(i, c.sizes[static_cast<std::size_t>(i)]));
    }
    // Empty now: length 0 and the buffer untouched.
    Bytes buffer(800, 0xAA);
    EXPECT_EQ(ring.take(buffer.data()), 0u);
    EXPECT_EQ(buffer, Bytes(800, 0xAA));
  }
}

TEST(DatagramRing, WrapsAroundBetweenReads) {
  vornet::DatagramRing ring;
  // 20 of these 30 are taken, leaving arrivals 20 to 29 waiting.
  for (int i = 0; i < 30; ++i) ring.store(arrival(i, 10));
  Bytes buffer(800);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(ring.take(buffer.data()), 10u);
  // 10 unread and 40 more: one too many, so arrival 20 goes.
  for (int i = 30; i < 70; ++i) ring.store(arrival(i, 10));
  for (int i = 21; i < 70; ++i) {
    SCOPED_TRACE(i);
    // Restores 800 bytes before each take, since the previous read shrank the buffer to 10.
    buffer.resize(800);
    buffer.resize(ring.take(buffer.data()));
    EXPECT_EQ(buffer, arrival(i, 10));
  }
  // After 49 reads, arrivals 21 through 69, nothing is left.
  EXPECT_EQ(ring.waiting(), 0u);
}

}  // namespace
