#pragma once
// The terminal's tables for the sample assets: "VORAlias.DAT" with each
// asset's symbol for every vendor feed, and "VORTabEnd.txt" with their
// broadcast numbers and an alias of each code without its class digit.
#include <filesystem>
#include <string>
#include <vector>

namespace lptool {

inline constexpr const char* kAliasFileName = "VORAlias.DAT";
inline constexpr const char* kAddressTableName = "VORTabEnd.txt";

// Both files replaced whole; false with the reason.
bool writeSampleQuoteTables(const std::filesystem::path& directory, const std::vector<std::string>& codes,
                            std::string& error);

}  // namespace lptool
