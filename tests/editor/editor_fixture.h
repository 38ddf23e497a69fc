#pragma once
// The user's separators and short date for editor tests, written to the
// profile the programs read, and small LP files to work on.
#include <gtest/gtest.h>

#include <string>

#include "store/arquivo_de_serie.h"
#include "tests/store/lp_fixture.h"
#include "tests/support/temp_dir.h"

namespace lptest {

// Writes the profile's intl section (decimal, thousands, short date) and makes
// the store read it again.
void setUserSeparators(char decimal, char thousands, const std::string& shortDate = "dd/MM/yyyy");
void forgetUserSeparators();

class EditorTest : public testing::Test {
 protected:
  void SetUp() override { setUserSeparators('.', ','); }
  void TearDown() override;

  // Opens `name` in the folder, written from `content`, with its header loaded.
  store::TArquivoDeSerie& open(const std::string& name, const LpContent& content);

  TempDir dir;
  store::TArquivoDeSerie file;
};

}  // namespace lptest
