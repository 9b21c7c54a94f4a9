// Runs the window tests on the offscreen platform; a complaint of QAbstractItemModelTester
// fails the test it arises in.

#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "model_test_failures.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Journals of untitled dictionaries go to a state folder of this run's own, not the user's.
  char state[] = "/tmp/lexarion-ui-state-XXXXXX";
  if (mkdtemp(state) != nullptr) setenv("XDG_STATE_HOME", state, 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  lexarion::testing::InstallModelTesterFailures();
  return RUN_ALL_TESTS();
}
