#include <gtest/gtest.h>
#include <QApplication>

#include "platform/dialogs.h"
#include "tests/support/test_environment.h"

// Pins the test environment before the QApplication is created, then runs every registered
// GoogleTest test.
int main(int argc, char** argv) {
  lptest::pinEnvironment();
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
