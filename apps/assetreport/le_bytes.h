#pragma once
// Little-endian integers appended to a byte string, for the report file and
// the BMP files inside it.
#include <cstdint>
#include <string>

#include "store/little_endian.h"

namespace assetreport {

inline void appendLe16(std::string& out, std::uint16_t v) {
  unsigned char b[2];
  store::writeLe16(v, b);
  out.append(reinterpret_cast<const char*>(b), 2);
}

inline void appendLe32(std::string& out, std::uint32_t v) {
  unsigned char b[4];
  store::writeLe32(v, b);
  out.append(reinterpret_cast<const char*>(b), 4);
}

}  // namespace assetreport
