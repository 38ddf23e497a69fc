#include "apps/lpsheet/form_lps2xls.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "apps/lpsheet/auto_file_name.h"
#include "apps/lpsheet/command_line.h"
#include "apps/lpsheet/export_field.h"
#include "apps/lpsheet/export_file.h"
#include "apps/lpsheet/export_metastock.h"
#include "apps/lpsheet/export_xls.h"
#include "apps/multiserie/dlg_multi_serie_lp.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "platform/widgets/file_name_edit.h"
#include "platform/widgets/form_settings.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/save_file_dialog.h"
#include "store/calendar.h"
#include "store/process_values.h"
#include "xls/xls_file.h"

namespace lpsheet {
namespace {

constexpr const char* kCaption = "Exportação de registros de .LPs";
constexpr const char* kSettingsKey = "Software\\Quorvel\\lpsheet\\CurrentVersion";
constexpr const char* kSeriesFilter = "Série de Longo Prazo (*.LP)|*.LP";
constexpr int kFormatPage = 0, kSeriesPage = 1, kFieldsPage = 2, kFinishPage = 3;
constexpr int kMetastock = 1;

template <typename T>
T* named(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* labelFor(QWidget* control, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(control);
  return label;
}

QWidget* page(const char* name, const QString& number, QWidget* parent) {
  auto* p = named(new QWidget(parent), name);
  auto* corner = new QLabel(number, p);
  corner->setObjectName(QString::fromLatin1(name) + "Numero");
  corner->setAlignment(Qt::AlignRight | Qt::AlignTop);
  return p;
}

// The page's number in its top right corner, above `content`.
void lay(QWidget* p, QLayout* content) {
  auto* column = new QVBoxLayout(p);
  column->setContentsMargins(10, 6, 10, 8);
  column->addWidget(p->findChild<QLabel*>(p->objectName() + "Numero"));
  column->addLayout(content, 1);
}

void moveItem(QListWidget* from, QListWidget* to, int row) { to->addItem(from->takeItem(row)); }

QString shortDate(std::uint16_t day, const QString& format) {
  std::uint16_t d, m, y;
  store::DecodificaData(day, d, m, y);
  return QDate(y, m, d).toString(format);
}

}  // namespace

TFormLPs2XLS::TFormLPs2XLS(bool automatic, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      Notebook(named(new QStackedWidget(this), "Notebook")),
      RGFormato(named(new platform::RadioGroup(QStringLiteral("Formato"), this), "RGFormato")),
      LBSeries(named(new QListWidget(this), "LBSeries")),
      LNSeries(named(new QLabel(this), "LNSeries")),
      BAddSeries(named(new QPushButton(QStringLiteral("Adiciona"), this), "BAddSeries")),
      BDeleteSerie(named(new QPushButton(QStringLiteral("Excluir"), this), "BDeleteSerie")),
      EdNPeriodos(named(new QSpinBox(this), "EdNPeriodos")),
      CBTiraFeriados(named(new QCheckBox(QStringLiteral("Tira Feriados"), this), "CBTiraFeriados")),
      CBIndexadas(named(new QCheckBox(QStringLiteral("Indexadas"), this), "CBIndexadas")),
      EdIndexador(named(new platform::FileNameEdit(kSeriesFilter, "LP", this), "EdIndexador")),
      RGPeriodicidade(named(new platform::RadioGroup(QStringLiteral("Periodicidade"), this), "RGPeriodicidade")),
      BSelecSeries(named(new QPushButton(QStringLiteral("Selecione"), this), "BSelecSeries")),
      LBFieldsFora(named(new QListWidget(this), "LBFieldsFora")),
      LBFieldsDentro(named(new QListWidget(this), "LBFieldsDentro")),
      BAddField(named(new QPushButton(QStringLiteral(">"), this), "BAddField")),
      BAddAllFields(named(new QPushButton(QStringLiteral(">>"), this), "BAddAllFields")),
      BDelAllFields(named(new QPushButton(QStringLiteral("<<"), this), "BDelAllFields")),
      BDelField(named(new QPushButton(QStringLiteral("<"), this), "BDelField")),
      Gauge1(named(new QProgressBar(this), "Gauge1")),
      LStatusGravacao(named(new QLabel(QStringLiteral("00/00/00"), this), "LStatusGravacao")),
      BSalvaArquivo(named(new QPushButton(QStringLiteral("Salva &Arquivo"), this), "BSalvaArquivo")),
      BPrevious(named(new QPushButton(QStringLiteral("&Retroceder"), this), "BPrevious")),
      BNext(named(new QPushButton(QStringLiteral("&Avançar"), this), "BNext")),
      BFecha(named(new QPushButton(QStringLiteral("&Fecha"), this), "BFecha")),
      SaveXLS(named(new platform::SaveFileDialog(this, "Arquivo de Excel (BIFF2)|*.XLS", "XLS"), "SaveXLS")),
      SaveTXTMetastock(
          named(new platform::SaveFileDialog(this, "Arquivo Metastock ASCII (TXT)|*.TXT", "TXT"), "SaveTXTMetastock")),
      DlgMultiSerieLP(
          named(new multiserie::TDlgMultiSerieLP(multiserie::ProgramBuild::Lpsheet, this), "DlgMultiSerieLP")),
      automatic_(automatic),
      settings_(new platform::FormSettings(
          this, QString::fromLatin1(kSettingsKey),
          {"LBFieldsDentro.Items.Strings", "LBFieldsFora.Items.Strings", "LBSeries.Items.Strings",
           "RGFormato.ItemIndex", "CBIndexadas.Checked", "CBTiraFeriados.Checked", "EdNPeriodos.Value",
           "RGPeriodicidade.ItemIndex", "EdIndexador.Text", "SaveTXTMetastock.FileName", "SaveXLS.FileName"})) {
  setObjectName("TFormLPs2XLS");
  setWindowTitle(q(kCaption));

  Notebook->addWidget(buildFormatPage());
  Notebook->addWidget(buildSeriesPage());
  Notebook->addWidget(buildFieldsPage());
  Notebook->addWidget(buildFinishPage());

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BPrevious);
  buttons->addWidget(BNext);
  buttons->addSpacing(12);
  buttons->addWidget(BFecha);
  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(6, 6, 6, 6);
  window->addWidget(Notebook, 1);
  window->addLayout(buttons);
  setFixedSize(460, 330);

  connect(BNext, &QPushButton::clicked, this, &TFormLPs2XLS::BNextClick);
  connect(BPrevious, &QPushButton::clicked, this, &TFormLPs2XLS::BPreviousClick);
  connect(BFecha, &QPushButton::clicked, this, &QWidget::close);
  connect(BAddSeries, &QPushButton::clicked, this, &TFormLPs2XLS::BAddSeriesClick);
  connect(BDeleteSerie, &QPushButton::clicked, this, &TFormLPs2XLS::BDeleteSerieClick);
  connect(CBIndexadas, &QCheckBox::toggled, this, &TFormLPs2XLS::CBIndexadasClick);
  connect(BSelecSeries, &QPushButton::clicked, this, &TFormLPs2XLS::BSelecSeriesClick);
  connect(BSalvaArquivo, &QPushButton::clicked, this, &TFormLPs2XLS::BSalvaArquivoClick);
  connect(BAddField, &QPushButton::clicked, this, [this] {
    if (LBFieldsFora->currentRow() >= 0) moveItem(LBFieldsFora, LBFieldsDentro, LBFieldsFora->currentRow());
  });
  connect(BDelField, &QPushButton::clicked, this, [this] {
    if (LBFieldsDentro->currentRow() >= 0) moveItem(LBFieldsDentro, LBFieldsFora, LBFieldsDentro->currentRow());
  });
  connect(BAddAllFields, &QPushButton::clicked, this, [this] {
    while (LBFieldsFora->count() > 0) moveItem(LBFieldsFora, LBFieldsDentro, 0);
  });
  connect(BDelAllFields, &QPushButton::clicked, this, [this] {
    while (LBFieldsDentro->count() > 0) moveItem(LBFieldsDentro, LBFieldsFora, 0);
  });

  settings_->restore();
  FormCreate();
}

QWidget* TFormLPs2XLS::buildFormatPage() {
  QWidget* p = page("SelTipoArquivo", QStringLiteral("1/4"), this);
  RGFormato->setItems({QStringLiteral("Excel XLS (Biff2)"), QStringLiteral("Metastock (txt)")});
  RGFormato->setItemIndex(0);
  auto* content = new QVBoxLayout;
  content->addWidget(new QLabel(QStringLiteral("Selecione o tipo de arquivo exportado"), p));
  content->addWidget(RGFormato);
  content->addStretch(1);
  lay(p, content);
  return p;
}

QWidget* TFormLPs2XLS::buildSeriesPage() {
  QWidget* p = page("SelSeries", QStringLiteral("2/4"), this);
  LBSeries->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LBSeries->installEventFilter(this);
  EdNPeriodos->setRange(1, 10000);
  EdNPeriodos->setValue(1);
  EdIndexador->setEnabled(false);
  RGPeriodicidade->setItems({QString::fromUtf8("diário"), QStringLiteral("semanal")});
  RGPeriodicidade->setItemIndex(0);
  BSelecSeries->hide();

  auto* count = new QHBoxLayout;
  count->addWidget(labelFor(LBSeries, QString::fromUtf8("Séries:"), p));
  count->addWidget(LNSeries);
  count->addStretch(1);
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(BAddSeries);
  listButtons->addWidget(BDeleteSerie);
  listButtons->addWidget(BSelecSeries);
  listButtons->addStretch(1);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QString::fromUtf8("Selecione séries LP "), p));
  left->addLayout(count);
  left->addWidget(LBSeries, 1);
  left->addLayout(listButtons);

  auto* bars = new QHBoxLayout;
  bars->addWidget(labelFor(EdNPeriodos, QStringLiteral("Num de barras:"), p));
  bars->addWidget(EdNPeriodos, 1);
  auto* right = new QVBoxLayout;
  right->addLayout(bars);
  right->addWidget(CBTiraFeriados);
  right->addWidget(CBIndexadas);
  right->addWidget(labelFor(EdIndexador, QStringLiteral("Indexador:"), p));
  right->addWidget(EdIndexador);
  right->addWidget(RGPeriodicidade);
  right->addStretch(1);

  auto* content = new QHBoxLayout;
  content->addLayout(left, 3);
  content->addLayout(right, 2);
  lay(p, content);
  return p;
}

QWidget* TFormLPs2XLS::buildFieldsPage() {
  QWidget* p = page("SelFields", QStringLiteral("3/4"), this);
  for (const ExportField& field : kExportFields) LBFieldsFora->addItem(q(field.name));
  moveItem(LBFieldsFora, LBFieldsDentro, 0);  // "Fechamento" starts selected

  auto* moves = new QVBoxLayout;
  moves->addStretch(1);
  for (QPushButton* b : {BAddField, BAddAllFields, BDelAllFields, BDelField}) {
    b->setFixedWidth(36);
    moves->addWidget(b);
  }
  moves->addStretch(1);
  auto* grid = new QGridLayout;
  grid->addWidget(labelFor(LBFieldsFora, QString::fromUtf8("disponíveis:"), p), 0, 0);
  grid->addWidget(labelFor(LBFieldsDentro, QStringLiteral("selecionados:"), p), 0, 2);
  grid->addWidget(LBFieldsFora, 1, 0);
  grid->addLayout(moves, 1, 1);
  grid->addWidget(LBFieldsDentro, 1, 2);
  auto* content = new QVBoxLayout;
  content->addWidget(new QLabel(QStringLiteral("Selecione os campos gravados (p/ XLS)"), p));
  content->addLayout(grid, 1);
  lay(p, content);
  return p;
}

QWidget* TFormLPs2XLS::buildFinishPage() {
  QWidget* p = page("Finish", QStringLiteral("4/4"), this);
  Gauge1->setRange(0, 100);
  Gauge1->setValue(0);
  LStatusGravacao->setAlignment(Qt::AlignCenter);
  LStatusGravacao->setWordWrap(true);
  QFont bold = BSalvaArquivo->font();
  bold.setBold(true);
  BSalvaArquivo->setFont(bold);
  auto* content = new QVBoxLayout;
  content->addStretch(1);
  content->addWidget(Gauge1);
  content->addWidget(LStatusGravacao);
  content->addSpacing(12);
  content->addWidget(BSalvaArquivo, 0, Qt::AlignHCenter);
  content->addStretch(1);
  lay(p, content);
  return p;
}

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
  if (automatic_ && !AutoRun) {
    AutoRun = true;
    QTimer::singleShot(0, this, &TFormLPs2XLS::RunAutomatic);
  }
}

void TFormLPs2XLS::RunAutomatic() {
  Notebook->setCurrentIndex(kFinishPage);
  BNext->setEnabled(false);
  BPrevious->setEnabled(true);
  const bool written = BSalvaArquivoClick();
  close();
  QCoreApplication::exit(written ? 0 : kExitFailure);
}

void TFormLPs2XLS::closeEvent(QCloseEvent* event) {
  if (!Saved && !AutoRun &&
      platform::dialogs().ask(platform::MessageKind::Information, kCaption, "Deseja terminar sem salvar?",
                              {platform::Answer::Yes, platform::Answer::No},
                              platform::Answer::No) != platform::Answer::Yes) {
    event->ignore();
    return;
  }
  // An unattended run leaves the user's choices as they were.
  if (!AutoRun && !settings_->save())
    platform::dialogs().showMessage(
        platform::MessageKind::Warning, kCaption,
        std::string("As escolhas da janela não puderam ser guardadas em ") + kSettingsKey + ".");
  event->accept();
}

bool TFormLPs2XLS::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LBSeries && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    BDeleteSerieClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TFormLPs2XLS::CountSeries() { LNSeries->setText(QString::number(LBSeries->count())); }

std::vector<int> TFormLPs2XLS::BuildFieldCodes() const {
  std::vector<int> codes;
  for (int i = 0; i < LBFieldsDentro->count(); ++i)
    codes.push_back(FieldCode(LBFieldsDentro->item(i)->text().toStdString()));
  return codes;
}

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
  for (const std::string& file : platform::dialogs().openFileNames(request)) {
    const QString path = QString::fromStdString(file);
    bool listed = false;
    for (int i = 0; i < LBSeries->count() && !listed; ++i)
      listed = LBSeries->item(i)->text().compare(path, Qt::CaseInsensitive) == 0;
    if (!listed) LBSeries->addItem(path);
  }
  CountSeries();
}

void TFormLPs2XLS::BDeleteSerieClick() {
  const int focused = LBSeries->currentRow();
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
  if (DlgMultiSerieLP->exec() != QDialog::Accepted) return;
  LBSeries->clear();
  for (int i = 0; i < DlgMultiSerieLP->SeriesCount(); ++i)
    LBSeries->addItem(QString::fromStdString(DlgMultiSerieLP->GetSeriesDef(i).Arquivo));
  if (DlgMultiSerieLP->SeriesCount() > 0) {
    const store::ParametrosDaSerie first = DlgMultiSerieLP->GetSeriesDef(0);
    CBIndexadas->setChecked(first.UsaIndexador);
    EdIndexador->setText(first.UsaIndexador ? QString::fromStdString(first.ArquivoIndexador) : QString());
    EdNPeriodos->setValue(first.NumDias);
    RGPeriodicidade->setItemIndex(first.Periodicidade == store::kWeekly ? kWeekly : kDiario);
    CBTiraFeriados->setChecked(first.TiraFeriados);
  }
  CountSeries();
  Saved = false;
}

bool TFormLPs2XLS::BSalvaArquivoClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool written = false;
  try {
    written = RGFormato->itemIndex() == kMetastock ? ExportMetastock() : ExportXLS();
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    platform::dialogs().showMessage(platform::MessageKind::Error, kCaption, e.what());
    return false;
  }
  QApplication::restoreOverrideCursor();
  return written;
}

bool TFormLPs2XLS::chooseFile(platform::SaveFileDialog* dialog, const char* extension, std::string& file) {
  if (AutoRun) {
    file = AutoFileName(extension);
    return true;
  }
  QApplication::restoreOverrideCursor();
  const bool chosen = dialog->execute();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!chosen) {
    LStatusGravacao->setText(QString::fromUtf8("Gravação interrompida"));
    return false;
  }
  file = dialog->fileName().toStdString();
  return true;
}

void TFormLPs2XLS::showGauge(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == Gauge1->value()) return;
  Gauge1->setValue(percent);
  // Repaint only: a click meanwhile would start a second export inside this one.
  Gauge1->repaint();
  LStatusGravacao->repaint();
}

bool TFormLPs2XLS::ExportXLS() {
  const QString dateFormat = QString::fromStdString(platform::userSeparators().shortDate);
  ExportProgress progress;
  progress.showDay = [&](std::uint16_t day) { LStatusGravacao->setText(shortDate(day, dateFormat)); };
  progress.showGauge = [this](int percent) { showGauge(percent); };
  xls::TXlsFile book;
  const int rows = lpsheet::ExportXLS(requestFromControls(), book, progress);
  std::string file;
  if (!chooseFile(SaveXLS, "xls", file)) return false;
  book.SaveToFile(file);
  Saved = true;
  LStatusGravacao->setText(QString::number(rows) + QStringLiteral(" linhas gravadas"));
  return true;
}

bool TFormLPs2XLS::ExportMetastock() {
  ExportProgress progress;
  progress.showGauge = [this](int percent) { showGauge(percent); };
  const std::string text = lpsheet::ExportMetastock(requestFromControls(), platform::userSeparators().date, progress);
  std::string file;
  if (!chooseFile(SaveTXTMetastock, "txt", file)) return false;
  WriteExportFile(file, text);
  Saved = true;
  LStatusGravacao->setText(QStringLiteral("Arquivo gravado"));
  Gauge1->setValue(100);
  return true;
}

}  // namespace lpsheet
