/*
 * Exercises the form controls built on Qt widgets: a directory edit and a file-name edit that
 * browse through the dialogs() hook, a radio group and a check list keyed by item index, and a
 * date edit. The browsing edits run against ScriptedDialogs installed with setDialogs. Its queued
 * answers take the place of the real dialogs, and its recorded calls show the request each browse
 * built. Each test removes the script with setDialogs(nullptr) before the script leaves scope.
 */
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

#include "platform/dialogs.h"
#include "platform/widgets/check_list_box.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/directory_edit.h"
#include "platform/widgets/file_name_edit.h"
#include "platform/widgets/radio_group.h"

namespace platform {
namespace {

TEST(DirectoryEdit, BrowsesFromTheTypedFolderAndKeepsItOnCancel) {
  ScriptedDialogs script;
  // Two answers in turn: a chosen folder, then nullopt, which acts as a cancelled dialog.
  script.fileNames = {std::string("/home/ana/LPs"), std::nullopt};
  setDialogs(&script);
  DirectoryEdit edit;
  // The count reaches 2: one for setText and one for the accepted browse, while the cancelled
  // browse adds nothing.
  QSignalSpy changed(&edit, &DirectoryEdit::textChanged);
  edit.setText("/home");
  edit.browseButton()->click();
  EXPECT_EQ(edit.text(), "/home/ana/LPs");
  edit.browseButton()->click();  // cancelled
  EXPECT_EQ(edit.text(), "/home/ana/LPs");
  setDialogs(nullptr);
  ASSERT_EQ(script.calls.size(), 2u);
  // Each browse starts in the folder currently typed, so the second starts where the first landed.
  EXPECT_EQ(script.calls[0].request.directory, "/home");
  EXPECT_EQ(script.calls[1].request.directory, "/home/ana/LPs");
  EXPECT_EQ(changed.count(), 2);
  // The same text is also readable as the Qt property "text".
  EXPECT_EQ(edit.property("text").toString(), "/home/ana/LPs");
}

TEST(FileNameEdit, OpensTheDialogOnTheTypedFileOrInItsStartFolderAndKeepsItOnCancel) {
  ScriptedDialogs script;
  script.fileNames = {std::string("/home/ana/LPs/IGPM.LP"), std::nullopt, std::nullopt};
  setDialogs(&script);
  FileNameEdit edit;
  edit.setStartDirectory("/home/ana/LPs");
  edit.setFilter("Série de Longo Prazo (*.LP)|*.LP");
  edit.setDefaultExtension("LP");
  QSignalSpy changed(&edit, &FileNameEdit::textChanged);
  // With nothing typed, the request carries the start folder and an empty file name.
  edit.browseButton()->click();  // nothing typed: the start folder
  EXPECT_EQ(edit.text(), "/home/ana/LPs/IGPM.LP");
  edit.setText("/dados/outros/IGPM.LP");
  edit.browseButton()->click();  // cancelled
  EXPECT_EQ(edit.text(), "/dados/outros/IGPM.LP");
  edit.setText("selic.lp");
  edit.browseButton()->click();  // a bare name: the start folder again
  setDialogs(nullptr);
  ASSERT_EQ(script.calls.size(), 3u);
  EXPECT_EQ(script.calls[0].what, "open");
  EXPECT_EQ(script.calls[0].request.directory, "/home/ana/LPs");
  EXPECT_EQ(script.calls[0].request.fileName, "");
  // A full typed path is split into its folder and its file name for the dialog.
  EXPECT_EQ(script.calls[1].request.directory, "/dados/outros");
  EXPECT_EQ(script.calls[1].request.fileName, "IGPM.LP");
  // A bare name has no folder part, so the start folder is used and the name is kept.
  EXPECT_EQ(script.calls[2].request.directory, "/home/ana/LPs");
  EXPECT_EQ(script.calls[2].request.fileName, "selic.lp");
  EXPECT_EQ(script.calls[1].request.filter, "Série de Longo Prazo (*.LP)|*.LP");
  EXPECT_EQ(script.calls[1].request.defaultExtension, "LP");
  // Three changes: the first browse and two setText calls. The second and third browses each drew
  // nullopt and add none.
  EXPECT_EQ(changed.count(), 3);
}

TEST(RadioGroup, ItemIndexFollowsTheCheckedButton) {
  RadioGroup group("Formato");
  QSignalSpy changed(&group, &RadioGroup::itemIndexChanged);
  group.setItems({"Excel", "Metastock", "Texto"});
  EXPECT_EQ(group.items(), (QStringList{"Excel", "Metastock", "Texto"}));
  // setItems leaves no button checked, which reads as -1.
  EXPECT_EQ(group.itemIndex(), -1);
  // Index 7 is out of range for three items, so the group stays at -1 and emits nothing.
  group.setItemIndex(7);  // nothing to choose: stays none
  EXPECT_EQ(group.itemIndex(), -1);
  group.setProperty("itemIndex", 2);
  EXPECT_EQ(group.itemIndex(), 2);
  group.setItemIndex(-1);
  EXPECT_EQ(group.itemIndex(), -1);
  group.setItemIndex(0);
  group.setItems({"A", "B"});  // new items: none chosen
  EXPECT_EQ(group.itemIndex(), -1);
  // Four signals in order: 2 through the property, -1, 0, then -1 from setItems replacing the
  // items; the out-of-range call emitted none.
  ASSERT_EQ(changed.count(), 4);
  EXPECT_EQ(changed[0][0].toInt(), 2);
  EXPECT_EQ(changed[1][0].toInt(), -1);
  EXPECT_EQ(changed[2][0].toInt(), 0);
  EXPECT_EQ(changed[3][0].toInt(), -1);
}

TEST(CheckListBox, ItemsCarryTheirOwnChecks) {
  CheckListBox list;
  list.setItems({"Abertura", "Fechamento", "Volume"});
  list.setChecked(1, true);
  // Index 9 lies outside the three items, so it is ignored and isChecked(9) answers false.
  list.setChecked(9, true);  // outside: ignored
  EXPECT_FALSE(list.isChecked(0));
  EXPECT_TRUE(list.isChecked(1));
  EXPECT_FALSE(list.isChecked(9));
  // Replacing the items drops the old checks, so the new item 0 starts unchecked.
  list.setItems({"X"});
  EXPECT_FALSE(list.isChecked(0));
  EXPECT_EQ(list.items(), QStringList{"X"});
}

TEST(DateEdit, ShowsDayMonthYearWithACalendar) {
  DateEdit edit;
  edit.setDate(QDate(2024, 3, 9));
  EXPECT_TRUE(edit.calendarPopup());
  // Day and month are shown with two digits and the year with four, separated by slashes.
  EXPECT_EQ(edit.text(), "09/03/2024");
}

}  // namespace
}  // namespace platform
