/*
 * Checks the Base64 codec and the scrambled login file, a fixed 62-byte record covering its key
 * setting, reading and saving. The user sits at offset 0 and the password at offset 31, each as
 * one length byte and up to 30 scrambled bytes, where each byte is (char + table[i]) ^ mask. Each
 * credentials test starts and ends with the file removed in both letter cases, the key setting
 * deleted and the loaded login forgotten.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>

#include "net/base64.h"
#include "net/credentials.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace {

TEST(Base64Test, EncodesAndDecodesTheStandardForm) {
  const struct {
    std::string plain;
    std::string encoded;
  } cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"ana:s3cret", "YW5hOnMzY3JldA=="},
      {std::string("\xff\x00\x80", 3), "/wCA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(net::Base64Encode(c.plain), c.encoded);
    EXPECT_EQ(net::Base64Decode(c.encoded), c.plain);
  }
}

TEST(Base64Test, DecodesOddLengthsAndStrayCharacters) {
  const struct {
    const char* encoded;
    std::string plain;
  } cases[] = {
      {"YWI", "ab"},                          // three characters: as if padded
      {"YQ", "a"},                            // two characters
      {"YWJjZ", "abc"},                       // a lone last character gives nothing
      {"YQ=A", std::string("a\xc0", 2)},      // "=" in third place: no second byte, yet a third
      {"\xd9WJj", "abc"},                     // the top bit is ignored
      {"YW*j", std::string("a\x6f\xe3", 3)},  // outside the alphabet counts as 63
  };
  // For YW*j the values Y=24, W=22, * as 63 and j=35 give 24<<2|22>>4 = 0x61, (22&15)<<4|63>>2 =
  // 0x6F and (63&3)<<6|35 = 0xE3; in \xd9WJj, 0xD9 & 0x7F = 0x59, which is Y.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(net::Base64Decode(c.encoded), c.plain);
  }
}

class CredentialsTest : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    reset();
    platform::FileFaults::clear();
  }
  // Both letter cases are removed because the loader finds the file in any case.
  static void reset() {
    std::filesystem::remove(platform::configDir() / "WEX.BIN");
    std::filesystem::remove(platform::configDir() / "wex.bin");
    platform::deleteRegistryKey(net::kLoginSettingsKey);
    net::forgetLoadedLogin();
  }
  static std::filesystem::path file() { return platform::configDir() / "WEX.BIN"; }
};

TEST_F(CredentialsTest, ScramblingKeepsLengthsAndRoundTrips) {
  const net::ScrambleKey key = net::builtInScrambleKey();
  const net::PlainLogin login{"ANA", std::string("S\xe9NHA\x00\xff", 7)};
  const net::CredentialsRecord record = net::scrambleCredentials(login, key);
  // Worked by hand from the built-in key, position by position in each string:
  // ('A' + 0x5A) ^ 0xA5 = 0x3E, ('N' + 0x13) ^ 0xA5 = 0xC4, ('S' + 0x5A) ^ 0xA5 = 0x08.
  net::CredentialsRecord expected{};
  // One length byte then the scrambled user; the password starts at offset 31, after the 1 + 30
  // bytes of the user field.
  const std::uint8_t user[] = {3, 0x3E, 0xC4, 0xAD};
  const std::uint8_t password[] = {7, 0x08, 0x59, 0xB0, 0x73, 0xC7, 0x51, 0xCF};
  std::copy(std::begin(user), std::end(user), expected.begin());
  std::copy(std::begin(password), std::end(password), expected.begin() + 31);
  EXPECT_EQ(record, expected);
  const net::PlainLogin back = net::unscrambleCredentials(record, key);
  EXPECT_EQ(back.user, login.user);
  EXPECT_EQ(back.password, login.password);
  // A 40-character user is cut to the 30 bytes a field holds, so its length byte reads 30.
  EXPECT_EQ(net::scrambleCredentials({std::string(40, 'U'), ""}, key)[0], 30);
}

TEST_F(CredentialsTest, TheLoaderTakesOnlyAWholeFirstRecord) {
  const std::string record = [] {
    const auto r = net::scrambleCredentials({"ANA", "XYZ"}, net::builtInScrambleKey());
    return std::string(r.begin(), r.end());
  }();
  // Length byte 200 is far past the 30-byte field; this record is unscrambled directly at the end
  // of the test.
  std::string longUser = record;
  longUser[0] = static_cast<char>(200);
  const struct {
    const char* name;
    std::string bytes;
    const char* login;
  } cases[] = {
      {"empty", "", ":"},
      {"61 bytes", record.substr(0, 61), ":"},
      {"62 bytes", record, "ANA:XYZ"},
      {"63 bytes", record + "!", "ANA:XYZ"},
  };
  // A file shorter than the 62-byte record gives an empty login, shown as a lone colon, while
  // bytes after a whole record are ignored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    ASSERT_TRUE(platform::writeFileAtomically(file(), c.bytes, error)) << error;
    net::forgetLoadedLogin();
    EXPECT_EQ(net::NetworkLogin(), c.login);
  }
  const auto read = net::unscrambleCredentials(
      [&] {
        net::CredentialsRecord r{};
        std::copy(longUser.begin(), longUser.end(), r.begin());
        return r;
      }(),
      net::builtInScrambleKey());
  EXPECT_EQ(read.user.size(), 30u) << "a length byte of 200 reads 30";
}

TEST_F(CredentialsTest, TheFileIsPrivateAndFoundInAnyCase) {
  std::string error;
  std::filesystem::create_directories(platform::configDir());
  platform::writeFileAtomically(platform::configDir() / "wex.bin", "old", error);
  // An older file in lower case with mode 0644: the save must replace that file rather than add
  // WEX.BIN, and leave it readable only by its owner.
  std::filesystem::permissions(platform::configDir() / "wex.bin", std::filesystem::perms(0644));
  ASSERT_TRUE(net::saveNetworkLogin({"ANA", "SENHA"}, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(file())) << "the file there in another case is the one replaced";
  struct stat st {};
  ASSERT_EQ(::stat((platform::configDir() / "wex.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  net::forgetLoadedLogin();
  EXPECT_EQ(net::NetworkLogin(), "ANA:SENHA");
  // A 31-character user does not fit the 30-byte field, so the save is refused instead of cutting
  // it.
  EXPECT_FALSE(net::saveNetworkLogin({std::string(31, 'A'), ""}, error));
}

TEST_F(CredentialsTest, AFailedWriteIsToldAndKeepsTheOldLogin) {
  std::string error;
  ASSERT_TRUE(net::saveNetworkLogin({"ANA", "UM"}, error));
  // Writes to WEX.BIN fail after 10 bytes, so the new record never completes; the error names the
  // file, and both the loaded login and the file on disk still give ANA:UM.
  platform::FileFaults::failWritesAfter("WEX.BIN", 10);
  EXPECT_FALSE(net::saveNetworkLogin({"BIA", "DOIS"}, error));
  EXPECT_NE(error.find("WEX.BIN"), std::string::npos) << error;
  EXPECT_EQ(net::NetworkLogin(), "ANA:UM");
  net::forgetLoadedLogin();
  EXPECT_EQ(net::NetworkLogin(), "ANA:UM");
}

TEST_F(CredentialsTest, TheKeySettingReplacesTheBuiltInKeyOnlyWhenWhole) {
  auto key = platform::RegistryKey::create(net::kLoginSettingsKey);
  ASSERT_TRUE(key);
  // A 30-byte value is one short of a whole key of 30 table bytes plus a mask byte, so the
  // built-in key stays in use.
  key->writeBinary("Chave", std::string(30, '\0'));
  EXPECT_EQ(net::scrambleKey().mask, net::builtInScrambleKey().mask);
  key->writeBinary("Chave", std::string(30, '\x01') + "\x02");
  const net::ScrambleKey chosen = net::scrambleKey();
  EXPECT_EQ(chosen.mask, 2);
  EXPECT_EQ(chosen.table[29], 1);
  const auto record = net::scrambleCredentials({"A", ""}, chosen);
  // With table bytes of 1 and mask 2, A is stored as (0x41 + 1) ^ 2 = 0x40.
  EXPECT_EQ(record[1], ('A' + 1) ^ 2);
}

}  // namespace
