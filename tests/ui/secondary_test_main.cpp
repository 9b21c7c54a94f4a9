// Starts Qt on the offscreen platform before the window tests run, and makes every complaint
// of QAbstractItemModelTester a test failure.
#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "model_test_failures.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Journals of untitled dictionaries go to a state folder of this run's own, not the user's.
  char state[] = "/tmp/lexarion-ui-state-XXXXXX";
  if (mkdtemp(state) != nullptr) setenv("XDG_STATE_HOME", state, 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  lexarion::testing::InstallModelTesterFailures();
  return RUN_ALL_TESTS();
}
