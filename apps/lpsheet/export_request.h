#pragma once
// What one export reads: the series, how each is loaded, and the workbook's fields.
// The wizard fills it from its controls, the command line from its options.
#include <cstdint>
#include <string>
#include <vector>

namespace lpsheet {

inline constexpr int kDaily = 0;
inline constexpr int kWeekly = 1;

struct SheetExportRequest {
  std::vector<std::string> series;  // LP paths or bare names, in list order
  std::string indexer;              // empty: the series are not indexed
  bool removeHolidays = false;
  // kDaily or kWeekly; any other choice loads daily series and writes "?" as
  // the Metastock period letter.
  int periodicity = kDaily;
  int bars = 1;
  std::vector<int> fieldCodes;  // workbook columns per series, codes of export_field.h
  std::uint16_t today = 0;      // day number of the last workbook row
};

}  // namespace lpsheet
