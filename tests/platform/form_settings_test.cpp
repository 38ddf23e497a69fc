/*
 * Tests that FormSettings saves a window's geometry and chosen properties of its named child
 * controls under one registry key, then reads them back into a fresh window. Form builds a window
 * with one child per control kind, and kProperties pairs a child's object name with a property
 * path such as Text, ItemIndex or Value. Each test starts and ends with no registry file on disk,
 * and with injected file faults cleared, so saved values or failures from one test never reach the
 * next. Restore is expected to skip absent or unparsable values and to pull an off-screen window
 * back into the available screen area.
 */
#include "platform/widgets/form_settings.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <filesystem>
#include <memory>

#include "platform/file.h"
#include "platform/registry.h"
#include "platform/widgets/check_list_box.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/directory_edit.h"
#include "platform/widgets/radio_group.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// Registry path for every save and restore here; the tests also open it directly to inspect how
// values were stored.
constexpr auto kKey = "Software\\Quorvel\\lpsheet\\CurrentVersion";

// Missing.Text names no child of Form, and the first test expects nothing to be stored for it
// rather than a failed save.
const QStringList kProperties = {
    "EdDirLPs.Text",          "EdIndexador.Text",    "CBPeriodo.Text",          "MemoAtivos.Lines.Strings",
    "LBSeries.Items.Strings", "LBSeries.ItemIndex",  "CLBCampos.Items.Strings", "CBFormato.ItemIndex",
    "RGFormato.ItemIndex",    "CBIndexadas.Checked", "EdDataIni.Date",          "SaveXLS.FileName",
    "EdNPeriodos.Value",      "EdFator.Value",       "MiniChart.BackColor",     "Missing.Text",
};

// A window holding one control of every kind the settings know.
struct Form {
  // Declared first because members are built in declaration order, so the window exists before
  // each add<> initializer below parents a child to it.
  QWidget window;
  DirectoryEdit* dir = add<DirectoryEdit>("EdDirLPs");
  QLineEdit* indexer = add<QLineEdit>("EdIndexador");
  QComboBox* period = add<QComboBox>("CBPeriodo");
  QPlainTextEdit* memo = add<QPlainTextEdit>("MemoAtivos");
  QListWidget* series = add<QListWidget>("LBSeries");
  CheckListBox* fields = add<CheckListBox>("CLBCampos");
  QComboBox* format = add<QComboBox>("CBFormato");
  RadioGroup* radio = add<RadioGroup>("RGFormato");
  QCheckBox* indexed = add<QCheckBox>("CBIndexadas");
  DateEdit* date = add<DateEdit>("EdDataIni");
  // A plain QObject whose fileName is a dynamic property set in the constructor; SaveXLS.FileName
  // is expected to reach it through that property.
  QObject* saveDialog = add<QObject>("SaveXLS");
  QSpinBox* periods = add<QSpinBox>("EdNPeriodos");
  QDoubleSpinBox* factor = add<QDoubleSpinBox>("EdFator");
  // A plain QWidget whose backColor is a dynamic property holding a QColor; MiniChart.BackColor is
  // expected to round-trip the exact colour.
  QWidget* chart = add<QWidget>("MiniChart");

  // The starting geometry, 300x200 at 40,50, is what MissingValuesLeaveTheControlsAsTheyAre
  // expects to survive when the key holds no geometry.
  Form() {
    window.resize(300, 200);
    window.move(40, 50);
    // Editable, so setCurrentText can hold "5 dias" even though the combo has no items; a
    // non-editable combo only selects matching items.
    period->setEditable(true);
    // Two items, so that index 1 is valid when it is set and restored.
    format->addItems({"Excel", "Metastock"});
    radio->setItems({"Diária", "Semanal"});
    saveDialog->setProperty("fileName", QString());
    // QSpinBox defaults to 0..99, which would clamp -7; the wider range lets a negative value be
    // saved and restored.
    periods->setRange(-100, 100);
    // With the default two decimals, 0.1234 would be stored as 0.12; four keeps every digit the
    // test compares.
    factor->setDecimals(4);
    chart->setProperty("backColor", QColor(Qt::white));
  }

  // The new child has the window as its Qt parent, so it is deleted along with the window. Its
  // object name is the first part of each property path.
  template <typename T>
  T* add(const char* name) {
    T* w = new T(&window);
    w->setObjectName(name);
    return w;
  }
};

class FormSettingsTest : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove(registryFilePath()); }
  // Faults are cleared before the file is removed, and for every test, even when a test already
  // cleared them itself.
  void TearDown() override {
    FileFaults::clear();
    std::filesystem::remove(registryFilePath());
  }
};

// The first Form lives in an inner scope and is destroyed before g is built, so g can only get its
// state from what save wrote.
TEST_F(FormSettingsTest, RestoresWhatWasSaved) {
  {
    Form f;
    f.window.move(-20, 30);  // partly left of the screen: still visible, kept
    f.window.resize(420, 310);
    f.dir->setText("/home/ana/LPs/");
    f.indexer->setText("IBOV");
    f.period->setCurrentText("5 dias");
    f.memo->setPlainText("PETR4\nVALE3");
    f.series->addItems({"/d/A.LP", "/d/B.LP"});
    f.series->setCurrentRow(1);
    f.fields->setItems({"Data", "Fech"});
    f.format->setCurrentIndex(1);
    f.radio->setItemIndex(1);
    f.indexed->setChecked(true);
    f.date->setDate(QDate(2024, 1, 5));
    f.saveDialog->setProperty("fileName", "/d/out.xls");
    f.periods->setValue(-7);
    f.factor->setValue(0.1234);
    f.chart->setProperty("backColor", QColor(216, 220, 216));
    // save returns true only if the values were stored; the test stops here otherwise.
    ASSERT_TRUE(FormSettings(&f.window, kKey, kProperties).save());
  }
  // Left is stored as a DWORD, so -20 shows up as its unsigned form, 2^32 - 20 = 4294967276.
  const RegistryKey key = *RegistryKey::open(kKey);
  EXPECT_EQ(key.readDWord("Left"), static_cast<std::uint32_t>(-20));
  EXPECT_EQ(key.readDWord("Width"), 420u);
  EXPECT_EQ(key.readString("EdDirLPs.Text"), "/home/ana/LPs/");
  // The date is stored as zero-padded day/month/year text.
  EXPECT_EQ(key.readString("EdDataIni.Date"), "05/01/2024");
  // A checked box is stored as the DWORD 1.
  EXPECT_EQ(key.readDWord("CBIndexadas.Checked"), 1u);
  // No child is named Missing, so no value of any type exists for it.
  EXPECT_FALSE(key.valueType("Missing.Text"));

  Form g;
  FormSettings(&g.window, kKey, kProperties).restore();
  EXPECT_EQ(g.window.pos(), QPoint(-20, 30));
  EXPECT_EQ(g.window.size(), QSize(420, 310));
  EXPECT_EQ(g.dir->text(), "/home/ana/LPs/");
  EXPECT_EQ(g.indexer->text(), "IBOV");
  EXPECT_EQ(g.period->currentText(), "5 dias");
  EXPECT_EQ(g.memo->toPlainText(), "PETR4\nVALE3");
  ASSERT_EQ(g.series->count(), 2);
  EXPECT_EQ(g.series->item(1)->text(), "/d/B.LP");
  EXPECT_EQ(g.series->currentRow(), 1);
  EXPECT_EQ(g.fields->items(), (QStringList{"Data", "Fech"}));
  // Only the item texts are listed in kProperties, so no check state comes back and item 0 stays
  // unchecked.
  EXPECT_FALSE(g.fields->isChecked(0));
  EXPECT_EQ(g.format->currentIndex(), 1);
  EXPECT_EQ(g.radio->itemIndex(), 1);
  EXPECT_TRUE(g.indexed->isChecked());
  EXPECT_EQ(g.date->date(), QDate(2024, 1, 5));
  EXPECT_EQ(g.saveDialog->property("fileName").toString(), "/d/out.xls");
  EXPECT_EQ(g.periods->value(), -7);
  EXPECT_DOUBLE_EQ(g.factor->value(), 0.1234);
  EXPECT_EQ(g.chart->property("backColor").value<QColor>(), QColor(216, 220, 216));
}

// The geometry values are absent, and the stored date text does not name a real day. Both are
// expected to leave the controls as they were.
TEST_F(FormSettingsTest, MissingValuesLeaveTheControlsAsTheyAre) {
  ASSERT_TRUE(RegistryKey::create(kKey)->writeString("EdIndexador.Text", "IBOV"));
  ASSERT_TRUE(RegistryKey::create(kKey)->writeString("EdDataIni.Date", "31/02/2024"));  // no such day
  Form f;
  f.dir->setText("/keep/");
  f.date->setDate(QDate(2020, 6, 1));
  FormSettings(&f.window, kKey, kProperties).restore();
  EXPECT_EQ(f.indexer->text(), "IBOV");
  EXPECT_EQ(f.dir->text(), "/keep/");
  EXPECT_EQ(f.date->date(), QDate(2020, 6, 1));
  EXPECT_EQ(f.window.pos(), QPoint(40, 50));
  EXPECT_EQ(f.window.size(), QSize(300, 200));
}

// Three saved positions lie off the primary screen: past its right edge, far left and below it,
// and far up and left. Each must come back fully inside the available area with its saved size.
TEST_F(FormSettingsTest, AWindowSavedOffEveryScreenComesBack) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    int left, top;
  } cases[] = {{area.right() + 500, area.top() + 10}, {area.left() - 5000, area.bottom() + 900}, {-4000, -4000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
    RegistryKey key = *RegistryKey::create(kKey);
    // Negative coordinates are written in the same unsigned DWORD form that save uses.
    ASSERT_TRUE(key.writeDWord("Left", static_cast<std::uint32_t>(c.left)));
    ASSERT_TRUE(key.writeDWord("Top", static_cast<std::uint32_t>(c.top)));
    ASSERT_TRUE(key.writeDWord("Width", 200));
    ASSERT_TRUE(key.writeDWord("Height", 100));
    Form f;
    // An empty property list, so only the window geometry is restored.
    FormSettings(&f.window, kKey, {}).restore();
    EXPECT_TRUE(area.contains(QRect(f.window.pos(), f.window.size())))
        << f.window.pos().x() << "," << f.window.pos().y();
    EXPECT_EQ(f.window.size(), QSize(200, 100));
  }
}

// With renames of the registry file made to fail, save is expected to report failure instead of
// returning true.
TEST_F(FormSettingsTest, SaveSaysWhenTheRegistryCannotStore) {
  Form f;
  FileFaults::failRenames("registry");
  EXPECT_FALSE(FormSettings(&f.window, kKey, kProperties).save());
}

// The write limit is the existing file size plus 64 bytes; a 100-byte file would allow 164 bytes.
// That is too little for the whole window, so the save fails partway.
TEST_F(FormSettingsTest, ASaveThatFailsStoresNoneOfTheValues) {
  ASSERT_TRUE(RegistryKey::create(kKey)->writeString("EdIndexador.Text", "old"));
  const std::string before = lptest::TempDir::read(registryFilePath());
  Form f;
  f.indexer->setText("IBOV");
  // Room for the file with a few more values, not with the whole window.
  FileFaults::failWritesAfter("registry", static_cast<std::int64_t>(before.size()) + 64);
  EXPECT_FALSE(FormSettings(&f.window, kKey, kProperties).save());
  FileFaults::clear();
  // The file is byte for byte what it was before, so the old "old" value survives and none of the
  // new values appear.
  EXPECT_EQ(lptest::TempDir::read(registryFilePath()), before);
}

}  // namespace
}  // namespace platform
