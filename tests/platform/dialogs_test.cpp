/*
 * Tests ScriptedDialogs, whose answers come from queues filled beforehand: answers for ask, names
 * for the one-file dialogs, lists for openFileNames and texts for askText. Each call is appended
 * to calls with its kind, caption, request and initial text. An exhausted queue answers None,
 * nullopt or an empty list. setDialogs installs the object that dialogs() returns, and nullptr
 * restores a default that is itself a ScriptedDialogs.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Dialogs, ScriptedDialogsRecordEveryCallAndAnswerInOrder) {
  ScriptedDialogs script;
  script.answers = {Answer::Yes};
  script.fileNames = {std::string("/tmp/a.txt"), std::nullopt};
  script.texts = {std::string("WXYZ3")};
  setDialogs(&script);

  dialogs().showMessage(MessageKind::Error, "lpbulk", "Arquivo inexistente");
  EXPECT_EQ(dialogs().ask(MessageKind::Confirmation, "lpforge", "Apaga?", {Answer::Yes, Answer::No}, Answer::No),
            Answer::Yes);
  // The single queued answer is spent, so this ask gets None rather than its default Ok.
  EXPECT_EQ(dialogs().ask(MessageKind::Confirmation, "lpforge", "De novo?", {Answer::Ok}, Answer::Ok), Answer::None);
  dialogs().beep();
  FileDialogRequest request;
  request.caption = "Salvar";
  request.filter = "Texto|*.txt";
  EXPECT_EQ(dialogs().saveFileName(request), "/tmp/a.txt");
  // saveFileName took the first queued name, so openFileName gets the nullopt after it.
  EXPECT_EQ(dialogs().openFileName(request), std::nullopt);
  EXPECT_EQ(dialogs().directoryName("Pasta", "/home"), std::nullopt);
  EXPECT_EQ(dialogs().askText("Ativo", "Código:", "ABCD4"), "WXYZ3");
  // The text queue held one entry, so the second askText cancels.
  EXPECT_EQ(dialogs().askText("Ativo", "Outro código:", ""), std::nullopt);

  // Nine calls counting the beep, so index 4 is the save and index 7 the first askText.
  ASSERT_EQ(script.calls.size(), 9u);
  EXPECT_EQ(script.calls[0].kind, MessageKind::Error);
  EXPECT_EQ(script.calls[4].what, "save");
  EXPECT_EQ(script.calls[4].request.filter, "Texto|*.txt");
  EXPECT_EQ(script.calls[6].what, "directory");
  EXPECT_EQ(script.calls[6].request.directory, "/home");
  EXPECT_EQ(script.calls[7].what, "text");
  EXPECT_EQ(script.calls[7].caption, "Ativo");
  EXPECT_EQ(script.calls[7].initial, "ABCD4");
  // messages() keeps only the message and prompt texts, in call order.
  EXPECT_EQ(script.messages(),
            (std::vector<std::string>{"Arquivo inexistente", "Apaga?", "De novo?", "Código:", "Outro código:"}));

  // Back to the unattended default: it answers nothing and never blocks.
  setDialogs(nullptr);
  EXPECT_NE(&dialogs(), &script);
  EXPECT_EQ(dialogs().ask(MessageKind::Warning, "", "?", {Answer::Yes}, Answer::Yes), Answer::None);
  EXPECT_NE(dynamic_cast<ScriptedDialogs*>(&dialogs()), nullptr);
}

TEST(Dialogs, ScriptedOpenManyAnswersFromItsOwnQueueAndCancelsWhenItRunsOut) {
  ScriptedDialogs script;
  script.fileNames = {std::string("/tmp/one.lp")};
  script.fileNameLists = {{"/tmp/a.lp", "/tmp/b.lp"}, {}};
  FileDialogRequest request;
  request.caption = "Séries";
  request.filter = "Série LP|*.lp";

  // openFileNames draws from fileNameLists alone: a queued empty list and an exhausted queue both
  // give no names.
  EXPECT_EQ(script.openFileNames(request), (std::vector<std::string>{"/tmp/a.lp", "/tmp/b.lp"}));
  EXPECT_EQ(script.openFileNames(request), std::vector<std::string>());
  EXPECT_EQ(script.openFileNames(request), std::vector<std::string>());
  // The single-name queue is left to the one-file dialogs.
  EXPECT_EQ(script.openFileName(request), "/tmp/one.lp");

  ASSERT_EQ(script.calls.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(script.calls[i].what, "openMany");
    EXPECT_EQ(script.calls[i].caption, "Séries");
    EXPECT_EQ(script.calls[i].request.filter, "Série LP|*.lp");
  }
  EXPECT_EQ(script.calls[3].what, "open");
}

}  // namespace
}  // namespace platform
