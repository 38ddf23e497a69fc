/*
 * Drives the series-choice dialog. The place box and the folder browser pick a folder, the file
 * list beside them shows its files, and the buttons copy the selected file into the series list or
 * the indexer field. Everything a caller reads lives in the controls. listFromControls gathers it
 * into a MultichartList, which feeds the list file's writer, the per-series parameters and the
 * closing checks, and showList writes such a list back into the controls. The place box and the
 * browser follow each other through DriveCBChange and DirLPsChange.
 */
#include "apps/multiserie/dlg_multi_serie_lp.h"

#include <QDir>
#include <filesystem>

#include "apps/multiserie/series_choice.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/reporting_errors.h"
#include "store/process_values.h"
#include "store/settings.h"
#include "store/store_error.h"

namespace multiserie {
namespace {

constexpr const char* kNoSeries = "Nenhuma série selecionada";
constexpr const char* kMultichartFilter = "Setagens Multichart|*.MCH";
constexpr const char* kMultichartExtension = "MCH";

void inform(const std::string& text) { platform::dialogs().showMessage(platform::MessageKind::Information, "", text); }

void fail(const std::string& text) { platform::dialogs().showMessage(platform::MessageKind::Error, "", text); }

// The LP folder of the profile, as the browser's starting point; empty when unset.
QString profileLpDirectory() {
  // When the key yields empty text, no starting folder is offered and the browser stays in the
  // current folder.
  std::string folder = platform::readProfileString(platform::Profile::Zode, "Diretorios", "LPs");
  if (folder.empty()) return {};
  return platform::qtText(store::withTrailingSlash(platform::mapMakerFolder(folder)));
}

// The list shows long paths cut in the middle; the tip shows them whole.
void addEntry(QListWidget* list, const QString& path) {
  // Passing the list to the item's constructor appends the item, and from then on the list owns
  // it.
  auto* item = new QListWidgetItem(path, list);
  item->setToolTip(path);
}

}  // namespace

TDlgMultiSerieLP::TDlgMultiSerieLP(ProgramBuild build, QWidget* parent) : QDialog(parent), build_(build) {
  setupUi(this);
  // The lpcharts build has no divide option, so the box is destroyed and its pointer nulled;
  // listFromControls and showList test that pointer before using it.
  if (build_ == ProgramBuild::Lpcharts) {
    delete CBUmDivididoPeloOutro;
    CBUmDivididoPeloOutro = nullptr;
  }
  // Only the lpcharts build opens with the chart indexed.
  CBIndexada->setChecked(build_ == ProgramBuild::Lpcharts);
  places_ = currentPlaces();
  // The combo's index equals the place's index in places_, which DriveCBChange and placeOf rely
  // on.
  for (const Place& place : places_) DriveCB->addItem(place.label, place.path);
  // The original's client size, grown by the layout to what today's fonts need.
  resize(406, build_ == ProgramBuild::Lpsheet ? 274 : 254);

  // The browser starts in the current folder, or in the LP folder when the
  // profile names one that exists.
  DirLPs->setDirectory(QDir::currentPath());
  // setDirectory refuses a folder that does not exist and leaves the current folder in place.
  if (const QString lps = profileLpDirectory(); !lps.isEmpty()) DirLPs->setDirectory(lps);
  // Called by hand because the handlers are not connected yet: this lists the folder's files and
  // selects the matching place.
  DirLPsChange(DirLPs->directory());
  // Brings the indexer controls' enabled state in line with the box's starting state.
  CBIndexadaClick(CBIndexada->isChecked());

  // Handlers connected last: filling the controls above must not trigger them.
  connect(DriveCB, &QComboBox::currentIndexChanged, this, &TDlgMultiSerieLP::DriveCBChange);
  connect(DirLPs, &DirectoryListBox::directoryChanged, this, &TDlgMultiSerieLP::DirLPsChange);
  // A double click on a file adds it as a series, just as the button does.
  connect(LBLPs, &QListWidget::itemDoubleClicked, this, &TDlgMultiSerieLP::BPegaSerieClick);
  connect(BPegaSerie, &QPushButton::clicked, this, &TDlgMultiSerieLP::BPegaSerieClick);
  connect(BRemoveSerie, &QPushButton::clicked, this, &TDlgMultiSerieLP::BRemoveSerieClick);
  connect(BRemoveTodas, &QPushButton::clicked, this, &TDlgMultiSerieLP::BRemoveTodasClick);
  connect(BPegaIndexador, &QPushButton::clicked, this, &TDlgMultiSerieLP::BPegaIndexadorClick);
  connect(CBIndexada, &QCheckBox::toggled, this, &TDlgMultiSerieLP::CBIndexadaClick);
  // The list file's readers and writers raise for files they cannot use.
  connect(BOpenMultichart, &QToolButton::clicked, this,
          platform::reportingErrors("", this, &TDlgMultiSerieLP::BOpenMultichartClick));
  connect(BSaveMultichart, &QToolButton::clicked, this,
          platform::reportingErrors("", this, &TDlgMultiSerieLP::BSaveMultichartClick));
  // accept and reject both go through done, where the OK checks run.
  connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int TDlgMultiSerieLP::SeriesCount() const { return LBNomesSeries->count(); }

// The text of entry i is the full path that addEntry stored.
std::string TDlgMultiSerieLP::entry(int i) const {
  if (i < 0 || i >= SeriesCount())
    throw store::EStoreError("Série " + std::to_string(i) + " fora da lista de " + std::to_string(SeriesCount()) +
                             " séries");
  return LBNomesSeries->item(i)->text().toStdString();
}

store::ParametrosDaSerie TDlgMultiSerieLP::GetSeriesDef(int i) const {
  // Called only for its range check, so that an index outside the list raises with the dialog's
  // count before the whole list is gathered.
  entry(i);  // raises for an index outside the list
  return seriesDefinition(listFromControls(), static_cast<std::size_t>(i));
}

std::string TDlgMultiSerieLP::GetSeriesName(int i) const { return seriesName(entry(i)); }

void TDlgMultiSerieLP::DriveCBChange(int index) {
  // Index -1 arrives when the box shows no place, as happens after DirLPsChange finds none.
  if (index < 0 || index >= static_cast<int>(places_.size())) return;
  DirLPs->setDirectory(places_[static_cast<std::size_t>(index)].path);
}

void TDlgMultiSerieLP::DirLPsChange(const QString& folder) {
  LBLPs->setDirectory(folder);
  // Without the blocker, setting the index would run DriveCBChange and send the browser to the
  // place's root. Example: with places /home/u, / and /media/usb, the folder /home/u/LPs selects
  // /home/u because it is the longest containing path; a folder under none of them selects -1 and
  // the box shows nothing.
  const QSignalBlocker quiet(DriveCB);
  DriveCB->setCurrentIndex(placeOf(places_, folder));
}

void TDlgMultiSerieLP::BPegaSerieClick() {
  const QString path = LBLPs->selectedFilePath();
  if (path.isEmpty()) return fail(kNoSeries);
  // This matches the list file's 20 slots, so any list built here fits the file; the same path may
  // be added more than once.
  if (SeriesCount() >= static_cast<int>(kMaxSeries)) return fail("Máximo de 20 séries por gráfico");
  addEntry(LBNomesSeries, path);
}

void TDlgMultiSerieLP::BRemoveSerieClick() {
  const QList<QListWidgetItem*> selected = LBNomesSeries->selectedItems();
  if (selected.isEmpty()) return inform(kNoSeries);
  // Only the first selected entry is removed; deleting a QListWidgetItem takes it out of its list.
  delete selected.front();
  // Leaves nothing selected for the next press.
  LBNomesSeries->clearSelection();
}

void TDlgMultiSerieLP::BRemoveTodasClick() {
  const platform::Answer answer =
      platform::dialogs().ask(platform::MessageKind::Confirmation, "", "Remover todas as séries da lista?",
                              {platform::Answer::Ok, platform::Answer::Cancel}, platform::Answer::Ok);
  // Ok is the default answer; any other answer leaves the list as it was.
  if (answer == platform::Answer::Ok) LBNomesSeries->clear();
}

void TDlgMultiSerieLP::BPegaIndexadorClick() {
  const QString path = LBLPs->selectedFilePath();
  // The indexer comes from the same file list as the series and fails with the same message when
  // no file is selected.
  if (path.isEmpty()) return fail(kNoSeries);
  EdIndexador->setText(path);
}

void TDlgMultiSerieLP::CBIndexadaClick(bool checked) {
  BPegaIndexador->setEnabled(checked);
  EdIndexador->setEnabled(checked);
}

void TDlgMultiSerieLP::BOpenMultichartClick() {
  const auto name =
      platform::dialogs().openFileName({.caption = "",
                                        .directory = lastMultichartFile_.empty() ? store::DiretorioLP : "",
                                        .fileName = lastMultichartFile_,
                                        .filter = kMultichartFilter,
                                        .defaultExtension = kMultichartExtension});
  if (!name) return;
  // Remembered before loading, so a file that fails to load is still offered next time.
  lastMultichartFile_ = *name;
  // If loading raises, showList never runs and the controls stay untouched; the raise reaches the
  // wrapper connected in the constructor.
  showList(loadMultichartList(*name, build_, store::DiretorioLP));
}

void TDlgMultiSerieLP::BSaveMultichartClick() {
  const auto name =
      platform::dialogs().saveFileName({.caption = "",
                                        .directory = lastMultichartFile_.empty() ? store::DiretorioLP : "",
                                        .fileName = lastMultichartFile_,
                                        .filter = kMultichartFilter,
                                        .defaultExtension = kMultichartExtension});
  if (!name) return;
  lastMultichartFile_ = *name;
  // The list is encoded before anything is written, so a path that is too long or holds a
  // character Windows-1252 lacks raises with the file untouched.
  saveMultichartList(*name, listFromControls(), build_, store::DiretorioLP);
}

MultichartList TDlgMultiSerieLP::listFromControls() const {
  MultichartList list;
  // i stays below the count, so entry never raises here.
  for (int i = 0; i < SeriesCount(); ++i) list.series.push_back(entry(i));
  list.indexer = EdIndexador->text().toStdString();
  list.periods = SpinNumPeriodos->value();
  list.weekly = CBSemanal->isChecked();
  list.indexed = CBIndexada->isChecked();
  list.removeHolidays = CBPack->isChecked();
  // False whenever the box was removed, so the lpcharts build never divides.
  list.divideByIndexer = CBUmDivididoPeloOutro && CBUmDivididoPeloOutro->isChecked();
  return list;
}

void TDlgMultiSerieLP::showList(const MultichartList& list) {
  LBNomesSeries->clear();
  for (const std::string& path : list.series) addEntry(LBNomesSeries, platform::qtText(path));
  // The browser follows the indexer's folder, when the list names one that exists.
  if (const auto folder = std::filesystem::path(list.indexer).parent_path(); !folder.empty())
    DirLPs->setDirectory(platform::qtText(folder.string()));
  EdIndexador->setText(platform::qtText(list.indexer));
  SpinNumPeriodos->setValue(list.periods);
  // When the state changes, toggled runs CBIndexadaClick and keeps the indexer controls' enabled
  // state in step.
  CBIndexada->setChecked(list.indexed);
  CBSemanal->setChecked(list.weekly);
  CBPack->setChecked(list.removeHolidays);
  if (CBUmDivididoPeloOutro) CBUmDivididoPeloOutro->setChecked(list.divideByIndexer);
}

void TDlgMultiSerieLP::setSeries(const std::vector<std::string>& paths) {
  MultichartList list = listFromControls();
  list.series = paths;
  // The box may start checked with no indexer named: the series then go alone.
  if (list.indexer.empty()) list.indexed = false;
  showList(list);
}

void TDlgMultiSerieLP::done(int result) {
  // Only an accepted close is checked; a rejected one closes at once.
  if (result == QDialog::Accepted && !closingChecksPass()) return;
  QDialog::done(result);
}

bool TDlgMultiSerieLP::closingChecksPass() {
  const auto problem = closingProblem(listFromControls(), build_);
  if (!problem) return true;
  if (problem->beep) platform::dialogs().beep();
  // An empty list neither beeps nor moves focus, while a missing series file beeps and puts focus
  // on the list.
  if (problem->beep && problem->field == ChoiceField::SeriesList) LBNomesSeries->setFocus();
  if (problem->field == ChoiceField::Indexer) EdIndexador->setFocus();
  // The message is shown as information, and the dialog stays open.
  inform(problem->message);
  return false;
}

}  // namespace multiserie
