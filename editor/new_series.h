#pragma once
// A new LP file: the header and one day, today, with every value 0.
#include <cstdint>
#include <string>

namespace store::editor {

// Creates `path`, never over an existing file (a file that appears meanwhile
// is not replaced), and empties an overflow file left beside the name by an
// earlier series, which would lend the new one its events.
bool createNewSeries(const std::string& path, std::uint16_t today, std::string& error);

}  // namespace store::editor
