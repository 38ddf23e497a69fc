#pragma once
// The modal dialog in which the user picks up to 20 LP series files and the load
// options they share; the choice can be saved to and loaded from a multichart
// list file. Created once per run, so the choice persists between showings.
// Callers read the series one by one after the dialog closed with OK.
#include <QDialog>
#include <string>
#include <vector>

#include "apps/multiserie/multichart_list_file.h"
#include "apps/multiserie/places.h"
#include "apps/multiserie/program_build.h"
#include "apps/multiserie/ui_dlg_multi_serie_lp.h"
#include "store/series/parametros_da_serie.h"

namespace multiserie {

class TDlgMultiSerieLP : public QDialog, private Ui::TDlgMultiSerieLP {
  Q_OBJECT
 public:
  explicit TDlgMultiSerieLP(ProgramBuild build, QWidget* parent = nullptr);

  int SeriesCount() const;
  // The parameters of entry i (0-based), built from the controls now; DiaInicial
  // stays 0. Paths are kept whole; the lpcharts build never divides. An index
  // outside the list raises store::EStoreError.
  store::ParametrosDaSerie GetSeriesDef(int i) const;
  // The file name of entry i without its folders and without everything from its first ".".
  std::string GetSeriesName(int i) const;

  // Puts `paths` in the list in place of its series; the options stay, but
  // an indexed chart needs an indexer named.
  void setSeries(const std::vector<std::string>& paths);

  // Closing with OK runs the checks first and stays open when one fails.
  void done(int result) override;

 private:
  void DriveCBChange(int index);
  void DirLPsChange(const QString& folder);
  void BPegaSerieClick();
  void BRemoveSerieClick();
  void BRemoveTodasClick();
  void BPegaIndexadorClick();
  void CBIndexadaClick(bool checked);
  void BOpenMultichartClick();
  void BSaveMultichartClick();
  // Our additions: helpers of the handlers above.
  bool closingChecksPass();
  std::string entry(int i) const;
  MultichartList listFromControls() const;
  void showList(const MultichartList& list);

  const ProgramBuild build_;
  std::vector<Place> places_;
  std::string lastMultichartFile_;
};

}  // namespace multiserie
