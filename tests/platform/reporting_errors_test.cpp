#include "platform/widgets/reporting_errors.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <QSpinBox>

#include <stdexcept>

namespace platform {
namespace {

struct Handlers {
  int lastValue = 0;
  void valueChanged(int value) {
    lastValue = value;
    if (value == 13) throw std::runtime_error("Valor inválido: 13");
  }
};

// Through real signals: the wrapper must take the signal's arguments, pass them on,
// and turn what the handler raises into the error box instead of crossing Qt.
TEST(ReportingErrors, ShowsWhatAHandlerRaisesAndPassesTheSignalsArguments) {
  ScriptedDialogs script;
  setDialogs(&script);
  QPushButton button;
  QObject::connect(&button, &QPushButton::clicked, &button,
                   reportingErrors("lpteste", [] { throw std::runtime_error("Arquivo não encontrado"); }));
  Handlers handlers;
  QSpinBox spin;
  spin.setRange(0, 20);
  QObject::connect(&spin, &QSpinBox::valueChanged, &spin, reportingErrors("", &handlers, &Handlers::valueChanged));

  button.click();
  spin.setValue(7);
  spin.setValue(13);
  setDialogs(nullptr);

  EXPECT_EQ(handlers.lastValue, 13);
  ASSERT_EQ(script.calls.size(), 2u);
  EXPECT_EQ(script.calls[0].kind, MessageKind::Error);
  EXPECT_EQ(script.calls[0].caption, "lpteste");
  EXPECT_EQ(script.calls[0].text, "Arquivo não encontrado");
  EXPECT_EQ(script.calls[1].caption, "");
  EXPECT_EQ(script.calls[1].text, "Valor inválido: 13");
}

}  // namespace
}  // namespace platform
