#pragma once
// The closes of an indexer's LP file (an inflation index, a currency), answering
// the value in force on a given day. Lives only while a series loads.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "store/arquivo_de_serie.h"

namespace store {

class TSerieIndexador {
 public:
  // Loads the closes of the quoted records from the last one on or before
  // `since` (the value in force on that day) to the end of the file. A file
  // without records loads with no entries. False, with the reason in errorText(),
  // when the file does not open or cannot be read.
  bool CarregaSerie(const std::string& path, std::uint16_t since);
  // Starts a new pass of IndexadorValido.
  void RessetaIndexador();
  // The value in force on `day`: that day's close, else the last close before
  // it. False when there is none yet or it is 0. Calls within a pass come in
  // ascending day order.
  bool IndexadorValido(std::uint16_t day, double& value);
  // Whether an indexer is loaded, and its path.
  bool IndexadorOk(std::string& path) const;

  // Our additions, free to change: for callers and tests.
  int entryCount() const { return static_cast<int>(entries_.size()); }
  const std::string& errorText() const { return error_; }

 private:
  bool fail();

  TArquivoDeSerie seriesFile_;
  std::string path_;
  bool loaded_ = false;
  std::vector<std::pair<std::uint16_t, float>> entries_;  // day, close; ascending
  std::size_t cursor_ = 0;
  double current_ = 0;
  std::string error_;
};

}  // namespace store
