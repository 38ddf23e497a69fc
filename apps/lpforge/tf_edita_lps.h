#pragma once
// The editor's main window: the records of one LP file in a grid, edited in
// place, with the event, import, export and copy commands.
#include <QMainWindow>

#include <optional>
#include <string>

#include "apps/lpforge/ui_tf_edita_lps.h"
#include "editor/day_edit.h"
#include "editor/series_view.h"
#include "store/arquivo_de_serie.h"

namespace lpforge {

class GridModel;
class TFEditaDiaDeSerieLP;
class TFEdEventos;
class TFInsEvento;
class TFProgresso;
class TWexDTPage;

class TFEditaLPs : public QMainWindow, private Ui::TFEditaLPs {
  Q_OBJECT
 public:
  explicit TFEditaLPs(QWidget* parent = nullptr);
  ~TFEditaLPs() override;

  // Opens `path` in the window; a file that is missing, read-only or not an LP
  // file is reported and leaves the window with no file.
  void OpenSeries(const std::string& path);
  // The program's first argument: opened when it names a file, else reported.
  void openArgument(const std::string& path);

  bool FileOpen() const { return aberto_; }
  const std::string& FileName() const { return fileName_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void setColumnWidths();
  int gridWidth() const;
  void setPanelIcons();
  void enablePanel(bool enabled);
  void closeSeries();
  // Before each change: false, after saying so and reopening, when another
  // program put a new file in place of the one held open.
  bool stillHeld();
  // After a change: the grid and the record count as the disk now has them.
  void refreshAfterChange();
  void showError(const std::string& text);
  // 1-based record number of the selected row (the empty row is count + 1).
  int selectedRow() const;
  int visibleRows() const;
  void scrollToRecord(int top);
  std::string checkedDay(int position, bool replacing, const store::TRegistroLP& record);

  void MAbreLPClick();
  void MCriaNovaClick();
  void MExportaClick();
  void MImportaClick();
  void SelecionaTodos1Click();
  void Copia1Click();
  void BNovoEventoClick();
  void BEventosClick();
  void Ajuda1Click();
  void Sobre1Click();
  void BInsRegClick();
  void BDelRegClick();
  void BEdRegClick();
  void BHomeClick();
  void BEndClick();
  void BDiaClick();
  void CBValsNominaisClick();

  store::TArquivoDeSerie file_;
  store::editor::SeriesView view_{file_};
  GridModel* model_ = nullptr;
  bool aberto_ = false;
  std::string fileName_;
  std::optional<store::editor::FileIdentity> identity_;
  TFEditaDiaDeSerieLP* dayEditor_ = nullptr;
  TFInsEvento* newEvent_ = nullptr;
  TFEdEventos* eventList_ = nullptr;
  TFProgresso* progress_ = nullptr;
  TWexDTPage* WexDTPage1 = nullptr;
};

}  // namespace lpforge
