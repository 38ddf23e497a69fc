/*
 * Tests the desktop-opening helpers with a RecordingDesktopOpener installed. The opener lists each
 * web address and document it is given and refuses when its opens flag is false. openWebAddress
 * lets through only well-formed http or https addresses, whatever their letter case. openDocument
 * lets through only files that exist and are not folders. Both fill the error text when they
 * decline.
 */
#include "platform/desktop_opener.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

class DesktopOpenerTest : public testing::Test {
 protected:
  // Every call in a test reaches the recorder; TearDown installs nullptr again so no later test
  // sees it.
  void SetUp() override { setDesktopOpener(&opener); }
  void TearDown() override { setDesktopOpener(nullptr); }
  RecordingDesktopOpener opener;
};

TEST_F(DesktopOpenerTest, OnlyWebAddressesReachTheBrowser) {
  const struct {
    const char* address;
    bool opens;
  } cases[] = {
      {"http://exemplo.com.br", true},
      {"HTTPS://exemplo.com.br/ajuda?p=1#topo", true},
      {"https://[::1]:8080/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://exemplo.com.br/a", false},
      {"mailto:a@exemplo.com.br", false},
      {"exemplo.com.br", false},
      {"http:///etc/passwd", false},
      {"https://", false},
      {"https://exemplo.com.br/a b", false},
      {"https://exemplo.com.br/\n-x", false},
      {"", false},
  };
  // An address with no host, a space or a line break, or with another scheme, is refused before
  // the opener is reached.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    std::string error;
    opener.webAddresses.clear();
    EXPECT_EQ(openWebAddress(c.address, error), c.opens);
    EXPECT_EQ(opener.webAddresses.size(), c.opens ? 1u : 0u);
    // Each refusal starts with the same words; accepted addresses leave error without them.
    EXPECT_EQ(error.starts_with("Endereço recusado"), !c.opens) << error;
  }
}

TEST_F(DesktopOpenerTest, DocumentsMustExistAndAFailedOpenIsTold) {
  lptest::TempDir dir;
  const auto page = dir.write("ajuda.html", "<html></html>");
  std::string error;
  EXPECT_TRUE(openDocument(page, error));
  EXPECT_FALSE(openDocument(dir / "falta.html", error));
  EXPECT_EQ(error, "O documento " + (dir / "falta.html").string() + " não existe.");
  EXPECT_FALSE(openDocument(dir.path(), error)) << "a folder is no document";
  EXPECT_EQ(opener.documents, std::vector<std::filesystem::path>{page});

  // With opens false, the recorder reports failure, and both helpers name what no desktop program
  // opened.
  opener.opens = false;
  EXPECT_FALSE(openDocument(page, error));
  EXPECT_EQ(error, "Nenhum programa da área de trabalho abriu " + page.string() + ".");
  EXPECT_FALSE(openWebAddress("https://exemplo.com.br", error));
  EXPECT_EQ(error, "Nenhum programa da área de trabalho abriu https://exemplo.com.br.");
}

}  // namespace
}  // namespace platform
