/*
 * Runs the export wizard: pages for the format, the series and how they load, the workbook fields,
 * then saving. Every export first gathers the controls into a SheetExportRequest, then builds the
 * sheet or checks the request, and only then asks for a file name, so refusals show before the
 * save dialog. Saved records whether the current choices were written; AutoRun marks the
 * unattended run, which takes its file name from AutoFileName, skips the closing question and the
 * kept settings, and ends the program.
 */
#include "apps/lpsheet/form_lps2xls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "apps/lpsheet/auto_file_name.h"
#include "apps/lpsheet/command_line.h"
#include "apps/lpsheet/export_field.h"
#include "apps/lpsheet/export_metastock.h"
#include "apps/lpsheet/export_xls.h"
#include "apps/multiserie/dlg_multi_serie_lp.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/widgets/form_settings.h"
#include "platform/widgets/reporting_errors.h"
#include "platform/widgets/save_file_dialog.h"
#include "platform/widgets/wait_cursor.h"
#include "platform/widgets/window_flags.h"
#include "store/calendar.h"
#include "store/process_values.h"
#include "xls/xls_file.h"
#include "xls/xlsx_file.h"

namespace lpsheet {
namespace {

constexpr const char* kCaption = "Exportação de registros de .LPs";
constexpr const char* kSettingsKey = "Software\\Quorvel\\lpsheet\\CurrentVersion";
constexpr const char* kSeriesFilter = "Série de Longo Prazo (*.LP)|*.LP";
constexpr int kFormatPage = 0, kSeriesPage = 1, kFieldsPage = 2, kFinishPage = 3;
// Indexes of RGFormato; any other index, 0 included, falls to the BIFF2 workbook in extensionOf
// and BSalvaArquivoClick.
constexpr int kMetastock = 1, kXlsx = 2;

const char* extensionOf(int format) {
  if (format == kMetastock) return "txt";
  return format == kXlsx ? "xlsx" : "xls";
}

// takeItem hands the item out of one list and addItem gives it to the other, so it moves without a
// copy or a delete.
void moveItem(QListWidget* from, QListWidget* to, int row) { to->addItem(from->takeItem(row)); }

// Splits a store day number into day, month and year with store::DecodificaData, then formats it
// as a QDate.
QString shortDate(std::uint16_t day, const QString& format) {
  std::uint16_t d, m, y;
  store::DecodificaData(day, d, m, y);
  return QDate(y, m, d).toString(format);
}

}  // namespace

TFormLPs2XLS::TFormLPs2XLS(bool automatic, QWidget* parent)
    : QWidget(parent, platform::kMainWindowFlags),
      SaveXLS(new platform::SaveFileDialog(this, "Arquivo de Excel (BIFF2)|*.XLS", "XLS")),
      SaveTXTMetastock(new platform::SaveFileDialog(this, "Arquivo Metastock ASCII (TXT)|*.TXT", "TXT")),
      SaveXLSX(new platform::SaveFileDialog(this, "Pasta de trabalho do Excel (XLSX)|*.xlsx", "xlsx")),
      automatic_(automatic),
      settings_(new platform::FormSettings(
          this, QString::fromLatin1(kSettingsKey),
          {"LBFieldsDentro.Items.Strings", "LBFieldsFora.Items.Strings", "LBSeries.Items.Strings",
           "RGFormato.ItemIndex", "CBIndexadas.Checked", "CBTiraFeriados.Checked", "EdNPeriodos.Value",
           "RGPeriodicidade.ItemIndex", "EdIndexador.Text", "SaveTXTMetastock.FileName", "SaveXLS.FileName",
           "SaveXLSX.FileName"})) {
  setupUi(this);
  // These names match the keys of the kept settings, such as "SaveXLS.FileName", so they are set
  // before restore() below.
  SaveXLS->setObjectName("SaveXLS");
  SaveTXTMetastock->setObjectName("SaveTXTMetastock");
  SaveXLSX->setObjectName("SaveXLSX");
  // After the window's own controls: the dialog has an "EdIndexador" too, and
  // lookups by name (the kept settings, the tests) must meet the window's first.
  DlgMultiSerieLP = new multiserie::TDlgMultiSerieLP(multiserie::ProgramBuild::Lpsheet, this);
  DlgMultiSerieLP->setObjectName("DlgMultiSerieLP");
  // Key presses on the series list pass through eventFilter, where Delete removes the selected
  // series.
  LBSeries->installEventFilter(this);
  EdIndexador->setStartDirectory(QString::fromStdString(store::DiretorioLP));

  connect(BNext, &QPushButton::clicked, this, &TFormLPs2XLS::BNextClick);
  connect(BPrevious, &QPushButton::clicked, this, &TFormLPs2XLS::BPreviousClick);
  connect(BFecha, &QPushButton::clicked, this, &QWidget::close);
  // Wrapped in reportingErrors, as in BSalvaArquivoClick, so an error thrown while adding series
  // is shown under kCaption.
  connect(BAddSeries, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormLPs2XLS::BAddSeriesClick));
  connect(BDeleteSerie, &QPushButton::clicked, this, &TFormLPs2XLS::BDeleteSerieClick);
  connect(CBIndexadas, &QCheckBox::toggled, this, &TFormLPs2XLS::CBIndexadasClick);
  connect(BSelecSeries, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFormLPs2XLS::BSelecSeriesClick));
  // Reports its own errors: automatic mode needs to know whether a file was written.
  connect(BSalvaArquivo, &QPushButton::clicked, this, &TFormLPs2XLS::BSalvaArquivoClick);
  // A move needs a current row: with none, currentRow() is -1 and the click does nothing.
  connect(BAddField, &QPushButton::clicked, this, [this] {
    if (LBFieldsFora->currentRow() >= 0) moveItem(LBFieldsFora, LBFieldsDentro, LBFieldsFora->currentRow());
  });
  connect(BDelField, &QPushButton::clicked, this, [this] {
    if (LBFieldsDentro->currentRow() >= 0) moveItem(LBFieldsDentro, LBFieldsFora, LBFieldsDentro->currentRow());
  });
  // Always row 0, since each move shifts the remaining items up; the same holds for the opposite
  // button below.
  connect(BAddAllFields, &QPushButton::clicked, this, [this] {
    while (LBFieldsFora->count() > 0) moveItem(LBFieldsFora, LBFieldsDentro, 0);
  });
  connect(BDelAllFields, &QPushButton::clicked, this, [this] {
    while (LBFieldsDentro->count() > 0) moveItem(LBFieldsDentro, LBFieldsFora, 0);
  });

  // Restoring first lets FormCreate's CBIndexadasClick and CountSeries see the restored check box
  // and series list.
  settings_->restore();
  FormCreate();
}

// Returns to the first page with only Next enabled and matches the indexer edit and the series
// count to the controls; Saved starts true, so closing an untouched window asks nothing.
void TFormLPs2XLS::FormCreate() {
  Notebook->setCurrentIndex(kFormatPage);
  BPrevious->setEnabled(false);
  BNext->setEnabled(true);
  CBIndexadasClick();
  CountSeries();
  Saved = true;
  AutoRun = false;
}

void TFormLPs2XLS::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // AutoRun stops a second show event from starting another run; the zero-delay timer lets the
  // window finish showing before the export blocks the event loop.
  if (automatic_ && !AutoRun) {
    AutoRun = true;
    QTimer::singleShot(0, this, &TFormLPs2XLS::runAutomatic);
  }
}

void TFormLPs2XLS::runAutomatic() {
  Notebook->setCurrentIndex(kFinishPage);
  BNext->setEnabled(false);
  BPrevious->setEnabled(true);
  // The message joins the working directory with AutoFileName for the restored format, the same
  // name chooseFile used in this run.
  const bool written = BSalvaArquivoClick();
  // Nobody watches the status label: say on standard error what was written where.
  if (written)
    platform::dialogs().showMessage(
        platform::MessageKind::Information, kCaption,
        LStatusGravacao->text().toStdString() + " em " +
            (std::filesystem::current_path() / AutoFileName(extensionOf(RGFormato->itemIndex()))).string());
  close();
  // close() alone does not end the program, because automatic() turned off quitting on the last
  // window; the exit status is 0 when a file was written and kExitFailure otherwise.
  QCoreApplication::exit(written ? 0 : kExitFailure);
}

void TFormLPs2XLS::closeEvent(QCloseEvent* event) {
  // The question comes only when choices changed since the last save and a user is there; any
  // answer but Yes keeps the window open.
  if (!Saved && !AutoRun &&
      platform::dialogs().ask(platform::MessageKind::Information, kCaption, "Deseja terminar sem salvar?",
                              {platform::Answer::Yes, platform::Answer::No},
                              platform::Answer::No) != platform::Answer::Yes) {
    event->ignore();
    return;
  }
  // An unattended run leaves the user's choices as they were.
  if (!AutoRun) settings_->saveOrWarn(kCaption);
  event->accept();
}

bool TFormLPs2XLS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LBSeries && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    BDeleteSerieClick();
    // Returning true consumes the Delete key, so the list does not handle it too.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TFormLPs2XLS::CountSeries() { LNSeries->setText(QString::number(LBSeries->count())); }

// One code per field in LBFieldsDentro, in the order the list shows them, each found through
// fieldCode.
std::vector<int> TFormLPs2XLS::BuildFieldCodes() const {
  std::vector<int> codes;
  for (int i = 0; i < LBFieldsDentro->count(); ++i)
    codes.push_back(fieldCode(LBFieldsDentro->item(i)->text().toStdString()));
  return codes;
}

// A snapshot of the controls; with CBIndexadas unchecked the indexer is left as constructed,
// whatever EdIndexador holds.
SheetExportRequest TFormLPs2XLS::requestFromControls() const {
  SheetExportRequest request;
  for (int i = 0; i < LBSeries->count(); ++i) request.series.push_back(LBSeries->item(i)->text().toStdString());
  if (CBIndexadas->isChecked()) request.indexer = EdIndexador->text().toStdString();
  request.removeHolidays = CBTiraFeriados->isChecked();
  request.periodicity = RGPeriodicidade->itemIndex();
  request.bars = EdNPeriodos->value();
  request.fieldCodes = BuildFieldCodes();
  store::updateToday();  // the window may stay open past midnight
  request.today = store::Hoje;
  return request;
}

void TFormLPs2XLS::BNextClick() {
  BPrevious->setEnabled(true);
  int next = Notebook->currentIndex() + 1;
  // Metastock takes no workbook fields, so Next from the series page jumps to the finish page;
  // Previous below skips the fields page the same way.
  if (next == kFieldsPage && RGFormato->itemIndex() == kMetastock) ++next;
  Notebook->setCurrentIndex(std::min(next, kFinishPage));
  BNext->setEnabled(Notebook->currentIndex() != kFinishPage);
}

void TFormLPs2XLS::BPreviousClick() {
  BNext->setEnabled(true);
  int previous = Notebook->currentIndex() - 1;
  if (previous == kFieldsPage && RGFormato->itemIndex() == kMetastock) --previous;
  Notebook->setCurrentIndex(std::max(previous, kFormatPage));
  BPrevious->setEnabled(Notebook->currentIndex() != kFormatPage);
}

void TFormLPs2XLS::BAddSeriesClick() {
  platform::FileDialogRequest request;
  request.caption = "Selecione multiplas séries LP";
  request.filter = kSeriesFilter;
  request.directory = store::DiretorioLP;
  // Each returned file goes through addSeriesPath, so a file already listed is not added again.
  for (const std::string& file : platform::dialogs().openFileNames(request))
    addSeriesPath(QString::fromStdString(file));
  CountSeries();
}

void TFormLPs2XLS::addSeriesPath(const QString& path) {
  // Compared without regard to case, so "A.LP" and "a.lp" count as one series.
  for (int i = 0; i < LBSeries->count(); ++i)
    if (LBSeries->item(i)->text().compare(path, Qt::CaseInsensitive) == 0) return;
  LBSeries->addItem(path);
}

void TFormLPs2XLS::openWithSeries(const QStringList& names) {
  if (names.isEmpty()) return;
  QStringList found;
  std::string missing;
  for (const QString& name : names) {
    std::error_code error;
    // Relative names resolve against the working directory; a name that is not found, or that
    // names a directory, is reported as missing.
    const auto file = platform::findCaseInsensitive(std::filesystem::absolute(name.toStdString(), error));
    if (file && !std::filesystem::is_directory(*file, error))
      found << QString::fromStdString(file->lexically_normal().string());
    else
      missing += "Arquivo de série " + name.toStdString() + " inexistente\n";
  }
  // A mistyped name keeps the list of the last run rather than emptying it.
  if (!found.isEmpty()) {
    LBSeries->clear();
    for (const QString& path : found) addSeriesPath(path);
    CountSeries();
  }
  Notebook->setCurrentIndex(kSeriesPage);
  BPrevious->setEnabled(true);
  BNext->setEnabled(true);
  if (!missing.empty()) {
    // Drops the last newline so the message ends on the last missing name.
    missing.pop_back();
    platform::dialogs().showMessage(platform::MessageKind::Warning, kCaption, missing);
  }
}

void TFormLPs2XLS::BDeleteSerieClick() {
  // The row that slides into the focused index after the removals becomes current; when the
  // removals leave no row at that index, none is selected.
  const int focused = LBSeries->currentRow();
  // Walks backwards so takeItem never shifts rows that are still to be checked.
  for (int i = LBSeries->count() - 1; i >= 0; --i)
    if (LBSeries->item(i)->isSelected()) delete LBSeries->takeItem(i);
  if (focused >= 0 && focused < LBSeries->count()) {
    LBSeries->setCurrentRow(focused);
    LBSeries->item(focused)->setSelected(true);
  }
  CountSeries();
}

void TFormLPs2XLS::CBIndexadasClick() { EdIndexador->setEnabled(CBIndexadas->isChecked()); }

void TFormLPs2XLS::BSelecSeriesClick() {
  // Cancelling keeps the list. Accepting replaces it, and the first series' settings fill the
  // loading controls, since one request applies to every series.
  if (DlgMultiSerieLP->exec() != QDialog::Accepted) return;
  LBSeries->clear();
  for (int i = 0; i < DlgMultiSerieLP->SeriesCount(); ++i)
    LBSeries->addItem(QString::fromStdString(DlgMultiSerieLP->GetSeriesDef(i).Arquivo));
  if (DlgMultiSerieLP->SeriesCount() > 0) {
    const store::ParametrosDaSerie first = DlgMultiSerieLP->GetSeriesDef(0);
    CBIndexadas->setChecked(first.UsaIndexador);
    EdIndexador->setText(first.UsaIndexador ? QString::fromStdString(first.ArquivoIndexador) : QString());
    EdNPeriodos->setValue(first.NumDias);
    // Any periodicity other than weekly shows as daily.
    RGPeriodicidade->setItemIndex(first.Periodicidade == store::kWeekly ? kWeekly : kDaily);
    CBTiraFeriados->setChecked(first.TiraFeriados);
  }
  CountSeries();
  Saved = false;
}

bool TFormLPs2XLS::BSalvaArquivoClick() {
  bool written = false;
  // Anything thrown by the chosen export is shown by reportingErrors and leaves written false; the
  // wait cursor lasts for the whole export.
  platform::reportingErrors(kCaption, [&] {
    const platform::WaitCursor wait;
    const int format = RGFormato->itemIndex();
    written = format == kMetastock ? ExportMetastock() : format == kXlsx ? ExportXLSX() : ExportXLS();
  })();
  return written;
}

bool TFormLPs2XLS::chooseFile(platform::SaveFileDialog* dialog, const char* extension, std::string& file) {
  // The unattended run opens no dialog: the file goes to AutoFileName, relative to the working
  // directory.
  if (AutoRun) {
    file = AutoFileName(extension);
    return true;
  }
  // The wait cursor is lifted while the dialog is open and set again afterwards, because the
  // export goes on under it.
  QApplication::restoreOverrideCursor();
  const bool chosen = dialog->execute();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!chosen) {
    // Cancelling writes no file and answers false, with the status label saying the save was
    // interrupted.
    LStatusGravacao->setText(QString::fromUtf8("Gravação interrompida"));
    return false;
  }
  file = dialog->fileName().toStdString();
  return true;
}

void TFormLPs2XLS::showGauge(int percent) {
  // Clamped and compared first, so repeated calls with the same percent cause no repaint.
  percent = std::clamp(percent, 0, 100);
  if (percent == Gauge1->value()) return;
  Gauge1->setValue(percent);
  // Repaint only: a click meanwhile would start a second export inside this one.
  Gauge1->repaint();
  LStatusGravacao->repaint();
}

ExportProgress TFormLPs2XLS::workbookProgress() {
  ExportProgress progress;
  // The user's short date format is read once, when the progress is made, not for every day shown.
  progress.showDay = [this, dateFormat = QString::fromStdString(platform::userSeparators().shortDate)](
                         std::uint16_t day) { LStatusGravacao->setText(shortDate(day, dateFormat)); };
  progress.showGauge = [this](int percent) { showGauge(percent); };
  return progress;
}

void TFormLPs2XLS::showWorkbookWritten(int rows) {
  Saved = true;
  LStatusGravacao->setText(QString::number(rows) + QStringLiteral(" linhas gravadas"));
}

bool TFormLPs2XLS::ExportXLS() {
  xls::TXlsFile book;
  // The whole sheet is built before the save dialog, so the export's refusals come before the user
  // picks a file; cancelling then throws the built book away.
  const int rows = lpsheet::ExportXLS(requestFromControls(), book, workbookProgress());
  std::string file;
  if (!chooseFile(SaveXLS, "xls", file)) return false;
  book.SaveToFile(file);
  showWorkbookWritten(rows);
  return true;
}

bool TFormLPs2XLS::ExportXLSX() {
  // The book takes the user's short date format for its date cells.
  xls::XlsxFile book(platform::userSeparators().shortDate);
  const int rows = lpsheet::ExportXLSX(requestFromControls(), book, workbookProgress());
  std::string file;
  if (!chooseFile(SaveXLSX, "xlsx", file)) return false;
  book.saveToFile(file);
  showWorkbookWritten(rows);
  return true;
}

bool TFormLPs2XLS::ExportMetastock() {
  ExportProgress progress;
  progress.showGauge = [this](int percent) { showGauge(percent); };
  const SheetExportRequest request = requestFromControls();
  // Refusals that need no series come before the dialog; the series load while the file is written.
  checkMetastockRequest(request);
  std::string file;
  if (!chooseFile(SaveTXTMetastock, "txt", file)) return false;
  // Writes with userSeparators().date rather than the shortDate the workbooks use.
  exportMetastockFile(request, platform::userSeparators().date, file, progress);
  Saved = true;
  LStatusGravacao->setText(QStringLiteral("Arquivo gravado"));
  // This export counts no rows, so the gauge is simply set to full.
  Gauge1->setValue(100);
  return true;
}

}  // namespace lpsheet
