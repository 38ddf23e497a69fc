#pragma once
// The event list window: the open file's events, and the commands that insert,
// delete (and undo), export and load them. Every change is written at once.
#include <QDialog>

#include <functional>

#include "apps/lpforge/ui_tf_ed_eventos.h"

namespace store {
class TArquivoDeSerie;
}

namespace lpforge {

class TFInsEvento;

class TFEdEventos : public QDialog, private Ui::TFEdEventos {
  Q_OBJECT
 public:
  // `stillHeld` is asked before each change: false when the file was replaced
  // on disk (the main window has then said so and reopened it).
  TFEdEventos(TFInsEvento& newEvent, QWidget* parent = nullptr);

  // Shows the list of `file` modally.
  void execute(store::TArquivoDeSerie& file, std::function<bool()> stillHeld);

 private:
  void fill();
  void fitColumns();
  int selectedRow() const;
  void BInsereClick();
  void BApagaClick();
  void BtnExportaClick();
  void BCarregaListaDeEventosClick();
  void showError(const std::string& text);

  TFInsEvento& newEvent_;
  store::TArquivoDeSerie* file_ = nullptr;
  std::function<bool()> stillHeld_;
};

}  // namespace lpforge
