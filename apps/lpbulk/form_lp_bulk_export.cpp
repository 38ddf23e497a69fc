#include "apps/lpbulk/form_lp_bulk_export.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

#include "apps/lpbulk/bulk_export.h"
#include "apps/lpbulk/date_day_number.h"
#include "apps/lpbulk/export_report.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/widgets/check_list_box.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/directory_edit.h"
#include "platform/widgets/form_settings.h"
#include "platform/widgets/save_file_dialog.h"
#include "store/process_values.h"
#include "store/settings.h"

namespace lpbulk {
namespace {

constexpr const char* kCaption = "lpbulk";
constexpr const char* kSettingsKey = "Software\\Quorvel\\lpbulk\\CurrentVersion";

template <typename T>
T* named(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QLabel* labelFor(QWidget* control, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(control);
  return label;
}

QLabel* titleStrip(QWidget* parent) {
  auto* strip =
      named(new QLabel(QString::fromUtf8("lpbulk " LP_VERSION " · Exportação de LPs em lote"), parent), "LRodape");
  strip->setAlignment(Qt::AlignCenter);
  strip->setAutoFillBackground(true);
  QPalette palette = strip->palette();
  palette.setColor(QPalette::Window, QColor(128, 128, 128));
  palette.setColor(QPalette::WindowText, Qt::white);
  strip->setPalette(palette);
  QFont bold = strip->font();
  bold.setBold(true);
  strip->setFont(bold);
  strip->setContentsMargins(4, 3, 4, 3);
  return strip;
}

QDate today() {
  const auto now = platform::now();
  return QDate(now.year, now.month, now.day);
}

// The window's dates always have a day number: the editors accept no other.
std::uint16_t dayOf(const platform::DateEdit* edit) { return dayNumberOf(edit->date()).value_or(1); }

}  // namespace

TFormLPBulkExport::TFormLPBulkExport(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      EdDirLPs(named(new platform::DirectoryEdit(this), "EdDirLPs")),
      EdDataIni(named(new platform::DateEdit(this), "EdDataIni")),
      EdDataFin(named(new platform::DateEdit(this), "EdDataFin")),
      MemoAtivos(named(new QPlainTextEdit(this), "MemoAtivos")),
      CLBTipos(named(new platform::CheckListBox(this), "CLBTipos")),
      BExporta(named(new QPushButton(QStringLiteral("&Exporta"), this), "BExporta")),
      DlgSaveTXT(named(new platform::SaveFileDialog(this, "Arquivo de texto|*.txt", "TXT"), "DlgSaveTXT")),
      LResultado(named(new QLabel(this), "LResultado")),
      PBExportacao(named(new QProgressBar(this), "PBExportacao")),
      settings_(new platform::FormSettings(
          this, QString::fromLatin1(kSettingsKey),
          {"EdDataIni.Date", "EdDirLPs.Text", "MemoAtivos.Lines.Strings", "DlgSaveTXT.FileName"})) {
  setObjectName("TFormLPBulkExport");
  setWindowTitle(QString::fromLatin1(kCaption));

  // Until the user's own text comes back from the kept settings, the program's
  // LP directory (set by a previous export, or pointed at the sample data) beats
  // the maker's default folder.
  EdDirLPs->setText(QString::fromStdString(store::DiretorioLP.empty() ? platform::mapMakerFolder("c:\\quorvel\\LPs\\")
                                                                      : store::DiretorioLP));
  for (platform::DateEdit* edit : {EdDataIni, EdDataFin})
    edit->setDateRange(dateOfDayNumber(1), dateOfDayNumber(std::numeric_limits<std::uint16_t>::max()));
  MemoAtivos->setLineWrapMode(QPlainTextEdit::NoWrap);
  CLBTipos->setItems({"MAX", "MIN", "FECH", "NNEG", "VOL/CTABER"});
  QFont bold = BExporta->font();
  bold.setBold(true);
  BExporta->setFont(bold);
  LResultado->setWordWrap(true);
  PBExportacao->setTextVisible(false);
  PBExportacao->hide();

  auto* grid = new QGridLayout;
  grid->setContentsMargins(8, 6, 8, 4);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(3);
  grid->addWidget(labelFor(EdDirLPs, QString::fromUtf8("Diretório de LPs:"), this), 0, 0, 1, 2);
  grid->addWidget(EdDirLPs, 1, 0, 1, 2);
  grid->addWidget(labelFor(EdDataIni, QStringLiteral("inicio:"), this), 2, 0);
  grid->addWidget(labelFor(EdDataFin, QStringLiteral("fim:"), this), 2, 1);
  grid->addWidget(EdDataIni, 3, 0);
  grid->addWidget(EdDataFin, 3, 1);
  grid->addWidget(labelFor(MemoAtivos, QString::fromUtf8("Lista de ativos (códigos):"), this), 4, 0);
  grid->addWidget(labelFor(CLBTipos, QString::fromUtf8("Tipos incluídos:"), this), 4, 1);
  grid->addWidget(MemoAtivos, 5, 0, 2, 1);
  grid->addWidget(CLBTipos, 5, 1);
  grid->addWidget(BExporta, 6, 1, Qt::AlignBottom);
  grid->addWidget(LResultado, 7, 0, 1, 2);
  grid->addWidget(PBExportacao, 7, 0, 1, 2);
  grid->setRowStretch(5, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addLayout(grid, 1);
  page->addWidget(titleStrip(this));
  setFixedSize(298, 294);

  connect(BExporta, &QPushButton::clicked, this, &TFormLPBulkExport::BExportaClick);
  FormCreate();
  settings_->restore();
}

void TFormLPBulkExport::FormCreate() {
  EdDataFin->setDate(today());
  EdDataIni->setDate(today());
  for (int item = 0; item < 3; ++item) CLBTipos->setChecked(item, true);
}

void TFormLPBulkExport::closeEvent(QCloseEvent* event) {
  if (!settings_->save())
    platform::dialogs().showMessage(
        platform::MessageKind::Warning, kCaption,
        std::string("As escolhas da janela não puderam ser guardadas em ") + kSettingsKey + ".");
  event->accept();
}

void TFormLPBulkExport::BExportaClick() {
  // The setting is best effort: the export itself uses the directory in memory.
  store::setLpDirectory(EdDirLPs->text().toStdString());
  if (!DlgSaveTXT->execute()) return;

  BulkExportRequest request;
  request.lpDirectory = store::DiretorioLP;
  request.firstDay = dayOf(EdDataIni);
  request.lastDay = dayOf(EdDataFin);
  for (const QString& line : MemoAtivos->toPlainText().split('\n')) request.assetLines.push_back(line.toStdString());
  for (int i = 0; i < static_cast<int>(kAllValueItems.size()); ++i)
    if (CLBTipos->isChecked(i)) request.items.push_back(kAllValueItems[static_cast<std::size_t>(i)]);

  LResultado->hide();
  PBExportacao->setValue(0);
  PBExportacao->show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  BulkExportSummary summary;
  std::string error;
  const bool done = exportBulkTable(request, DlgSaveTXT->fileName().toStdString(), summary, error,
                                    [this](std::int64_t rows, std::int64_t total) { showProgress(rows, total); });
  QApplication::restoreOverrideCursor();
  PBExportacao->hide();
  LResultado->setText(done ? QString::fromStdString(reportLine(summary))
                           : QString::fromUtf8("A exportação falhou; o arquivo não foi alterado."));
  LResultado->setToolTip(LResultado->text());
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
