#pragma once
// Whether an LP header and the events overflow file beside it belong to one
// write. The overflow file's list replaces the header's when the file is read,
// so the header must count and hold its first entries (all of them up to 120).
// A pair that disagrees was left by an older list, or by a write stopped
// between the two files (the overflow file is replaced first).
#include <string>
#include <string_view>

namespace store {

// What is wrong with the pair, naming `overflowName`; "" when they agree.
// `header` holds the LP file's 1000 header bytes, `overflow` the whole overflow file.
std::string eventsPairDisagreement(const unsigned char* header, std::string_view overflow,
                                   const std::string& overflowName);

}  // namespace store
