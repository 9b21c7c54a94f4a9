// Starts Qt on the offscreen platform before the window tests run, and makes every complaint
// of QAbstractItemModelTester a test failure.
#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

QtMessageHandler previousHandler = nullptr;

void FailOnModelComplaint(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (context.category != nullptr && std::strcmp(context.category, "qt.modeltest") == 0 &&
      type != QtDebugMsg && type != QtInfoMsg) {
    ADD_FAILURE() << "model tester: " << message.toStdString();
  }
  if (previousHandler) previousHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  previousHandler = qInstallMessageHandler(FailOnModelComplaint);
  return RUN_ALL_TESTS();
}
