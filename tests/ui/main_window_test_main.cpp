// Runs the window tests on the offscreen platform; a complaint of QAbstractItemModelTester
// fails the test it arises in.

#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "model_test_failures.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  lexarion::testing::InstallModelTesterFailures();
  return RUN_ALL_TESTS();
}
