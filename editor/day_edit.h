#pragma once
// The day editor's fields and the checks a day must pass before it is written:
// readers and the event commands walk the records in ascending order of day.
#include <sys/types.h>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "store/arquivo_de_serie.h"

namespace store::editor {

// Fech, Max, Min, Abe, Med, Vol and Neg, in the order the editor reads them.
inline constexpr int kDayFieldCount = 7;
inline constexpr std::array<const char*, kDayFieldCount> kDayFieldNames = {"Fech", "Max", "Min", "Abe",
                                                                           "Med",  "Vol", "Neg"};
using DayFieldTexts = std::array<std::string, kDayFieldCount>;

// What the editor shows of a record: the stored values, each real by FormataPreco(12).
DayFieldTexts dayFieldTexts(const TRegistroLP& record);

struct DayFieldsResult {
  std::optional<TRegistroLP> record;
  int badField = -1;  // index into the fields; -2 for the date
  std::string message;
};
// The record typed over `shown`. A field left as shown keeps its stored bits
// (the texts round); reals must fit a short real, trades 0..65535.
DayFieldsResult readDayFields(const TRegistroLP& shown, std::uint16_t day, const DayFieldTexts& typed);

// Whether `day` may stand at `position`: strictly after the record before and
// strictly before the one after. `replacing` checks an edit of that record,
// otherwise an insertion before it.
bool dayFitsAt(TArquivoDeSerie& file, int position, bool replacing, std::uint16_t day, std::string& error);

// The file a path names now, to notice that another program renamed a new file
// over the one held open.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> fileIdentity(const std::string& path);

}  // namespace store::editor
