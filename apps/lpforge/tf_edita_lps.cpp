/*
 * Main window that shows one LP file in a grid and routes each menu and panel command to store and
 * editor functions. OpenSeries opens the file, loads its header and takes the file's identity;
 * each command that writes first calls stillHeld, which compares that identity with the disk and
 * reopens the file if another program replaced it. After a write, refreshAfterChange reopens the
 * file and recounts it, so grid and count follow the disk. aberto_, fileName_ and identity_ are
 * the shared state: the panel is enabled only while a file is open, and handlers return early
 * without one.
 */
#include "apps/lpforge/tf_edita_lps.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

#include "apps/lpforge/day_dates.h"
#include "apps/lpforge/file_requests.h"
#include "apps/lpforge/grid_model.h"
#include "apps/lpforge/tf_ed_eventos.h"
#include "apps/lpforge/tf_edita_dia_de_serie_lp.h"
#include "apps/lpforge/tf_ins_evento.h"
#include "apps/lpforge/tf_progresso.h"
#include "apps/lpforge/wex_dt_page.h"
#include "editor/block_copy.h"
#include "editor/events.h"
#include "editor/new_series.h"
#include "editor/price_text.h"
#include "editor/series_transfer.h"
#include "platform/clipboard.h"
#include "platform/desktop_opener.h"
#include "platform/dialogs.h"
#include "platform/widgets/reporting_errors.h"
#include "platform/widgets/wait_cursor.h"
#include "store/process_values.h"

namespace lpforge {
namespace {

// Title of the window with no file, of this window's messages and of the error reports wrapped
// around each command.
constexpr const char* kCaption = "LPForge 32";
constexpr int kFirstColumnWidth = 34;
constexpr int kColumnWidth = 58;

const char* const kAbout =
    "LPForge 32\nVersão 1.57\n\nPrograma para edição de série historicas de preços de Longo Prazo (*.LP )";

// Open and save requests for LP files start in store::DiretorioLP; confirmOverwrite goes through
// to the file dialog.
platform::FileDialogRequest lpRequest(const std::string& caption, bool confirmOverwrite) {
  platform::FileDialogRequest request = fileRequest(caption, "Arquivo de série LP|*.LP", "LP");
  request.directory = store::DiretorioLP;
  request.confirmOverwrite = confirmOverwrite;
  return request;
}

// The help page installed with the program, else the one in the source tree.
QString helpPage() {
  // Resolved from the executable's directory; the macro's path is used only when no installed page
  // exists.
  const QString installed = QCoreApplication::applicationDirPath() + "/../share/lpforge/ajuda.html";
  return QFileInfo::exists(installed) ? installed : QStringLiteral(LPFORGE_HELP_PAGE);
}

// The About box opens from the image at the panel's right edge too.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Runs on each mouse release over the watched widget and still passes the event on, so the
    // image keeps its normal handling.
    if (event->type() == QEvent::MouseButtonRelease) onClick_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onClick_;
};

// A themed icon where the desktop has one, else Qt's own.
QIcon icon(const QWidget* widget, const char* themeName, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QString::fromLatin1(themeName), widget->style()->standardIcon(fallback));
}

}  // namespace

// Fixed widths, wide enough for the longest text of each column in the grid's
// font (a date, a volume in the millions); nothing measures the rows.
void TFEditaLPs::setColumnWidths() {
  // The grid and its header share one 8-point font so the widths measured below match what is
  // drawn.
  QFont small = GridCots->font();
  small.setPointSizeF(8);
  GridCots->setFont(small);
  GridCots->horizontalHeader()->setFont(small);
  const QFontMetrics metrics(small);
  // Sample width plus 8 pixels, never below kColumnWidth: a 70-pixel sample gives 78, a 40-pixel
  // one gives 58.
  const auto fit = [&](const char* sample) { return std::max(kColumnWidth, metrics.horizontalAdvance(sample) + 8); };
  GridCots->setColumnWidth(0, std::max(kFirstColumnWidth, metrics.horizontalAdvance("00000") + 6));
  // Columns 2 onward get the base width first; 1, 7 and 8 are widened afterwards, so this order
  // matters.
  for (int c = 2; c < store::editor::kColumnCount; ++c) GridCots->setColumnWidth(c, kColumnWidth);
  GridCots->setColumnWidth(1, fit("00/00/0000"));
  GridCots->setColumnWidth(7, fit("Num Negs"));
  GridCots->setColumnWidth(8, fit("000,000,000.00"));
}

// The window's width that shows every column beside the grid's scroll bar.
int TFEditaLPs::gridWidth() const {
  // Two frame widths plus the scroll bar's hint plus every column; FormCreate uses it as the least
  // window width.
  int width = 2 * GridCots->frameWidth() + GridCots->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < store::editor::kColumnCount; ++c) width += GridCots->columnWidth(c);
  return width;
}

void TFEditaLPs::setPanelIcons() {
  const struct {
    QToolButton* button;
    const char* theme;
    QStyle::StandardPixmap fallback;
  } icons[] = {
      {BOpenLP, "document-open", QStyle::SP_DialogOpenButton},
      {BInsReg, "list-add", QStyle::SP_FileDialogNewFolder},
      {BDelReg, "list-remove", QStyle::SP_TrashIcon},
      {BEdReg, "document-properties", QStyle::SP_FileDialogDetailedView},
      {BEventos, "view-list-details", QStyle::SP_FileDialogListView},
      {BNovoEvento, "appointment-new", QStyle::SP_FileDialogContentsView},
      {BHome, "go-top", QStyle::SP_ArrowUp},
      {BEnd, "go-bottom", QStyle::SP_ArrowDown},
      {BDia, "edit-find", QStyle::SP_ArrowRight},
  };
  for (const auto& i : icons) {
    i.button->setIcon(icon(this, i.theme, i.fallback));
    i.button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    i.button->setAutoRaise(true);
  }
}

TFEditaLPs::TFEditaLPs(QWidget* parent) : QMainWindow(parent) {
  setupUi(this);
  model_ = new GridModel(view_, this);
  GridCots->setModel(model_);
  setColumnWidths();
  setPanelIcons();
  WexDTPage1 = new TWexDTPage(this);
  WexDTPage1->setObjectName("WexDTPage1");

  // Each command is passed through platform::reportingErrors with the caption; only MSair connects
  // straight to close.
  const auto on = [this](auto handler) { return platform::reportingErrors(kCaption, this, handler); };
  connect(MAbreLP, &QAction::triggered, this, on(&TFEditaLPs::MAbreLPClick));
  connect(BOpenLP, &QToolButton::clicked, this, on(&TFEditaLPs::MAbreLPClick));
  connect(MCriaNova, &QAction::triggered, this, on(&TFEditaLPs::MCriaNovaClick));
  connect(MExporta, &QAction::triggered, this, on(&TFEditaLPs::MExportaClick));
  connect(MImporta, &QAction::triggered, this, on(&TFEditaLPs::MImportaClick));
  connect(MSair, &QAction::triggered, this, &QWidget::close);
  connect(SelecionaTodos1, &QAction::triggered, this, on(&TFEditaLPs::SelecionaTodos1Click));
  connect(Copia1, &QAction::triggered, this, on(&TFEditaLPs::Copia1Click));
  connect(Novo1, &QAction::triggered, this, on(&TFEditaLPs::BNovoEventoClick));
  connect(BNovoEvento, &QToolButton::clicked, this, on(&TFEditaLPs::BNovoEventoClick));
  connect(Lista1, &QAction::triggered, this, on(&TFEditaLPs::BEventosClick));
  connect(BEventos, &QToolButton::clicked, this, on(&TFEditaLPs::BEventosClick));
  connect(Ajuda1, &QAction::triggered, this, on(&TFEditaLPs::Ajuda1Click));
  connect(Sobre1, &QAction::triggered, this, on(&TFEditaLPs::Sobre1Click));
  connect(BInsReg, &QToolButton::clicked, this, on(&TFEditaLPs::BInsRegClick));
  connect(BDelReg, &QToolButton::clicked, this, on(&TFEditaLPs::BDelRegClick));
  connect(BEdReg, &QToolButton::clicked, this, on(&TFEditaLPs::BEdRegClick));
  connect(GridCots, &QAbstractItemView::doubleClicked, this, on(&TFEditaLPs::BEdRegClick));
  connect(BHome, &QToolButton::clicked, this, on(&TFEditaLPs::BHomeClick));
  connect(BEnd, &QToolButton::clicked, this, on(&TFEditaLPs::BEndClick));
  connect(BDia, &QToolButton::clicked, this, on(&TFEditaLPs::BDiaClick));
  connect(CBValsNominais, &QCheckBox::clicked, this, on(&TFEditaLPs::CBValsNominaisClick));
  // The filter is parented to the window, which owns it; a click on the image opens the About box.
  Image1->installEventFilter(new ClickFilter(this, on(&TFEditaLPs::Sobre1Click)));
  // Runs after the model and column widths exist, since it sizes the window from gridWidth.
  FormCreate();
}

TFEditaLPs::~TFEditaLPs() = default;

void TFEditaLPs::FormCreate() {
  EdDia->setDate(dateOfDay(store::Hoje));
  setWindowTitle(kCaption);
  enablePanel(false);
  // At least 618 by 407 pixels, wider when the columns need more.
  resize(std::max(618, gridWidth()), 407);
  // The dialogs are built once and reused; TFEdEventos keeps a reference to newEvent_, so that one
  // must exist first.
  dayEditor_ = new TFEditaDiaDeSerieLP(this);
  newEvent_ = new TFInsEvento(this);
  eventList_ = new TFEdEventos(*newEvent_, this);
  progress_ = new TFProgresso(this);
}

void TFEditaLPs::enablePanel(bool enabled) {
  // All panel controls except the open button and the image, which must work with no file.
  for (QWidget* control : MPanelLPForge->findChildren<QWidget*>())
    if (control != BOpenLP && control != Image1) control->setEnabled(enabled);
}

void TFEditaLPs::showError(const std::string& text) {
  platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, text);
}

void TFEditaLPs::closeSeries() {
  // FechaArquivo only when a file is held; identity_ is cleared with it.
  if (aberto_) file_.FechaArquivo();
  aberto_ = false;
  identity_.reset();
}

void TFEditaLPs::OpenSeries(const std::string& path) {
  // Set before anything else, so a failed open still keeps the path that was asked for.
  fileName_ = path;
  closeSeries();
  file_.AbreArquivo(path);
  std::string error;
  if (!file_.Aberto) {
    error = file_.errorText();
  } else if (!file_.LoadHeader()) {
    error = file_.errorText();
    // A file that opened but whose header failed is closed here, since aberto_ stays false and
    // closeSeries would skip it.
    file_.FechaArquivo();
  }
  if (!error.empty()) {
    setWindowTitle(kCaption);
    enablePanel(false);
    model_->refresh();
    StNumReg->setText("0");
    showError(error);
    return;
  }
  aberto_ = true;
  // The name the store reports for the open file, which later identity checks and reopenings use.
  fileName_ = file_.NomeArquivo;
  identity_ = store::editor::fileIdentity(fileName_);
  // Updates are paused so the refresh and the jump to the end draw once.
  GridCots->setUpdatesEnabled(false);
  model_->refresh();
  // The commands start from the first record, as the grid's cursor does, while the view shows the last ones.
  GridCots->setCurrentIndex(model_->index(0, 1));
  BEndClick();
  GridCots->setUpdatesEnabled(true);
  StNumReg->setText(QString::number(file_.NumRegistros));
  setWindowTitle(QString::fromStdString(fileName_));
  enablePanel(true);
}

void TFEditaLPs::openArgument(const std::string& path) {
  // isFile is false for a directory as for a missing path, so both get the not-found message.
  if (QFileInfo(QString::fromStdString(path)).isFile()) return OpenSeries(path);
  platform::dialogs().beep();
  showError("Arquivo " + path + " não encontrado");
}

bool TFEditaLPs::stillHeld() {
  if (!aberto_) return false;
  // The identity taken at open is compared with whatever file now has that name.
  if (store::editor::fileIdentity(fileName_) == identity_) return true;
  showError("O arquivo " + fileName_ +
            " foi substituído por outro programa; nada foi alterado e o novo arquivo será aberto");
  // Reopening renews identity_, grid and count; the caller still gets false and makes no change.
  OpenSeries(fileName_);
  return false;
}

void TFEditaLPs::refreshAfterChange() {
  // Counted from the disk: a failed change may have moved records or not.
  const int wasSelected = selectedRow();
  file_.AbreArquivo(fileName_);
  // A failed reopen leaves the window with no file, as a failed OpenSeries does.
  if (!file_.Aberto || !file_.LoadHeader()) {
    const std::string error = file_.errorText();
    closeSeries();
    model_->refresh();
    enablePanel(false);
    setWindowTitle(kCaption);
    return showError(error);
  }
  model_->refresh();
  StNumReg->setText(QString::number(file_.NumRegistros));
  // Clamped to the empty row: with row 12 selected and 10 records left after a delete, min(12, 11)
  // = 11 selects index 10.
  if (wasSelected >= 1) GridCots->setCurrentIndex(model_->index(std::min(wasSelected, file_.NumRegistros + 1) - 1, 1));
}

int TFEditaLPs::selectedRow() const {
  const QModelIndex current = GridCots->currentIndex();
  return current.isValid() ? current.row() + 1 : 0;
}

int TFEditaLPs::visibleRows() const {
  // Viewport height over the default row height, never below 1: 300 pixels over 20-pixel rows
  // gives 15; the inner max keeps a zero height from dividing.
  return std::max(1, GridCots->viewport()->height() / std::max(1, GridCots->verticalHeader()->defaultSectionSize()));
}

// Puts record `top` (1-based) at the top of the grid.
void TFEditaLPs::scrollToRecord(int top) {
  // Clamped to 1 through the row count, so 0 or a number past the end still scrolls to a row.
  top = std::clamp(top, 1, std::max(1, model_->rowCount()));
  GridCots->scrollTo(model_->index(top - 1, 0), QAbstractItemView::PositionAtTop);
}

void TFEditaLPs::MAbreLPClick() {
  platform::FileDialogRequest request = lpRequest("Abre série LP", true);
  request.filter = "Arquivos de série LP|*.LP";
  if (const auto name = platform::dialogs().openFileName(request)) OpenSeries(*name);
}

void TFEditaLPs::MCriaNovaClick() {
  // No overwrite question: an existing name is refused anyway.
  const auto name = platform::dialogs().saveFileName(lpRequest("Cria nova série LP", false));
  if (!name) return;
  std::string error;
  // createNewSeries fills error on failure; only a created file is opened.
  if (!store::editor::createNewSeries(*name, store::Hoje, error)) {
    platform::dialogs().beep();
    return showError(error);
  }
  OpenSeries(*name);
}

void TFEditaLPs::MExportaClick() {
  if (!aberto_) return;
  const auto name = platform::dialogs().saveFileName(
      fileRequest("Nome do arquivo de texto a exportar",
                  "Arquivo formato Texto|*.TXT|Formato Excel (*.xls)|*.xls|Formato Excel XLSX (*.xlsx)|*.xlsx", "TXT"));
  if (!name) return;
  // Either workbook name changes only the wording of the progress text.
  const bool workbook = store::editor::isWorkbookName(*name) || store::editor::isXlsxName(*name);
  progress_->start(
      QString::fromStdString("Exportando " + *name + (workbook ? " (formato Excel)" : " (formato texto)")));
  std::string error;
  // progress_->step's return is handed back on each step; a Cancelled outcome is shown as an
  // interrupted export.
  const auto outcome = store::editor::exportSeries(
      view_, *name, [this](int percent) { return progress_->step(percent); }, error);
  progress_->finish();
  // view_ is invalidated after exportSeries has read through it, before the grid draws again.
  view_.invalidate();
  if (outcome == store::editor::Outcome::Failed) return showError(error);
  if (outcome == store::editor::Outcome::Cancelled)
    return platform::dialogs().showMessage(platform::MessageKind::Warning, kCaption, "Exportação interrompida");
  statusbar->showMessage(QString::fromStdString(store::editor::exportedText(*name)));
}

void TFEditaLPs::MImportaClick() {
  const auto text = platform::dialogs().openFileName(
      fileRequest("Nome do arquivo de texto a importar", "Arquivo formato Texto |*.TXT", "TXT"));
  if (!text) return;
  const auto lp = platform::dialogs().saveFileName(lpRequest("Arquivo LP a criar", true));
  if (!lp) return;
  // Decided before the import: when the LP to create is the file held open, it is reopened
  // afterwards so the grid shows the new records.
  const bool overOpenFile = aberto_ && store::editor::fileIdentity(*lp) == identity_;
  progress_->start(QString::fromStdString("Importando " + *text));
  store::editor::ImportSummary summary;
  std::string error;
  const auto outcome = store::editor::importSeries(
      *text, *lp, [this](int percent) { return progress_->step(percent); }, summary, error);
  progress_->finish();
  if (outcome == store::editor::Outcome::Failed) return showError(error);
  if (outcome == store::editor::Outcome::Cancelled)
    return platform::dialogs().showMessage(platform::MessageKind::Warning, kCaption, error);
  if (overOpenFile) OpenSeries(fileName_);
  platform::dialogs().showMessage(platform::MessageKind::Information, kCaption, store::editor::summaryText(summary));
}

void TFEditaLPs::SelecionaTodos1Click() {
  if (!aberto_ || file_.NumRegistros < 1) return;
  // Columns 1 to 8 of every record; column 0 and the empty row after the last record stay out.
  const QItemSelection all(model_->index(0, 1), model_->index(file_.NumRegistros - 1, 8));
  GridCots->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

void TFEditaLPs::Copia1Click() {
  if (!aberto_) return;
  const QItemSelection selection = GridCots->selectionModel()->selection();
  if (selection.isEmpty()) return;
  // Only the first range is copied; rows turn into 1-based record numbers, columns stay grid
  // columns.
  const QItemSelectionRange& range = selection.first();
  std::string text, error;
  if (!store::editor::blockCopyText(view_, range.top() + 1, range.left(), range.bottom() + 1, range.right(), text,
                                    error))
    return showError(error);
  platform::clipboard().setText(text);
}

void TFEditaLPs::BNovoEventoClick() {
  if (!aberto_) return;
  // Clamped to a real record: no selection (0) becomes 1, and with 40 records the empty row 41
  // becomes 40.
  const int row = std::clamp(selectedRow(), 1, std::max(1, file_.NumRegistros));
  if (const store::TRegistroLP* r = view_.record(row))
    newEvent_->prefill(r->Data, QString::fromStdString(std::string(store::editor::trimmed(
                                    store::editor::FormataPreco(store::editor::kEventDialogWidth, r->Fechamento)))));
  // stillHeld runs after the dialog, just before the write, so a file replaced while the dialog
  // was open is left as it is.
  if (newEvent_->exec() != QDialog::Accepted || !stillHeld()) return;
  std::string error;
  bool applied = false;
  {
    // The wait cursor lasts only for applyNewEvent; leaving the block ends it before the refresh
    // and any message.
    platform::WaitCursor wait;
    applied = store::editor::applyNewEvent(file_, newEvent_->kind(), newEvent_->day(), newEvent_->factor(), error);
  }
  // Refreshed whether or not the event applied, and the error is shown over the updated grid.
  refreshAfterChange();
  if (!applied) showError(error);
}

void TFEditaLPs::BEventosClick() {
  if (!aberto_) return;
  // stillHeld is the list's check before each change; that may reopen the file or leave none, so
  // the refresh runs only if one is still open.
  eventList_->execute(file_, [this] { return stillHeld(); });
  if (aberto_) refreshAfterChange();
}

void TFEditaLPs::Ajuda1Click() {
  std::string error;
  if (!platform::openDocument(helpPage().toStdString(), error))
    platform::dialogs().showMessage(platform::MessageKind::Warning, kCaption,
                                    "A ajuda não foi aberta: " + error +
                                        (QFileInfo::exists(helpPage()) ? "\nAbra esse arquivo num navegador." : ""));
}

void TFEditaLPs::Sobre1Click() {
  platform::dialogs().showMessage(platform::MessageKind::Information, "Sobre o LPForge", kAbout);
}

std::string TFEditaLPs::checkedDay(int position, bool replacing, const store::TRegistroLP& record) {
  std::string error;
  // dayFitsAt fills error when the record's day does not fit at position; an empty answer lets the
  // editor accept.
  store::editor::dayFitsAt(file_, position, replacing, record.Data, error);
  return error;
}

void TFEditaLPs::BInsRegClick() {
  if (!aberto_) return;
  // i may be count + 1, the empty row, to append; no selection (0) becomes 1.
  const int i = std::clamp(selectedRow(), 1, file_.NumRegistros + 1);
  store::TRegistroLP defaults;
  // Defaults copy the selected record, or the last one when appending; with no record found they
  // keep their default values.
  if (const store::TRegistroLP* r = view_.record(std::min(i, file_.NumRegistros))) defaults = *r;
  // With replacing false the day is checked as a new record placed at i.
  if (!dayEditor_->edit(defaults, [&](const store::TRegistroLP& r) { return checkedDay(i, false, r); })) return;
  if (!stillHeld()) return;
  const bool inserted = file_.InsereRegistro(i, dayEditor_->record());
  // The error text is read before refreshAfterChange reopens the file.
  const std::string error = file_.errorText();
  refreshAfterChange();
  if (!inserted) return showError(error);
  // The new record now sits at row i, where the cursor goes.
  GridCots->setCurrentIndex(model_->index(i - 1, 1));
}

void TFEditaLPs::BDelRegClick() {
  if (!aberto_) return;
  const QItemSelection selection = GridCots->selectionModel()->selection();
  if (selection.isEmpty()) return;
  // Only the first selection range is deleted, as 1-based record numbers; the question defaults to
  // No.
  const int top = selection.first().top() + 1;
  const int bottom = selection.first().bottom() + 1;
  if (platform::dialogs().ask(platform::MessageKind::Confirmation, kCaption,
                              "Apagar registros de " + std::to_string(top) + " a " + std::to_string(bottom) + "?",
                              {platform::Answer::Yes, platform::Answer::No},
                              platform::Answer::No) != platform::Answer::Yes)
    return;
  if (!stillHeld()) return;
  const bool deleted = file_.DeletaRange(top, bottom);
  // Read before the reopen in refreshAfterChange, as in the other write commands.
  const std::string error = file_.errorText();
  refreshAfterChange();
  if (!deleted) showError(error);
}

void TFEditaLPs::BEdRegClick() {
  if (!aberto_) return;
  const int row = selectedRow();
  // No selection and the empty row have no record to edit.
  if (row < 1 || row > file_.NumRegistros) return;
  // A copy: the grid reads other blocks while the editor is open.
  const store::TRegistroLP* stored = view_.record(row);
  if (!stored) return showError(view_.errorText());
  const store::TRegistroLP shown = *stored;
  // With replacing true the day is checked as the new value of record row.
  if (!dayEditor_->edit(shown, [&](const store::TRegistroLP& r) { return checkedDay(row, true, r); })) return;
  if (!stillHeld()) return;
  // EscreveRegistro runs only if SeekRegistro reached the record.
  const bool written = file_.SeekRegistro(row) && file_.EscreveRegistro(dayEditor_->record());
  const std::string error = file_.errorText();
  refreshAfterChange();
  if (!written) showError(error);
}

void TFEditaLPs::BHomeClick() { scrollToRecord(1); }

// The last records and the empty row in view; once the window is laid out
// when it is not yet.
void TFEditaLPs::BEndClick() {
  if (!aberto_) return;
  GridCots->scrollToBottom();
  // A zero-delay single shot repeats scrollToBottom on the next event-loop pass, when the grid has
  // its real size.
  if (!GridCots->isVisible()) QTimer::singleShot(0, GridCots, &QAbstractItemView::scrollToBottom);
}

void TFEditaLPs::BDiaClick() {
  if (!aberto_) return;
  const std::uint16_t day = dayOfDate(EdDia->date());
  // A day of 0 is taken as an invalid date.
  if (day == 0) {
    showError("Data inválida");
    EdDia->setFocus();
    return;
  }
  // SeekDia gives the 1-based record of the day, negative when it is absent.
  int found = file_.SeekDia(day);
  if (found < 0) {
    // The nearest record the search reached.
    store::TRegistroLP nearest;
    // Reading the record where the search stopped and seeking its own day gives that record's
    // number.
    if (file_.LeRegistroCompleto(nearest)) found = file_.SeekDia(nearest.Data);
  }
  if (found < 0) {
    platform::dialogs().beep();
    return showError("Data inexistente.");
  }
  // Centres the record: found 100 with 20 visible rows puts record 90 at the top; near the start
  // max keeps the top at 1.
  scrollToRecord(std::max(1, found - visibleRows() / 2));
  GridCots->setCurrentIndex(model_->index(found - 1, 1));
}

void TFEditaLPs::CBValsNominaisClick() {
  // Only the view's nominal setting changes; the model then reloads what it shows.
  view_.setNominal(CBValsNominais->isChecked());
  model_->refresh();
}

void TFEditaLPs::closeEvent(QCloseEvent* event) {
  // The held file is closed before the window closes.
  closeSeries();
  QMainWindow::closeEvent(event);
}

}  // namespace lpforge
