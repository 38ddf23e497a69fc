/*
 * Dialog that edits the event list of a series file. execute binds the file and a check that it is
 * still held, fills the grid from the store's event rows, runs modally and unbinds the file. Each
 * button runs through reportingErrors with the dialog's caption. Inserting, deleting and loading a
 * list ask the check before touching the file, call the store's editor under a wait cursor and
 * then refill the grid, so the counts and rows shown follow the file.
 */
#include "apps/lpforge/tf_ed_eventos.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

#include "apps/lpforge/file_requests.h"
#include "apps/lpforge/tf_ins_evento.h"
#include "editor/events.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/widgets/reporting_errors.h"
#include "platform/widgets/wait_cursor.h"
#include "store/arquivo_de_serie.h"

namespace lpforge {
namespace {

constexpr const char* kCaption = "Edita lista de eventos";

// A question the user closes without choosing counts as No.
bool yes(const std::string& question) {
  return platform::dialogs().ask(platform::MessageKind::Confirmation, kCaption, question,
                                 {platform::Answer::Yes, platform::Answer::No},
                                 platform::Answer::No) == platform::Answer::Yes;
}

}  // namespace

TFEdEventos::TFEdEventos(TFInsEvento& newEvent, QWidget* parent) : QDialog(parent), newEvent_(newEvent) {
  setupUi(this);
  connect(BInsere, &QPushButton::clicked, this, platform::reportingErrors(kCaption, this, &TFEdEventos::BInsereClick));
  connect(BApaga, &QPushButton::clicked, this, platform::reportingErrors(kCaption, this, &TFEdEventos::BApagaClick));
  connect(BtnExporta, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFEdEventos::BtnExportaClick));
  connect(BCarregaListaDeEventos, &QPushButton::clicked, this,
          platform::reportingErrors(kCaption, this, &TFEdEventos::BCarregaListaDeEventosClick));
  connect(BFecha, &QPushButton::clicked, this, &QDialog::accept);
}

void TFEdEventos::execute(store::TArquivoDeSerie& file, std::function<bool()> stillHeld) {
  file_ = &file;
  stillHeld_ = std::move(stillHeld);
  LStatusLista->clear();
  fill();
  exec();
  // The file pointer is good only while the dialog runs, so no handler keeps it afterwards.
  file_ = nullptr;
}

void TFEdEventos::fill() {
  const auto rows = store::editor::eventRows(*file_);
  // The title row is the grid's header; then the entries and the empty row.
  GridEventos->setRowCount(static_cast<int>(rows.size()) - 1);
  for (std::size_t r = 1; r < rows.size(); ++r)
    for (int c = 0; c < 4; ++c)
      GridEventos->setItem(static_cast<int>(r) - 1, c, new QTableWidgetItem(QString::fromStdString(rows[r][c])));
  StNEventos->setText(QString::number(file_->eventCount()) + " eventos");
  fitColumns();
}

// The original widths are the least; a header, a date or a long factor widens
// its column so that nothing is cut.
void TFEdEventos::fitColumns() {
  // The least width of each of the four columns, in pixels.
  const int least[] = {30, 26, 62, 89};
  // The frame on both sides and a vertical scroll bar are counted in the width the columns need.
  int width = 2 * GridEventos->frameWidth() + GridEventos->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < 4; ++c) {
    GridEventos->resizeColumnToContents(c);
    GridEventos->setColumnWidth(c, std::max(least[c], GridEventos->columnWidth(c)));
    width += GridEventos->columnWidth(c);
  }
  // The window grows with the columns rather than hiding one behind a scroll bar.
  GridEventos->setMinimumWidth(width);
}

// 1-based, as the list counts entries; 0 with nothing selected.
int TFEdEventos::selectedRow() const { return GridEventos->currentRow() + 1; }

void TFEdEventos::showError(const std::string& text) {
  platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, text);
}

void TFEdEventos::BInsereClick() {
  const int p = selectedRow();
  // An insert may land one past the last event, on the empty row, to add at the end.
  if (p < 1 || p > file_->eventCount() + 1) return;
  if (file_->eventCount() >= store::kMaxEvents)
    return showError("A lista já tem " + std::to_string(store::kMaxEvents) + " eventos, o máximo de uma série");
  // The file is checked as still held only after the event dialog closes, just before it is
  // changed.
  if (newEvent_.exec() != QDialog::Accepted || !stillHeld_()) return;
  const bool apply = yes("Deseja aplicar este evento, corrigindo os preços?");
  std::string error;
  {
    platform::WaitCursor wait;
    if (!store::editor::insertEvent(*file_, p, newEvent_.kind(), newEvent_.day(), newEvent_.factor(), apply, error))
      showError(error);
  }
  // The grid is filled again even when the insert failed.
  fill();
}

void TFEdEventos::BApagaClick() {
  const int p = selectedRow();
  // Only an existing event can be deleted, not the empty row.
  if (p < 1 || p > file_->eventCount()) return;
  if (!yes("Deseja mesmo apagar evento " + std::to_string(p) + "?")) return;
  const bool undo = yes("Deseja desaplicar este evento, corrigindo os preços?");
  // Checked after both questions, so the file is still held at the moment of deletion.
  if (!stillHeld_()) return;
  std::string error;
  {
    platform::WaitCursor wait;
    if (!store::editor::deleteEvent(*file_, p, undo, error)) showError(error);
  }
  fill();
}

void TFEdEventos::BtnExportaClick() {
  const auto name = platform::dialogs().saveFileName(fileRequest("Exporta lista de eventos"));
  if (!name) return;
  std::string error;
  // A failed write shows the error and skips the success message.
  if (!platform::writeFileAtomically(*name, store::editor::eventListExport(*file_), error)) return showError(error);
  platform::dialogs().showMessage(platform::MessageKind::Information, kCaption, "Exportação concluída!");
}

void TFEdEventos::BCarregaListaDeEventosClick() {
  const auto name =
      platform::dialogs().openFileName(fileRequest("Carrega lista de eventos", "Lista de eventos|*.txt", "TXT"));
  if (!name || !stillHeld_()) return;
  int applied = 0;
  std::string error;
  bool loaded = false;
  {
    platform::WaitCursor wait;
    loaded = store::editor::loadEventList(*file_, *name, applied, error);
  }
  // The grid and the applied count are shown before any error, so what the load did change is on
  // screen.
  fill();
  LStatusLista->setText(QString::number(applied));
  if (!loaded) return showError(error);
  platform::dialogs().showMessage(platform::MessageKind::Information, kCaption,
                                  std::to_string(applied) + " eventos aplicados");
}

}  // namespace lpforge
