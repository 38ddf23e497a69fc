/*
 * Writes the terminal's alias file and address table for a list of asset codes. For each code it
 * fills one AliasRecord with that code in every source field, using the ".SA" suffix for the
 * Reuters and TibLinkR sources. It also adds a V line to the address table and, when the code ends
 * in digits, an A line.
 */
#include "tools/lptool/sample_quote_tables.h"

#include "platform/file.h"
#include "platform/paths.h"
#include "terminal/assets/alias_file.h"

namespace lptool {

bool writeSampleQuoteTables(const std::filesystem::path& directory, const std::vector<std::string>& codes,
                            std::string& error) {
  using terminal::AliasRecord;
  std::vector<AliasRecord> records;
  std::string table;
  int number = 1;
  for (const auto& code : codes) {
    AliasRecord r;
    r.setText(AliasRecord::kCodigo, 16, code);
    r.setText(AliasRecord::kReuters, 16, code + ".SA");
    r.setText(AliasRecord::kServidor, 16, code);
    r.setText(AliasRecord::kMeca, 16, code);
    r.setText(AliasRecord::kCma, 16, code);
    r.setInteger(AliasRecord::kCmaMercado, 1);
    r.setInteger(AliasRecord::kCmaDecimais, 2);
    r.setText(AliasRecord::kTibLinkB, 31, code);
    r.setByte(AliasRecord::kNivelTibLinkB, 1);
    r.setText(AliasRecord::kTibLinkC, 31, code);
    r.setText(AliasRecord::kTibLinkR, 31, code + ".SA");
    r.setByte(AliasRecord::kNivelTibLinkR, 2);
    for (int source : {AliasRecord::kKapitiBrd, AliasRecord::kKapitiCma, AliasRecord::kKapitiReu})
      r.setText(source, 21, code);
    records.push_back(r);
    // Broadcast number, first packet (four packets apart) and the stock layout.
    table += "V|" + code + "|0|0|0|" + std::to_string(number) + "|" + std::to_string((number - 1) % 6 * 4) + "|1|\r\n";
    // Example: "ABCD4" gives an A line with "ABCD", and "IJKL11" gives one with "IJKL". An
    // all-letter code such as "IQVL" or an all-digit one gets no A line.
    const auto end = code.find_last_not_of("0123456789");
    if (end != std::string::npos && end + 1 < code.size())
      table += "A|" + code.substr(0, end + 1) + "|0|0|" + code + "|0\r\n";
    ++number;
  }
  const auto place = [&](const char* name) {
    return platform::findCaseInsensitive(directory / name).value_or(directory / name);
  };
  // The && stops at the first failure, so the address table is not written when the alias file
  // fails, and error holds that write's reason.
  return platform::writeFileAtomically(place(kAliasFileName), terminal::aliasFileBytes(records), error) &&
         platform::writeFileAtomically(place(kAddressTableName), table, error);
}

}  // namespace lptool
