// End-to-end run of the real program: a private X server (Xvfb), the program started on a
// copy of the sample dictionary with private settings folders, driven by xdotool as a user
// would; then the saved file and the settings hive are checked.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "files/dictionary_io.h"
#include "model/lookup.h"
#include "registry/registry.h"
#include "settings/settings.h"

#ifndef LEXARION_PROGRAM
#error "LEXARION_PROGRAM must name the program binary"
#endif
#ifndef LEXARION_SAMPLE
#error "LEXARION_SAMPLE must name the sample dictionary"
#endif

namespace lexarion {
namespace {

constexpr int kStartTimeoutMs = 30000;
constexpr int kStepTimeoutMs = 15000;

// A private X server on a display number it picks itself; stopped when destroyed.
class PrivateDisplay {
 public:
  ~PrivateDisplay() {
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
      }
    }
  }

  // Empty on success, else what went wrong.
  QString Start(const QString& xvfb) {
    server_.setProgram(xvfb);
    server_.setArguments({"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start();
    if (!server_.waitForStarted(kStepTimeoutMs)) return "Xvfb did not start: " + server_.errorString();
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    // The number comes in one write once the server accepts connections.
    while (out.trimmed().isEmpty() && clock.elapsed() < kStartTimeoutMs) {
      if (server_.state() == QProcess::NotRunning) {
        return "Xvfb ended: " + QString::fromLocal8Bit(server_.readAllStandardError());
      }
      server_.waitForReadyRead(200);
      out += server_.readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (!ok) return "Xvfb gave no display number";
    display_ = ":" + QString::number(number);
    return {};
  }

  const QString& Name() const { return display_; }

 private:
  QProcess server_;
  QString display_;
};

class ProgramEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(work_.isValid());
    xvfb_ = QStandardPaths::findExecutable("Xvfb");
    xdotool_ = QStandardPaths::findExecutable("xdotool");
    ASSERT_FALSE(xvfb_.isEmpty()) << "Xvfb is missing (Debian package xvfb)";
    ASSERT_FALSE(xdotool_.isEmpty()) << "xdotool is missing (Debian package xdotool)";
    const QString error = display_.Start(xvfb_);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    dictionary_ = work_.filePath("words.dic");
    ASSERT_TRUE(QFile::copy(LEXARION_SAMPLE, dictionary_));
    QFile::setPermissions(dictionary_, QFile::ReadOwner | QFile::WriteOwner);
    for (const char* folder : {"home", "etc", "run"}) ASSERT_TRUE(QDir(work_.path()).mkpath(folder));
    QFile::setPermissions(work_.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("DISPLAY", display_.Name());
    env_.insert("QT_QPA_PLATFORM", "xcb");
    env_.insert("XDG_CONFIG_HOME", work_.filePath("home"));
    env_.insert("XDG_STATE_HOME", work_.filePath("state"));
    env_.insert("XDG_CONFIG_DIRS", work_.filePath("etc"));
    env_.insert("XDG_RUNTIME_DIR", work_.filePath("run"));
    env_.remove("WAYLAND_DISPLAY");
    env_.remove("SESSION_MANAGER");
  }

  void TearDown() override {
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished(5000);
    }
  }

  // Runs xdotool and returns its standard output.
  QString Xdo(const QStringList& arguments) {
    QProcess xdo;
    xdo.setProcessEnvironment(env_);
    xdo.start(xdotool_, arguments);
    if (!xdo.waitForFinished(kStepTimeoutMs)) {
      xdo.kill();
      xdo.waitForFinished();
      ADD_FAILURE() << "xdotool hung: " << arguments.join(' ').toStdString();
      return {};
    }
    return QString::fromLocal8Bit(xdo.readAllStandardOutput()).trimmed();
  }

  QStringList VisibleWindows(const QString& name) {
    const QString out = Xdo({"search", "--onlyvisible", "--name", name});
    return out.isEmpty() ? QStringList() : out.split('\n');
  }

  // Waits until exactly `count` visible windows carry `name` in their title.
  bool WaitForWindows(const QString& name, int count) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartTimeoutMs) {
      if (program_.state() == QProcess::NotRunning) return false;
      if (VisibleWindows(name).size() == count) return true;
      QThread::msleep(100);
    }
    return false;
  }

  void Pause() { QThread::msleep(400); }

  // Keeps a picture of the screen for a failure, when LEXARION_E2E_SHOTS names a folder.
  void Screenshot(const QString& name) {
    const QString folder = qEnvironmentVariable("LEXARION_E2E_SHOTS");
    const QString import = QStandardPaths::findExecutable("import");
    if (folder.isEmpty() || import.isEmpty()) return;
    QProcess::execute(import, {"-display", display_.Name(), "-window", "root", folder + "/" + name + ".png"});
  }

  QTemporaryDir work_;
  QString xvfb_;
  QString xdotool_;
  PrivateDisplay display_;
  QString dictionary_;
  QProcessEnvironment env_;
  QProcess program_;
};

TEST_F(ProgramEndToEnd, AddWordSaveAndClose) {
  {
    const LoadResult loaded = LoadDictionary(QFile::encodeName(dictionary_).toStdString());
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    const Dictionary& before = loaded.dictionary;
    ASSERT_LT(FindWord(before.Entries(), before.Index(), "quokka"), 0) << "the sample must not hold the word";
  }

  program_.setProcessEnvironment(env_);
  program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Only the first argument is loaded; the second is ignored.
  program_.start(LEXARION_PROGRAM, {dictionary_, work_.filePath("ignored.dic")});
  ASSERT_TRUE(program_.waitForStarted(kStepTimeoutMs));
  ASSERT_TRUE(WaitForWindows("Lexarion", 1))
      << "the main window did not appear on display " << display_.Name().toStdString();
  const QString mainWindow = VisibleWindows("Lexarion").front();
  Xdo({"windowfocus", "--sync", mainWindow});
  Pause();

  // A new word and Enter: the designed options ask "Modify dictionary?" first; OK is the default.
  Xdo({"type", "--delay", "60", "quokka"});
  Pause();
  Xdo({"key", "Return"});
  ASSERT_TRUE(WaitForWindows("Lexarion", 2)) << "no question before adding the word";
  Pause();
  Xdo({"key", "Return"});
  ASSERT_TRUE(WaitForWindows("Lexarion", 1));
  Pause();

  // Without a window manager the closed box leaves the keyboard focus nowhere; give it back.
  // The main window then puts it into the description editor, where adding a word left it.
  Xdo({"windowfocus", "--sync", mainWindow});
  Pause();
  Xdo({"type", "--delay", "60", "a small wallaby"});
  Pause();
  Xdo({"key", "ctrl+s"});
  Pause();

  // Close through "Dictionary" > "E&xit": the menu bar's first menu, then its access key.
  Xdo({"mousemove", "--window", mainWindow, "20", "10", "click", "1"});
  Pause();
  Xdo({"key", "x"});
  const bool ended = program_.waitForFinished(kStartTimeoutMs);
  if (!ended) Screenshot("did-not-end");
  ASSERT_TRUE(ended) << "the program did not end";
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program_.exitCode(), 0);

  const LoadResult loaded = LoadDictionary(QFile::encodeName(dictionary_).toStdString());
  ASSERT_EQ(loaded.status, LoadStatus::Loaded);
  const Dictionary& after = loaded.dictionary;
  const int position = FindWord(after.Entries(), after.Index(), "quokka");
  ASSERT_GE(position, 0) << "the new word was not saved";
  EXPECT_EQ(after.Entries()[position].Word, "quokka");
  EXPECT_EQ(after.Entries()[position].Description, "a small wallaby");
  EXPECT_FALSE(QFile::exists(work_.filePath("ignored.dic")));

  // The settings hive holds the nine values of the designed options.
  setenv("XDG_CONFIG_HOME", QFile::encodeName(work_.filePath("home")).constData(), 1);
  setenv("XDG_STATE_HOME", QFile::encodeName(work_.filePath("state")).constData(), 1);
  setenv("XDG_CONFIG_DIRS", QFile::encodeName(work_.filePath("etc")).constData(), 1);
  auto backend = MakeDefaultRegistryBackend();
  Registry registry(*backend);
  ASSERT_TRUE(registry.OpenKey(kSettingsKey, false)) << "no settings were stored";
  EXPECT_TRUE(registry.ReadBool("SaveSettings"));
  EXPECT_EQ(static_cast<std::uint32_t>(registry.ReadInteger("Version")), kSettingsVersion);
  unsigned char placement[16];
  EXPECT_EQ(registry.ReadBinaryData("MainWindow", placement, sizeof placement), 16u);
  EXPECT_EQ(registry.ReadBinaryData("DeleteWindow", placement, sizeof placement), 16u);
  EXPECT_EQ(registry.ReadString("OpenDialogFile"), "");
  EXPECT_GT(registry.ReadInteger("Splitter"), 0);
  EXPECT_EQ(registry.ReadInteger("RefreshingInterval"), 100);
  EXPECT_EQ(registry.ReadInteger("Settings"), 18);
  EXPECT_EQ(registry.ReadInteger("Confirmations"), 98);
}

} // namespace
} // namespace lexarion

namespace lexarion {
namespace {

// --help and --version answer on the terminal without a display or a window.
TEST(ProgramCommandLine, HelpAndVersionNeedNoDisplay) {
  struct Row {
    const char* argument;
    QString output;
  };
  const Row rows[] = {
      {"--version", QStringLiteral("lexarion ") + QString::fromUtf8(LEXARION_VERSION_TEXT) + "\n"},
      {"--help", QStringLiteral("usage: lexarion [FILE]\n")},
  };
  for (const Row& row : rows) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    program.setProcessEnvironment(env);
    program.start(LEXARION_PROGRAM, {row.argument});
    ASSERT_TRUE(program.waitForFinished(kStepTimeoutMs)) << row.argument;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << row.argument;
    EXPECT_EQ(program.exitCode(), 0) << row.argument;
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardOutput()).startsWith(row.output)) << row.argument;
  }
}

} // namespace
} // namespace lexarion
