#pragma once
// QAbstractItemModelTester reports in Warning mode through Qt's log ("qt.modeltest"); these
// reports fail the running test instead of passing by unseen.

#include <QtGlobal>

#include <cstring>

#include <gtest/gtest.h>

namespace lexarion::testing {

inline QtMessageHandler& PreviousMessageHandler() {
  static QtMessageHandler previous = nullptr;
  return previous;
}

inline void FailOnModelTesterWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtDebugMsg && type != QtInfoMsg && context.category != nullptr &&
      std::strcmp(context.category, "qt.modeltest") == 0) {
    ADD_FAILURE() << "model tester: " << message.toStdString();
  }
  if (PreviousMessageHandler() != nullptr) PreviousMessageHandler()(type, context, message);
}

inline void InstallModelTesterFailures() { PreviousMessageHandler() = qInstallMessageHandler(FailOnModelTesterWarnings); }

} // namespace lexarion::testing
