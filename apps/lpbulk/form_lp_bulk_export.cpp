/*
 * The window gathers the LP directory, a date range, the typed asset lines and the checked values
 * into a BulkExportRequest, and hands it to exportBulkTable with a file chosen in the save dialog.
 * It shows progress while the export runs and one report line after it. FormCreate sets defaults
 * before the kept settings are restored, so restored values win. The fill button is refreshed
 * after every change to the list or the directory. Closing saves the settings.
 */
#include "apps/lpbulk/form_lp_bulk_export.h"

#include <QApplication>
#include <QCloseEvent>

#include <limits>

#include "apps/lpbulk/asset_code.h"
#include "apps/lpbulk/bulk_export.h"
#include "apps/lpbulk/date_day_number.h"
#include "apps/lpbulk/export_report.h"
#include "apps/lpbulk/lp_folder.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/widgets/form_settings.h"
#include "platform/widgets/reporting_errors.h"
#include "platform/widgets/save_file_dialog.h"
#include "platform/widgets/wait_cursor.h"
#include "platform/widgets/window_flags.h"
#include "store/process_values.h"
#include "store/settings.h"

namespace lpbulk {
namespace {

constexpr const char* kCaption = "lpbulk";
constexpr const char* kSettingsKey = "Software\\Quorvel\\lpbulk\\CurrentVersion";

QDate today() {
  const auto now = platform::now();
  return QDate(now.year, now.month, now.day);
}

// The window's dates always have a day number: the editors accept no other.
std::uint16_t dayOf(const platform::DateEdit* edit) { return dayNumberOf(edit->date()).value_or(1); }

}  // namespace

// Only the start date, the directory text, the asset list and the file name are kept, so the end
// date opens as today every time.
TFormLPBulkExport::TFormLPBulkExport(QWidget* parent)
    : QWidget(parent, platform::kMainWindowFlags),
      DlgSaveTXT(new platform::SaveFileDialog(this, "Arquivo de texto|*.txt", "TXT")),
      settings_(new platform::FormSettings(
          this, QString::fromLatin1(kSettingsKey),
          {"EdDataIni.Date", "EdDirLPs.Text", "MemoAtivos.Lines.Strings", "DlgSaveTXT.FileName"})) {
  setupUi(this);
  DlgSaveTXT->setObjectName("DlgSaveTXT");
  LRodape->setText(QString::fromUtf8("lpbulk " LP_VERSION " · Exportação de LPs em lote"));
  // Until the user's own text comes back from the kept settings, the program's
  // LP directory (set by a previous export, or pointed at the sample data) beats
  // the maker's default folder.
  EdDirLPs->setText(QString::fromStdString(store::DiretorioLP.empty() ? platform::mapMakerFolder("c:\\quorvel\\LPs\\")
                                                                      : store::DiretorioLP));
  // Day 1 to 65535 is exactly the range a uint16_t day number covers, so any date the editors
  // accept converts.
  for (platform::DateEdit* edit : {EdDataIni, EdDataFin})
    edit->setDateRange(dateOfDayNumber(1), dateOfDayNumber(std::numeric_limits<std::uint16_t>::max()));

  // Errors thrown by the export click are caught and shown by reportingErrors under the program's
  // caption.
  connect(BExporta, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormLPBulkExport::BExportaClick));
  connect(BFillCodes, &QPushButton::clicked, this, &TFormLPBulkExport::BFillCodesClick);
  connect(MemoAtivos, &QPlainTextEdit::textChanged, this, &TFormLPBulkExport::updateFillCodes);
  connect(EdDirLPs, &platform::DirectoryEdit::textChanged, this, &TFormLPBulkExport::updateFillCodes);
  // Defaults first, then the restore that overrides them, then the button state computed from the
  // restored text.
  FormCreate();
  settings_->restore();
  updateFillCodes();
}

void TFormLPBulkExport::FormCreate() {
  EdDataFin->setDate(today());
  // A month back: a first export of a single day (or of a weekend) writes no rows.
  EdDataIni->setDate(today().addMonths(-1));
  // The first three entries of the value list start checked.
  for (int item = 0; item < 3; ++item) CLBTipos->setChecked(item, true);
}

// Offers the directory's codes only while the list is blank and the directory has at least one
// code. The directory is listed again on each keystroke in either field.
void TFormLPBulkExport::updateFillCodes() {
  BFillCodes->setEnabled(MemoAtivos->toPlainText().trimmed().isEmpty() &&
                         !assetCodesInDirectory(EdDirLPs->text().toStdString()).empty());
}

// Replaces the list with one code per line.
void TFormLPBulkExport::BFillCodesClick() {
  QStringList lines;
  for (const std::string& code : assetCodesInDirectory(EdDirLPs->text().toStdString()))
    lines << QString::fromStdString(code);
  MemoAtivos->setPlainText(lines.join('\n'));
}

// The close always goes ahead, whether or not the settings could be saved.
void TFormLPBulkExport::closeEvent(QCloseEvent* event) {
  settings_->saveOrWarn(kCaption);
  event->accept();
}

void TFormLPBulkExport::BExportaClick() {
  // A bad folder is reported in the label and in a dialog before the save dialog is opened, so no
  // file is chosen or touched.
  const LpFolderCheck check = checkLpFolder(EdDirLPs->text().toStdString());
  if (!check.problem.empty()) {
    LResultado->setText(QString::fromStdString("A pasta de LPs " + check.folder + " " + check.problem + "."));
    LResultado->show();
    return platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, LResultado->text().toStdString());
  }
  // The setting is best effort: the export itself uses the directory in memory.
  std::string ignored;
  store::setLpDirectory(EdDirLPs->text().toStdString(), ignored);
  if (!DlgSaveTXT->execute()) return;

  BulkExportRequest request;
  request.lpDirectory = store::DiretorioLP;
  request.firstDay = dayOf(EdDataIni);
  request.lastDay = dayOf(EdDataFin);
  // Every line is kept as typed, blank ones included; codes are completed from them later.
  for (const QString& line : MemoAtivos->toPlainText().split('\n')) request.assetLines.push_back(line.toStdString());
  // Items follow kAllValueItems order, whatever order the boxes were checked in.
  for (int i = 0; i < static_cast<int>(kAllValueItems.size()); ++i)
    if (CLBTipos->isChecked(i)) request.items.push_back(kAllValueItems[static_cast<std::size_t>(i)]);

  LResultado->hide();
  PBExportacao->setValue(0);
  PBExportacao->show();
  BulkExportSummary summary;
  std::string error;
  bool done = false;
  {
    // The cursor is scoped so it is restored before the result is shown.
    const platform::WaitCursor wait;
    done = exportBulkTable(request, DlgSaveTXT->fileName().toStdString(), summary, error,
                           [this](std::int64_t rows, std::int64_t total) { showProgress(rows, total); });
  }
  PBExportacao->hide();
  // A failed export leaves the old file as it was, which the label states. The dialog then gives
  // the reason.
  LResultado->setText(done ? QString::fromStdString(reportLine(summary))
                           : QString::fromUtf8("A exportação falhou; o arquivo não foi alterado."));
  LResultado->show();
  if (!done) platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, error);
}

void TFormLPBulkExport::showProgress(std::int64_t done, std::int64_t total) {
  PBExportacao->setRange(0, static_cast<int>(total));
  PBExportacao->setValue(static_cast<int>(done));
  // Repaint only: a click meanwhile would start a second export inside this one.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace lpbulk
