/*
 * Tests SaveFileDialog against ScriptedDialogs, which SetUp installs and TearDown removes. Each
 * execute() shows a save request built from the dialog's current file name, split into directory
 * and name, together with the filter and default extension. The name changes only when a pick is
 * accepted.
 */
#include "platform/widgets/save_file_dialog.h"

#include <gtest/gtest.h>
#include <QVariant>

#include "platform/dialogs.h"

namespace platform {
namespace {

class SaveFileDialogTest : public testing::Test {
 protected:
  void SetUp() override { setDialogs(&script); }
  void TearDown() override { setDialogs(nullptr); }
  ScriptedDialogs script;
};

TEST_F(SaveFileDialogTest, ProposesTheLastNameAndKeepsItWhenCancelled) {
  SaveFileDialog dialog(nullptr, "Texto|*.txt", "TXT");
  // The script answers in order: cancel, a chosen path, cancel; so execute returns false, true,
  // false.
  script.fileNames = {std::nullopt, std::string("/e/dois.txt"), std::nullopt};
  EXPECT_FALSE(dialog.execute());
  EXPECT_EQ(dialog.fileName(), "");
  // Form settings restore and read the name through the property.
  dialog.setProperty("fileName", QStringLiteral("/d/um.txt"));
  EXPECT_TRUE(dialog.execute());
  EXPECT_FALSE(dialog.execute());
  EXPECT_EQ(dialog.property("fileName").toString(), "/e/dois.txt");

  // The name is split into directory and file name for each request, and stays empty before any
  // name is set.
  const struct {
    const char* directory;
    const char* fileName;
  } proposed[] = {{"", ""}, {"/d", "um.txt"}, {"/e", "dois.txt"}};
  ASSERT_EQ(script.calls.size(), std::size(proposed));
  for (size_t i = 0; i < script.calls.size(); ++i) {
    SCOPED_TRACE(i);
    const ScriptedDialogs::Call& call = script.calls[i];
    EXPECT_EQ(call.what, "save");
    EXPECT_EQ(call.request.directory, proposed[i].directory);
    EXPECT_EQ(call.request.fileName, proposed[i].fileName);
    EXPECT_EQ(call.request.filter, "Texto|*.txt");
    EXPECT_EQ(call.request.defaultExtension, "TXT");
  }
}

}  // namespace
}  // namespace platform
