#pragma once
// The multichart list file (".MCH"): one fixed record holding up to 20 series
// paths, the indexer path and the load options they share. Paths are stored in
// Windows-1252 in fields of 40 characters; a series of the LP folder is stored
// by its file name, and a path elsewhere that does not fit is refused, never cut.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "apps/multiserie/program_build.h"

namespace multiserie {

inline constexpr std::size_t kMaxSeries = 20;
inline constexpr std::size_t kPathWidth = 40;
inline constexpr std::size_t kLpsheetRecordSize = 884;
inline constexpr std::size_t kLpchartsRecordSize = 872;

struct MultichartList {
  std::vector<std::string> series;  // UTF-8 paths, in the dialog's order
  std::string indexer;
  std::int32_t periods = 0;
  bool weekly = false;
  bool indexed = false;
  bool removeHolidays = false;
  bool divideByIndexer = false;  // kept by the lpsheet build only

  friend bool operator==(const MultichartList&, const MultichartList&) = default;
};

std::size_t multichartRecordSize(ProgramBuild build);

// The record's bytes. A path directly in `lpDirectory` (when given) is stored as
// its file name. Raises store::EStoreError naming the path when what is stored
// is longer than 40 characters or holds a character Windows-1252 lacks, and
// when the list has more than 20 series.
std::string encodeMultichartList(const MultichartList& list, ProgramBuild build, std::string_view lpDirectory = {});

// Reads the record at the start of `bytes`; bytes after it are ignored. The lpsheet
// build also takes the shorter lpcharts record (divide flag false). Length bytes
// above 40 are clamped. A bare file name, and a Windows path (drive letter or
// backslash, left by the original programs), become the file name in
// `lpDirectory` (when given). `source` names the
// file in messages. Raises store::EInOutError when the bytes are fewer than a
// record, store::EStoreError when the series count lies outside 0 to 20.
MultichartList decodeMultichartList(std::string_view bytes, ProgramBuild build, std::string_view lpDirectory,
                                    std::string_view source);

// The file's record, read as decodeMultichartList does. Raises store::EStoreError
// ("Arquivo não encontrado" and the reason) when the file cannot be opened or read.
MultichartList loadMultichartList(const std::filesystem::path& file, ProgramBuild build, std::string_view lpDirectory);

// Replaces the file atomically. Raises store::EStoreError for a list that cannot be
// encoded (nothing is written) and ("Erro na criação de arquivo" and the reason)
// when the file cannot be written.
void saveMultichartList(const std::filesystem::path& file, const MultichartList& list, ProgramBuild build,
                        std::string_view lpDirectory = {});

}  // namespace multiserie
