#pragma once
// LP files and a fixed "today" for the export tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace lptest {

// Day number of a date in 2004 (2 January 2004 was a Friday).
std::uint16_t jan2004(int day);

// A temporary folder for LP files, with "today" pinned to a date of January 2004.
class SeriesFiles : public testing::Test {
 protected:
  SeriesFiles();
  ~SeriesFiles() override;

  void setToday(int dayOfJanuary2004);
  // Writes `name` into the folder and returns its path as text.
  std::string lp(const std::string& name, const std::vector<store::TRegistroLP>& records);

  TempDir dir;
};

}  // namespace lptest
