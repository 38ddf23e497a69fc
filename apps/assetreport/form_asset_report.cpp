/*
 * Main window of the report editor: it owns the in-memory report_, the file it belongs to in
 * reportFile_ and the modified_ flag, and keeps the list widget filled with one row per item in
 * report order. New items come from a pasted or opened picture through the item dialog, existing
 * ones are edited or deleted by list row, and the report is loaded from or saved to a .RAE file or
 * written as PDF. Every action that would drop the report goes through unsavedReportLetGo first,
 * and handlers report failures by throwing.
 */
#include "apps/assetreport/form_asset_report.h"

#include <QApplication>
#include <QCloseEvent>

#include <filesystem>
#include <system_error>

#include "apps/assetreport/form_edit_item_asset_report.h"
#include "apps/assetreport/rae_file.h"
#include "apps/assetreport/report_pdf.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/widgets/qt_clipboard.h"
#include "platform/widgets/reporting_errors.h"
#include "platform/widgets/save_file_dialog.h"
#include "platform/widgets/wait_cursor.h"

namespace assetreport {
namespace {

constexpr const char* kCaption = "assetreport";
// Filter in the Description|pattern form the platform dialogs take; the open dialog uses it too.
constexpr const char* kRaeFilter = "Relatório de Ativos Quorvel|*.RAE";

}  // namespace

TFormAssetReport::TFormAssetReport(QWidget* parent)
    : QMainWindow(parent),
      DlgSalvaRAE(new platform::SaveFileDialog(this, kRaeFilter, "RAE")),
      SaveDialog1(new platform::SaveFileDialog(this, "Arquivo PDF |*.pdf", "PDF")) {
  setupUi(this);
  DlgSalvaRAE->setObjectName("DlgSalvaRAE");
  SaveDialog1->setObjectName("SaveDialog1");
  PageControl1->setCurrentWidget(TSGraficos);

  // Connects a signal to a member handler wrapped by platform::reportingErrors under kCaption; the
  // handlers below rely on this and throw EReportError to report a failure.
  const auto on = [this](auto* sender, auto signal, void (TFormAssetReport::*handler)()) {
    connect(sender, signal, this, platform::reportingErrors(kCaption, this, handler));
  };
  on(CarregaRAE, &QAction::triggered, &TFormAssetReport::CarregaRAEClick);
  on(SalvaRAE, &QAction::triggered, &TFormAssetReport::SalvaRAEClick);
  on(ermina1, &QAction::triggered, &TFormAssetReport::ermina1Click);
  on(NovoRelatorio1, &QAction::triggered, &TFormAssetReport::NovoRelatorio1Click);
  on(ColaGrafico1, &QAction::triggered, &TFormAssetReport::ColaGrafico1Click);
  on(AbreImagem1, &QAction::triggered, &TFormAssetReport::AbreImagem1Click);
  on(CreatePDF1, &QAction::triggered, &TFormAssetReport::CreatePDF1Click);
  on(About1, &QAction::triggered, &TFormAssetReport::About1Click);
  on(BEditaItem, &QPushButton::clicked, &TFormAssetReport::BEditaItemClick);
  // Buttons share the menu actions' handlers: BColaGrafico pastes, BAbreImagem opens an image,
  // BSalvaReport writes the PDF.
  on(BColaGrafico, &QPushButton::clicked, &TFormAssetReport::ColaGrafico1Click);
  on(BAbreImagem, &QPushButton::clicked, &TFormAssetReport::AbreImagem1Click);
  on(BExcluiItem, &QPushButton::clicked, &TFormAssetReport::BExcluiItemClick);
  on(BSalvaReport, &QPushButton::clicked, &TFormAssetReport::CreatePDF1Click);
}

void TFormAssetReport::refillList() {
  LBReportItems->clear();
  // Row i is item i; the edit and delete handlers use the list's current row as the report index.
  for (const TItemAssetReport& item : report_.items()) LBReportItems->addItem(QString::fromStdString(item.NomeAtivo));
}

void TFormAssetReport::showStatus(const std::string& text) {
  StatusBar1->showMessage(QString::fromStdString(text));
  // The PDF is written without returning to the event loop.
  StatusBar1->repaint();
}

void TFormAssetReport::openReport(const std::string& file) {
  // Wraps the load itself, since this is called from main rather than through a connected handler;
  // the window stays open after a bad file is reported.
  platform::reportingErrors(kCaption, [&] { loadReportFile(file); })();
}

void TFormAssetReport::loadReportFile(const std::string& file) {
  // The save dialog gets the loaded name so that a save proposes the same file; reportFile_ and
  // modified_ change only after loadReport returns, so they keep their old values when it throws.
  DlgSalvaRAE->setFileName(QString::fromStdString(file));
  loadReport(file, report_);
  reportFile_ = file;
  modified_ = false;
  refillList();
}

void TFormAssetReport::CarregaRAEClick() {
  if (!unsavedReportLetGo("O relatório tem alterações não salvas. Salvar antes de carregar outro ?")) return;
  platform::FileDialogRequest request;
  request.caption = "Carrega relatório";
  request.filter = kRaeFilter;
  request.defaultExtension = "RAE";
  const auto name = platform::dialogs().openFileName(request);
  if (name) loadReportFile(*name);
}

bool TFormAssetReport::saveReportFile() {
  // Cancelling returns false with nothing written; if saveReport throws, modified_ stays set and
  // the report still counts as unsaved.
  if (!DlgSalvaRAE->execute()) return false;
  const std::string file = DlgSalvaRAE->fileName().toStdString();
  saveReport(file, report_);
  reportFile_ = file;
  modified_ = false;
  return true;
}

// A report with items never saved counts as changed: it lives only here.
bool TFormAssetReport::unsavedReportLetGo(const std::string& question) {
  // No question when nothing changed and the report is either empty or backed by a file.
  if (!modified_ && (report_.Count() == 0 || !reportFile_.empty())) return true;
  const auto answer = platform::dialogs().ask(platform::MessageKind::Confirmation, kCaption, question,
                                              {platform::Answer::Yes, platform::Answer::No, platform::Answer::Cancel},
                                              platform::Answer::Yes);
  // No drops the changes; Yes goes on only if the save succeeds; Cancel, or a cancelled save
  // dialog, keeps the report.
  if (answer == platform::Answer::No) return true;
  return answer == platform::Answer::Yes && saveReportFile();
}

void TFormAssetReport::SalvaRAEClick() { saveReportFile(); }

void TFormAssetReport::ermina1Click() { close(); }

void TFormAssetReport::NovoRelatorio1Click() {
  // Default answer is No; the file name is forgotten too, so the emptied report is no longer tied
  // to the file it came from.
  if (platform::dialogs().ask(platform::MessageKind::Confirmation, kCaption, "Zerar relatório ?",
                              {platform::Answer::Yes, platform::Answer::No},
                              platform::Answer::No) != platform::Answer::Yes)
    return;
  report_.Clear();
  reportFile_.clear();
  modified_ = false;
  refillList();
}

void TFormAssetReport::ColaGrafico1Click() {
  const auto pasted = platform::clipboard().picture();
  // A clipboard without a picture and a picture that converts to a null image give the same error.
  const QImage image = pasted ? platform::toQImage(*pasted) : QImage();
  if (image.isNull()) throw EReportError("Clipboard não contém bitmap");
  addItemWithPicture(ReportPicture::fromImage(image));
}

void TFormAssetReport::AbreImagem1Click() {
  platform::FileDialogRequest request;
  request.caption = "Abre imagem";
  request.filter = "Imagens (BMP, PNG, JPEG)|*.bmp;*.png;*.jpg;*.jpeg|Todos os arquivos|*.*";
  const auto name = platform::dialogs().openFileName(request);
  if (!name) return;
  std::string error;
  auto picture = ReportPicture::fromImageFile(*name, error);
  if (!picture) throw EReportError(error);
  addItemWithPicture(*picture);
}

void TFormAssetReport::addItemWithPicture(const ReportPicture& picture) {
  TFormEditItemAssetReport dialog(this);
  dialog.showPicture(picture);
  // Cancel adds nothing. The item starts blank, so applyTo fills its texts from the dialog and
  // sets Grafico only when the user picked a picture there.
  if (dialog.exec() != QDialog::Accepted) return;
  TItemAssetReport item;
  dialog.applyTo(item);
  // A picture the user chose in the dialog wins over the given one.
  if (!dialog.pictureChanged()) item.Grafico = picture;
  report_.Add(std::move(item));
  modified_ = true;
  refillList();
  // Selects the new item, which is the last row.
  LBReportItems->setCurrentRow(static_cast<int>(report_.Count()) - 1);
}

void TFormAssetReport::BEditaItemClick() {
  const int row = LBReportItems->currentRow();
  // currentRow is -1 when no row is selected.
  if (row < 0) return;
  // A reference into report_: applyTo writes straight into the stored item, and a cancelled dialog
  // leaves it untouched.
  TItemAssetReport& item = report_.Items(static_cast<std::size_t>(row));
  TFormEditItemAssetReport dialog(this);
  dialog.setItem(item);
  if (dialog.exec() != QDialog::Accepted) return;
  dialog.applyTo(item);
  modified_ = true;
  // The name may have changed, so the list is rebuilt and the same row selected again.
  refillList();
  LBReportItems->setCurrentRow(row);
}

void TFormAssetReport::BExcluiItemClick() {
  const int row = LBReportItems->currentRow();
  if (row < 0) return;
  const auto index = static_cast<std::size_t>(row);
  if (platform::dialogs().ask(
          platform::MessageKind::Confirmation, kCaption, "Excluir gráfico " + report_.Items(index).NomeAtivo + " ?",
          {platform::Answer::Yes, platform::Answer::No}, platform::Answer::No) != platform::Answer::Yes)
    return;
  // refillList clears the list, so no row is selected after a delete.
  report_.Delete(index);
  modified_ = true;
  refillList();
}

void TFormAssetReport::CreatePDF1Click() {
  // A document without pages is no PDF: say so before asking for a name.
  if (report_.Count() == 0) throw EReportError("O relatório não tem itens: não há o que gravar em PDF");
  // The report's own name, beside its file; the dialog asks about no existing
  // name, so that the question below comes through the program's dialogs.
  const std::string name = reportName(reportFile_);
  // For a new report reportFile_ is empty, so the folder part is empty and only the file name is
  // proposed.
  const auto folder = std::filesystem::path(reportFile_).parent_path();
  SaveDialog1->setFileName(QString::fromStdString((folder / (name + ".pdf")).string()));
  if (!SaveDialog1->execute(false)) return;
  const std::string pdf = SaveDialog1->fileName().toStdString();
  std::error_code error;
  // An error while checking counts as no file, so no question is asked; any answer but Yes stops
  // before writing.
  if (std::filesystem::exists(pdf, error) && platform::dialogs().ask(platform::MessageKind::Confirmation, kCaption,
                                                                     "O arquivo " + pdf + " já existe. Substituir ?",
                                                                     {platform::Answer::Yes, platform::Answer::No},
                                                                     platform::Answer::No) != platform::Answer::Yes)
    return;
  // The wait cursor lasts until the function returns; processEvents lets the window repaint after
  // the dialog closes, before the long write holds the event loop.
  platform::WaitCursor wait;
  QApplication::processEvents();
  // Each progress text goes to the status bar, which showStatus repaints at once.
  writeReportPdf(report_, pdf, name, [this](const std::string& text) { showStatus(text); });
  showStatus("Terminado..");
}

void TFormAssetReport::About1Click() {
  platform::dialogs().showMessage(platform::MessageKind::Information, kCaption,
                                  "Relatório de ativos\nassetreport " LP_VERSION);
}

// The report lives only in memory: closing with changes not saved asks first.
void TFormAssetReport::closeEvent(QCloseEvent* event) {
  try {
    // A failed save or Cancel falls through to ignore, keeping the window and its report open.
    if (unsavedReportLetGo("O relatório tem alterações não salvas. Salvar antes de sair ?")) return event->accept();
  } catch (const std::exception& e) {
    platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, e.what());
  }
  event->ignore();
}

}  // namespace assetreport
