// A soak test of the window: the real program under a private X server, driven through xdotool
// by a seeded random script of what users do, killed with SIGKILL at random moments and started
// again with its unsaved changes recovered. A model of the same actions says what the dictionary
// must hold; the window's dictionary is read back by saving it and reading the file with
// lexarion-tool, whose interface scripts may rely on.
//
//   lexarion_soak --seed N --minutes M [--program PATH] [--tool PATH] [--keep DIR] [--grace-ms MS]
//                 [--verbose]
//
// Exit status: 0 no difference, 1 a difference or a window that did not answer (the seed and the
// action index are printed), 2 wrong usage, 77 no Xvfb or xdotool (a skipped test).

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#ifndef LEXARION_PROGRAM
#error "LEXARION_PROGRAM must name the window program"
#endif
#ifndef LEXARION_TOOL
#error "LEXARION_TOOL must name lexarion-tool"
#endif

namespace {

constexpr int kWindowTimeoutMs = 30000;
constexpr int kPollMs = 40;
constexpr int kTypeDelayMs = 15;

// What a dictionary holds as far as the script can tell: entries by headword (the script only
// makes distinct lower-case ASCII headwords), the title and the encoding.
struct State {
  std::map<std::string, std::string> words;
  std::string title;
  bool unicode = false;
  friend bool operator==(const State&, const State&) = default;
};

std::string Describe(const State& s) {
  std::string text = (s.unicode ? "Unicode" : "Windows-1250") + std::string(", title \"") + s.title + "\", " +
                     std::to_string(s.words.size()) + " entries";
  return text;
}

// A text for the report: line breaks and other control characters shown escaped.
std::string Shown(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

// The first few ways two states differ, for the report.
std::string Difference(const State& want, const State& got) {
  std::string out;
  int shown = 0;
  auto line = [&](const std::string& text) {
    if (shown++ < 8) out += "    " + text + "\n";
  };
  if (want.title != got.title) line("title: model \"" + want.title + "\", window \"" + got.title + "\"");
  if (want.unicode != got.unicode) line(std::string("encoding: model ") + (want.unicode ? "Unicode" : "Windows-1250"));
  for (const auto& [word, text] : want.words) {
    const auto it = got.words.find(word);
    if (it == got.words.end()) {
      line("missing \"" + word + "\"");
    } else if (it->second != text) {
      line("\"" + word + "\": model \"" + Shown(text) + "\", window \"" + Shown(it->second) + "\"");
    }
  }
  for (const auto& [word, text] : got.words) {
    if (want.words.count(word) == 0) line("extra \"" + word + "\": \"" + Shown(text) + "\"");
  }
  if (shown > 8) out += "    (" + std::to_string(shown - 8) + " more)\n";
  return out;
}

// The description as the window stores what the editor holds: line breaks as CR, trailing
// spaces and line breaks dropped.
std::string Normalised(const std::string& typed) {
  std::string text = typed;
  const auto end = text.find_last_not_of("\r ");
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// The import's rule for a headword it already has, appending: an empty side adds no line.
std::string Appended(const std::string& earlier, const std::string& later) {
  if (earlier.empty()) return later;
  if (later.empty()) return earlier;
  return earlier + "\r" + later;
}

// A TSV line of an entry: a line break of the description is written \n.
QByteArray TsvLine(const std::string& word, const std::string& text) {
  std::string escaped = text;
  for (std::size_t at = escaped.find('\r'); at != std::string::npos; at = escaped.find('\r', at)) escaped.replace(at, 1, "\\n");
  return QByteArray::fromStdString(word + "\t" + escaped + "\n");
}

// One state the window's dictionary passed through, with the action that made it and, once
// known, when the window had certainly processed it (the journal follows within half a second).
struct Passed {
  State state;
  long action = 0;
  std::optional<qint64> processedAt;
};

// The undo history of the model: whole states (the dictionaries here are small).
class Model {
 public:
  void Start(State s) {
    steps_ = {std::move(s)};
    done_ = 0;
  }
  const State& Now() const { return steps_[done_]; }
  void Push(State s) {
    steps_.resize(done_ + 1);
    steps_.push_back(std::move(s));
    ++done_;
  }
  bool Undo() {
    if (done_ == 0) return false;
    --done_;
    return true;
  }
  bool Redo() {
    if (done_ + 1 >= steps_.size()) return false;
    ++done_;
    return true;
  }

 private:
  std::vector<State> steps_{State{}};
  std::size_t done_ = 0;
};

struct Options {
  quint64 seed = 0;
  double minutes = 1;
  QString program = QStringLiteral(LEXARION_PROGRAM);
  QString tool = QStringLiteral(LEXARION_TOOL);
  QString keep;
  bool verbose = false;
  int graceMs = 2000;
};

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Soak {
 public:
  explicit Soak(Options options) : options_(std::move(options)), random_(options_.seed) {}
  ~Soak() { Stop(); }

  int Run();

 private:
  // ---- Environment
  QString StartDisplay();
  void WriteSettings();
  void CreateDictionary();
  void Stop();

  // ---- X
  QString Xdo(const QStringList& arguments, bool check = true);
  void Key(const QString& keys);
  void Type(const std::string& text);
  QStringList Windows(const QString& pattern);
  QString WaitForWindow(const QString& pattern, const QString& what, const QString& other = {});
  void WaitGone(const QString& window, const QString& what);
  QStringList Boxes();
  QString WaitForBox(const QString& what);
  void Focus(const QString& window);
  void FocusMain() { Focus(main_); }
  void Screenshot(const QString& name);

  // ---- Program
  void StartProgram(bool expectQuestion);
  void Kill();
  std::optional<int> PendingChanges();
  void SaveAndWait(const QString& what);
  State ReadFile(const QString& file);
  struct Identity {
    quint64 inode = 0;
    qint64 mtimeNs = 0;
    qint64 size = 0;
    bool operator==(const Identity&) const = default;
  };
  Identity IdentityOf(const QString& file);

  // ---- Script
  void Step();
  void Add();
  void DescribeEntry();
  void Delete();
  void UndoRedo(bool undo);
  void Undo() { UndoRedo(true); }
  void Redo() { UndoRedo(false); }
  void Retitle();
  void Import();
  void Save();
  void SaveAs();
  void Enter(const std::string& headword);
  QString OpenDialog(const QString& keys, const QString& pattern, const QString& what);
  void Done(const State& s);
  void Sync();
  void KillAndRecover(const std::function<void()>& afterKill = {});

  void Pass(const State& s);
  void PassTyping(State& s, const std::string& word, const std::string& text);
  void Processed();
  void Verify(const State& got, const char* when);
  void Recovered(const State& base, const State& got, bool question);

  std::string NewHeadword();
  std::string RandomText(const char* lead);
  std::string PickHeadword(const std::string& avoid);
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Below(100) < percent; }
  [[noreturn]] void Fail(const std::string& what);
  void Log(const std::string& line);
  qint64 Now() const { return clock_.elapsed(); }

  Options options_;
  std::mt19937_64 random_;
  QElapsedTimer clock_;
  std::unique_ptr<QTemporaryDir> temp_;
  QString work_;
  QString dictionary_;
  QString xdotool_;
  QProcess server_;
  QString display_;
  QProcessEnvironment env_;
  std::unique_ptr<QProcess> program_;
  QString main_;

  Model model_;
  State lastSaved_;
  std::vector<Passed> trail_;  // since the last point the file was known to hold
  std::string openDescription_;  // the entry whose typing a next description would join
  long action_ = 0;
  qint64 killedAt_ = 0;
  bool saving_ = false;  // the kill comes during a save
  long counter_ = 0;
  long kills_ = 0;
  long recoveries_ = 0;
  long saves_ = 0;
  long lostToKill_ = 0;
  long settledKills_ = 0;
  std::map<std::string, long> counts_;
  std::string detail_;  // what the last action did, for the log
};

// ---- Environment

QString Soak::StartDisplay() {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) return QStringLiteral("Xvfb is missing (Debian package xvfb)");
  server_.setProgram(xvfb);
  server_.setArguments({"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
  server_.setProcessChannelMode(QProcess::SeparateChannels);
  server_.start();
  if (!server_.waitForStarted(kWindowTimeoutMs)) return "Xvfb did not start: " + server_.errorString();
  QElapsedTimer clock;
  clock.start();
  QByteArray number;
  // The server writes its number once it takes connections.
  while (number.trimmed().isEmpty() && clock.elapsed() < kWindowTimeoutMs) {
    if (server_.state() == QProcess::NotRunning) return "Xvfb ended: " + QString::fromLocal8Bit(server_.readAllStandardError());
    server_.waitForReadyRead(200);
    number += server_.readAllStandardOutput();
  }
  bool ok = false;
  const int n = number.trimmed().toInt(&ok);
  if (!ok) return QStringLiteral("Xvfb gave no display number");
  display_ = ":" + QString::number(n);
  return {};
}

// Private settings: an immediate refresh, so that each keystroke in the edit field shows its
// entry at once and nothing waits on a timer, and no confirmations (the script's questions are
// the recovery, the import and the file dialogs).
void Soak::WriteSettings() {
  QDir(work_).mkpath(QStringLiteral("home/Orvandel"));
  for (const char* folder : {"etc", "state", "run"}) QDir(work_).mkpath(QString::fromLatin1(folder));
  QFile::setPermissions(work_ + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile hive(work_ + "/home/Orvandel/user.reg");
  if (!hive.open(QIODevice::WriteOnly)) Fail("cannot write the settings file " + hive.fileName().toStdString());
  // Every value up to the last one is needed: loading stops at the first one missing.
  hive.write("Windows Registry Editor Version 5.00\r\n\r\n"
             "[HKEY_CURRENT_USER\\Software\\Orvandel\\Lexarion]\r\n"
             "\"SaveSettings\"=dword:00000000\r\n"
             "\"Version\"=dword:01010000\r\n"
             "\"MainWindow\"=hex:00,00,00,00,00,00,00,00,8a,01,00,00,5e,01,00,00\r\n"
             "\"DeleteWindow\"=hex:00,00,00,00,00,00,00,00,aa,00,00,00,87,01,00,00\r\n"
             "\"OpenDialogFile\"=\"\"\r\n"
             "\"Splitter\"=dword:00000096\r\n"
             "\"RefreshingInterval\"=dword:00000000\r\n"
             "\"Settings\"=dword:00000012\r\n"
             "\"Confirmations\"=dword:00000000\r\n");
}

void Soak::CreateDictionary() {
  State start;
  start.title = "Soak " + std::to_string(options_.seed);
  QFile tsv(work_ + "/start.tsv");
  if (!tsv.open(QIODevice::WriteOnly)) Fail("cannot write " + tsv.fileName().toStdString());
  for (int i = 0; i < 12; ++i) {
    const std::string word = [&] {
      std::string w;
      do w = NewHeadword();
      while (start.words.count(w) != 0);
      return w;
    }();
    start.words[word] = RandomText("s");
    tsv.write(TsvLine(word, start.words[word]));
  }
  tsv.close();
  QProcess tool;
  tool.start(options_.tool,
             {"import", tsv.fileName(), dictionary_, "--windows-1250", "--title", QString::fromStdString(start.title)});
  if (!tool.waitForFinished(kWindowTimeoutMs) || tool.exitCode() != 0) {
    Fail("lexarion-tool import failed: " + QString::fromLocal8Bit(tool.readAllStandardError()).toStdString());
  }
  if (!(ReadFile(dictionary_) == start)) Fail("lexarion-tool import made another dictionary:\n" + Difference(start, ReadFile(dictionary_)));
  model_.Start(start);
  lastSaved_ = start;
  trail_ = {{start, 0, 0}};
}

void Soak::Stop() {
  if (program_ && program_->state() != QProcess::NotRunning) {
    program_->kill();
    program_->waitForFinished(5000);
  }
  if (server_.state() != QProcess::NotRunning) {
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
      server_.kill();
      server_.waitForFinished(5000);
    }
  }
}

// ---- X

QString Soak::Xdo(const QStringList& arguments, bool check) {
  QProcess xdo;
  xdo.setProcessEnvironment(env_);
  xdo.start(xdotool_, arguments);
  if (!xdo.waitForFinished(kWindowTimeoutMs)) {
    xdo.kill();
    xdo.waitForFinished();
    Fail("xdotool hung: " + arguments.join(' ').toStdString());
  }
  if (check && xdo.exitCode() != 0 && arguments.value(0) != QLatin1String("search")) {
    Fail("xdotool " + arguments.join(' ').toStdString() + " failed: " +
         QString::fromLocal8Bit(xdo.readAllStandardError()).trimmed().toStdString());
  }
  return QString::fromLocal8Bit(xdo.readAllStandardOutput()).trimmed();
}

void Soak::Key(const QString& keys) { Xdo(QStringList{"key", "--delay", QString::number(kTypeDelayMs)} + keys.split(' ')); }

// Text with CR for Enter (a line break in the description editor).
void Soak::Type(const std::string& text) {
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t cr = text.find('\r', from);
    const std::string part = text.substr(from, cr == std::string::npos ? std::string::npos : cr - from);
    if (!part.empty()) Xdo({"type", "--delay", QString::number(kTypeDelayMs), "--", QString::fromStdString(part)});
    if (cr == std::string::npos) break;
    Key(QStringLiteral("Return"));
    from = cr + 1;
  }
}

QStringList Soak::Windows(const QString& pattern) {
  const QString out = Xdo({"search", "--onlyvisible", "--name", pattern}, false);
  return out.isEmpty() ? QStringList() : out.split('\n');
}

// Waits for a visible window whose name matches, other than `other`; returns its id.
QString Soak::WaitForWindow(const QString& pattern, const QString& what, const QString& other) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kWindowTimeoutMs) {
    if (program_->state() == QProcess::NotRunning) Fail("the program ended while waiting for " + what.toStdString());
    for (const QString& window : Windows(pattern)) {
      if (window != other) return window;
    }
    QThread::msleep(kPollMs);
  }
  Screenshot("no-" + what);
  Fail("no " + what.toStdString() + " appeared within " + std::to_string(kWindowTimeoutMs / 1000) + " s");
}

void Soak::WaitGone(const QString& window, const QString& what) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kWindowTimeoutMs) {
    if (!Windows(QStringLiteral(".")).contains(window)) return;
    QThread::msleep(kPollMs);
  }
  Screenshot("stays-" + what);
  Fail("the " + what.toStdString() + " did not close within " + std::to_string(kWindowTimeoutMs / 1000) + " s");
}

// Message boxes carry the main window's caption ("TITLE - Lexarion").
QStringList Soak::Boxes() {
  QStringList boxes = Windows(QStringLiteral(" - Lexarion$"));
  boxes.removeAll(main_);
  return boxes;
}

QString Soak::WaitForBox(const QString& what) { return WaitForWindow(QStringLiteral(" - Lexarion$"), what, main_); }

// Without a window manager nothing gives a new or uncovered window the keyboard.
void Soak::Focus(const QString& window) { Xdo({"windowfocus", "--sync", window}); }

void Soak::Screenshot(const QString& name) {
  if (options_.keep.isEmpty()) return;
  const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
  if (import.isEmpty()) return;
  QProcess shot;
  shot.setProcessEnvironment(env_);
  shot.start(import, {"-window", "root", options_.keep + "/" + name + ".png"});
  shot.waitForFinished(10000);
}

// ---- Program

void Soak::StartProgram(bool expectQuestion) {
  program_ = std::make_unique<QProcess>();
  program_->setProcessEnvironment(env_);
  program_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program_->setStandardOutputFile(QProcess::nullDevice());
  program_->start(options_.program, {dictionary_});
  if (!program_->waitForStarted(kWindowTimeoutMs)) Fail("the program did not start: " + program_->errorString().toStdString());
  main_ = WaitForWindow(QStringLiteral(" - Lexarion$"), QStringLiteral("main window"));
  // The file loads after the window shows, and its lock names the loading process: from then
  // on every key comes after the load.
  const QByteArray owner = "pid=" + QByteArray::number(program_->processId()) + "\n";
  const QString lock = QFileInfo(dictionary_).dir().filePath("." + QFileInfo(dictionary_).fileName() + ".lock");
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    QFile file(lock);
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(owner)) break;
    if (clock.elapsed() > kWindowTimeoutMs) Fail("the program did not open the dictionary (no lock of its own)");
    if (program_->state() == QProcess::NotRunning) Fail("the program ended while opening the dictionary");
    QThread::msleep(kPollMs);
  }
  if (expectQuestion) {
    const QString box = WaitForBox(QStringLiteral("recovery question"));
    Focus(box);
    Key(QStringLiteral("Return"));  // Yes is the default
    WaitGone(box, QStringLiteral("recovery question"));
  }
  FocusMain();
}

void Soak::Kill() {
  killedAt_ = Now();
  program_->kill();
  if (!program_->waitForFinished(kWindowTimeoutMs)) Fail("the program did not end on SIGKILL");
  // Its windows go with its connection to the server.
  QElapsedTimer clock;
  clock.start();
  while (!Windows(QStringLiteral(" - Lexarion$")).isEmpty()) {
    if (clock.elapsed() > kWindowTimeoutMs) Fail("windows stayed after the program was killed");
    QThread::msleep(kPollMs);
  }
}

// The number of changes of the pending journal, none without one.
std::optional<int> Soak::PendingChanges() {
  QProcess tool;
  tool.start(options_.tool, {"journal", dictionary_});
  if (!tool.waitForFinished(kWindowTimeoutMs)) Fail("lexarion-tool journal hung");
  if (tool.exitCode() != 0) return std::nullopt;
  const QString out = QString::fromUtf8(tool.readAllStandardOutput());
  const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^changes: (\\d+)$"),
                                                           QRegularExpression::MultilineOption).match(out);
  if (!match.hasMatch()) Fail("lexarion-tool journal printed no count: " + out.toStdString());
  return match.captured(1).toInt();
}

Soak::Identity Soak::IdentityOf(const QString& file) {
  struct stat st {};
  if (::stat(QFile::encodeName(file).constData(), &st) != 0) return {};
  return {static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<qint64>(st.st_size)};
}

// Ctrl+S, then waits for the file to be replaced (a save writes a new file into place).
void Soak::SaveAndWait(const QString& what) {
  const Identity before = IdentityOf(dictionary_);
  FocusMain();
  Key(QStringLiteral("ctrl+s"));
  QElapsedTimer clock;
  clock.start();
  while (IdentityOf(dictionary_) == before) {
    if (program_->state() == QProcess::NotRunning) Fail("the program ended on Save");
    if (clock.elapsed() > kWindowTimeoutMs) {
      Screenshot("no-save");
      const QStringList boxes = Boxes();
      Fail("Save did not write the file within " + std::to_string(kWindowTimeoutMs / 1000) + " s (" +
           what.toStdString() + (boxes.isEmpty() ? ")" : "; a message box is open)"));
    }
    QThread::msleep(kPollMs);
  }
  ++saves_;
}

// The dictionary a file holds, through lexarion-tool info and a TSV export.
State Soak::ReadFile(const QString& file) {
  State s;
  QProcess info;
  info.start(options_.tool, {"info", file});
  if (!info.waitForFinished(kWindowTimeoutMs) || info.exitCode() != 0) {
    Fail("the file does not load: " + QString::fromLocal8Bit(info.readAllStandardError()).trimmed().toStdString());
  }
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
    if (line.startsWith(QLatin1String("format: "))) s.unicode = line.endsWith(QLatin1String("-unicode"));
    if (line.startsWith(QLatin1String("title: "))) s.title = line.mid(7).toStdString();
  }
  const QString out = work_ + "/read.tsv";
  QProcess exporter;
  exporter.start(options_.tool, {"export", file, out, "--tsv"});
  if (!exporter.waitForFinished(kWindowTimeoutMs) || exporter.exitCode() != 0) {
    Fail("the file does not export: " + QString::fromLocal8Bit(exporter.readAllStandardError()).trimmed().toStdString());
  }
  QFile tsv(out);
  if (!tsv.open(QIODevice::ReadOnly)) Fail("cannot read the export");
  for (const QByteArray& raw : tsv.readAll().split('\n')) {
    if (raw.isEmpty()) continue;
    const int tab = raw.indexOf('\t');
    if (tab < 0) Fail("an exported line without a tab: " + raw.toStdString());
    std::string text;
    for (int i = tab + 1; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size()) {
        const char c = raw[++i];
        text += c == 'n' ? '\r' : c == 't' ? '\t' : c == '0' ? '\0' : c;
      } else {
        text += raw[i];
      }
    }
    s.words[raw.left(tab).toStdString()] = text;
  }
  return s;
}

// ---- Script

std::string Soak::NewHeadword() {
  static const char* const kSyllables[] = {"ba", "ke", "li", "mo", "nu", "ra", "si", "to", "ve", "za",
                                          "dra", "pli", "sto", "kru", "fen", "gal", "hom", "jun"};
  std::string word;
  const int n = 2 + Below(3);
  for (int i = 0; i < n; ++i) word += kSyllables[Below(static_cast<int>(std::size(kSyllables)))];
  return word;
}

// Unique texts, so that no edit leaves a description as it was.
std::string Soak::RandomText(const char* lead) {
  static const char* const kWords[] = {"water", "stone", "green", "quick", "under", "river", "light", "small"};
  std::string text = lead + std::to_string(++counter_);
  const int n = 1 + Below(4);
  for (int i = 0; i < n; ++i) {
    text += Chance(15) ? "\r" : " ";
    text += kWords[Below(static_cast<int>(std::size(kWords)))];
  }
  return text;
}

std::string Soak::PickHeadword(const std::string& avoid) {
  const auto& words = model_.Now().words;
  std::vector<std::string> choices;
  for (const auto& [word, text] : words) {
    if (word != avoid) choices.push_back(word);
  }
  if (choices.empty()) return {};
  return choices[static_cast<std::size_t>(Below(static_cast<int>(choices.size())))];
}

void Soak::Pass(const State& s) { trail_.push_back({s, action_, std::nullopt}); }

// Each keystroke of a description is written into its entry at once.
void Soak::PassTyping(State& s, const std::string& word, const std::string& text) {
  for (std::size_t i = 1; i <= text.size(); ++i) {
    s.words[word] = Normalised(text.substr(0, i));
    if (!(trail_.back().state == s)) Pass(s);
  }
}

// The window has handled every key sent so far.
void Soak::Processed() {
  const qint64 now = Now();
  for (Passed& p : trail_) {
    if (!p.processedAt) p.processedAt = now;
  }
}

void Soak::Verify(const State& got, const char* when) {
  if (got == model_.Now()) return;
  Fail(std::string("the dictionary differs from the model ") + when + " (" + Describe(model_.Now()) + " expected):\n" +
       Difference(model_.Now(), got));
}

// Types a headword into the edit field and Enter: a headword the dictionary has is shown at
// once, a new one is added. Escape leaves the description editor for the edit field, whose text
// is typed over.
void Soak::Enter(const std::string& headword) {
  FocusMain();
  Key(QStringLiteral("Escape ctrl+a"));
  Type(headword);
  Key(QStringLiteral("Return"));
}

// Keys that open a window of the program: once it shows, every key before them was handled.
QString Soak::OpenDialog(const QString& keys, const QString& pattern, const QString& what) {
  Key(keys);
  const QString window = WaitForWindow(pattern, what);
  Processed();
  Focus(window);
  return window;
}

// A dialog made this change and closed: the window has handled it.
void Soak::Done(const State& s) {
  model_.Push(s);
  Pass(s);
  Processed();
  openDescription_.clear();
  FocusMain();
}

// Opens and closes the delete window, which changes nothing: once it shows, the window has
// handled every key before.
void Soak::Sync() {
  FocusMain();
  const QString window = OpenDialog(QStringLiteral("ctrl+d"), QStringLiteral("^Delete words$"), QStringLiteral("delete window"));
  Key(QStringLiteral("Escape"));
  WaitGone(window, QStringLiteral("delete window"));
  FocusMain();
}

void Soak::Add() {
  std::string word;
  do word = NewHeadword();
  while (model_.Now().words.count(word) != 0);
  Enter(word);
  detail_ = "\"" + word + "\"";
  State s = model_.Now();
  s.words[word] = "";
  model_.Push(s);
  Pass(s);
  openDescription_.clear();
  if (Chance(70)) {
    // Adding leaves the keyboard in the description editor.
    const std::string text = RandomText("a");
    PassTyping(s, word, text);
    Type(text);
    model_.Push(s);
    openDescription_ = word;
  }
}

void Soak::DescribeEntry() {
  // Typing on in the entry typed last joins that step, which the model does not follow: another one.
  const std::string word = PickHeadword(openDescription_);
  if (word.empty()) return Add();
  const std::string text = RandomText("d");
  detail_ = "\"" + word + "\": \"" + Shown(text) + "\"";
  Enter(word);
  Key(QStringLiteral("Tab ctrl+a"));
  State s = model_.Now();
  // Typing over the selection may empty the text for a moment.
  s.words[word] = "";
  Pass(s);
  PassTyping(s, word, text);
  model_.Push(s);
  openDescription_ = word;
  if (Chance(15)) {
    // Killed while typing: started, and the program killed before the last keys arrive.
    QProcess typing;
    typing.setProcessEnvironment(env_);
    typing.start(xdotool_, {"type", "--delay", QString::number(kTypeDelayMs * 2), "--", QString::fromStdString(text)});
    typing.waitForStarted();
    QThread::msleep(static_cast<unsigned long>(Below(static_cast<int>(text.size()) * kTypeDelayMs * 2 + 200)));
    // Keys left over go nowhere; the program starts again once they are all sent.
    KillAndRecover([&typing] { typing.waitForFinished(kWindowTimeoutMs); });
    return;
  }
  Type(text);
}

void Soak::Delete() {
  const std::string word = PickHeadword({});
  if (word.empty()) return Add();
  detail_ = "\"" + word + "\"";
  Enter(word);
  // The delete window opens on the entry shown, selected.
  const QString window = OpenDialog(QStringLiteral("ctrl+d"), QStringLiteral("^Delete words$"), QStringLiteral("delete window"));
  Key(QStringLiteral("Delete Escape"));
  WaitGone(window, QStringLiteral("delete window"));
  State s = model_.Now();
  s.words.erase(word);
  Done(s);
}

void Soak::UndoRedo(bool undo) {
  FocusMain();
  Key(undo ? QStringLiteral("ctrl+z") : QStringLiteral("ctrl+y"));
  if (undo ? model_.Undo() : model_.Redo()) Pass(model_.Now());
  openDescription_.clear();
}

void Soak::Retitle() {
  const std::string title = "Title " + std::to_string(++counter_);
  detail_ = title;
  FocusMain();
  // Dictionary > Set title...; the dialog is named "Save as...".
  const QString dialog =
      OpenDialog(QStringLiteral("alt+d t"), QStringLiteral("^Save as\\.\\.\\.$"), QStringLiteral("title dialog"));
  Key(QStringLiteral("ctrl+a"));
  Type(title);
  Key(QStringLiteral("Return"));
  WaitGone(dialog, QStringLiteral("title dialog"));
  State s = model_.Now();
  s.title = title;
  Done(s);
}

void Soak::Import() {
  // New headwords, so that every import changes the dictionary (and is a step), and some it has.
  const State& now = model_.Now();
  std::map<std::string, std::string> lines;
  const int fresh = 1 + Below(3);
  while (static_cast<int>(lines.size()) < fresh) {
    const std::string word = NewHeadword();
    if (now.words.count(word) == 0) lines[word] = RandomText("i");
  }
  for (int i = Below(3); i > 0; --i) {
    const std::string word = PickHeadword({});
    if (!word.empty()) lines[word] = RandomText("i");
  }
  const QString file = work_ + "/import-" + QString::number(action_) + ".tsv";
  {
    QFile tsv(file);
    if (!tsv.open(QIODevice::WriteOnly)) Fail("cannot write " + file.toStdString());
    for (const auto& [word, text] : lines) tsv.write(TsvLine(word, text));
  }
  const int policy = Below(3);  // keep, replace, append
  detail_ = std::to_string(lines.size()) + (policy == 0 ? " lines, keep" : policy == 1 ? " lines, replace" : " lines, append");
  FocusMain();
  const QString chooser = OpenDialog(QStringLiteral("alt+d i"), QStringLiteral("^Import$"), QStringLiteral("import file dialog"));
  Key(QStringLiteral("ctrl+a"));
  Type(file.toStdString());
  Key(QStringLiteral("Return"));
  const QString dialog = WaitForWindow(QStringLiteral("^Import$"), QStringLiteral("import dialog"), chooser);
  Focus(dialog);
  // An access key clicks its button 100 ms later; Space checks the button it focused at once.
  Key(policy == 0 ? QStringLiteral("alt+k space Return") : policy == 1 ? QStringLiteral("alt+r space Return")
                                                                       : QStringLiteral("alt+a space Return"));
  const QString summary = WaitForBox(QStringLiteral("import summary"));
  Focus(summary);
  Key(QStringLiteral("Return"));
  WaitGone(summary, QStringLiteral("import summary"));
  State s = now;
  for (const auto& [word, text] : lines) {
    auto it = s.words.find(word);
    if (it == s.words.end()) {
      s.words[word] = text;
    } else if (policy == 1) {
      it->second = text;
    } else if (policy == 2) {
      it->second = Appended(it->second, text);
    }
  }
  Done(s);
}

void Soak::Save() {
  if (Chance(15)) {
    // Killed while saving: the file is then the last save or this one, whole.
    FocusMain();
    Key(QStringLiteral("ctrl+s"));
    QThread::msleep(static_cast<unsigned long>(Below(80)));
    saving_ = true;
    KillAndRecover();
    return;
  }
  SaveAndWait(QStringLiteral("Ctrl+S"));
  Verify(ReadFile(dictionary_), "after Save");
  lastSaved_ = model_.Now();
  trail_ = {{lastSaved_, action_, Now()}};
  openDescription_.clear();
}

// Save As onto the same file in the other encoding: the file type list holds the packed and text
// formats of both; U picks the Unicode packed one, X the Windows-1250 packed one.
void Soak::SaveAs() {
  const bool toUnicode = !model_.Now().unicode;
  detail_ = toUnicode ? "to Unicode" : "to Windows-1250";
  const Identity before = IdentityOf(dictionary_);
  FocusMain();
  const QString dialog = OpenDialog(QStringLiteral("ctrl+shift+s"), QStringLiteral("^Save As$"), QStringLiteral("Save As dialog"));
  // The file name is filled in; Tab goes on to the file types.
  Key(toUnicode ? QStringLiteral("Tab u alt+s") : QStringLiteral("Tab x alt+s"));
  const QString replace = WaitForWindow(QStringLiteral("^Save As$"), QStringLiteral("question to replace the file"), dialog);
  Focus(replace);
  Key(QStringLiteral("y"));
  WaitGone(dialog, QStringLiteral("Save As dialog"));
  QElapsedTimer clock;
  clock.start();
  while (IdentityOf(dictionary_) == before) {
    if (clock.elapsed() > kWindowTimeoutMs) {
      Screenshot("no-save-as");
      Fail("Save As did not write the file");
    }
    QThread::msleep(kPollMs);
  }
  ++saves_;
  State s = model_.Now();
  s.unicode = toUnicode;
  model_.Push(s);  // the conversion is a step of the history
  const State got = ReadFile(dictionary_);
  if (got.unicode != toUnicode) Fail("Save As did not pick the other encoding (the file type list changed?)");
  Verify(got, "after Save As");
  lastSaved_ = s;
  trail_ = {{s, action_, Now()}};
  openDescription_.clear();
  FocusMain();
}

// The recovered dictionary is one the window passed through: the last one it had certainly
// processed `graceMs` before the kill (the journal follows within half a second), or a later one.
void Soak::Recovered(const State& base, const State& got, bool question) {
  std::size_t required = 0;
  for (std::size_t i = 0; i < trail_.size(); ++i) {
    if (trail_[i].processedAt && killedAt_ - *trail_[i].processedAt > options_.graceMs) required = i;
  }
  std::optional<std::size_t> found;
  for (std::size_t i = trail_.size(); i-- > 0;) {
    if (trail_[i].state == got) {
      found = i;
      break;
    }
  }
  if (!found || *found < required) {
    const Passed& want = trail_[required];
    Fail("the recovered dictionary is " + std::string(found ? "older than" : "none of the states since") +
         " the last one processed " + std::to_string(options_.graceMs) + " ms before the kill (action " +
         std::to_string(want.action) + ", " + Describe(want.state) + "):\n" + Difference(want.state, got));
  }
  // Actions the journal had not taken down yet (one typed in part counts).
  for (std::size_t i = *found + 1; i < trail_.size(); ++i) {
    if (trail_[i].action != trail_[i - 1].action || i == *found + 1) ++lostToKill_;
  }
  // Recovery is one step of the history over what the file held.
  model_.Start(base);
  if (question) model_.Push(got);
  lastSaved_ = got;
  trail_ = {{got, action_, Now()}};
  openDescription_.clear();
}

void Soak::KillAndRecover(const std::function<void()>& afterKill) {
  ++kills_;
  Log(afterKill ? "kill while typing" : saving_ ? "kill while saving" : "kill");
  Kill();
  if (afterKill) afterKill();
  // The file is always a whole earlier save: the last one, or the one the kill cut into.
  const State onDisk = ReadFile(dictionary_);
  const bool saved = saving_ && onDisk == model_.Now();
  saving_ = false;
  if (!(onDisk == lastSaved_) && !saved) {
    Fail("the file on disk is not the last save after a kill:\n" + Difference(lastSaved_, onDisk));
  }
  const std::optional<int> pending = PendingChanges();
  const bool question = pending && *pending > 0;
  StartProgram(question);
  if (question) ++recoveries_;
  SaveAndWait(QStringLiteral("after the recovery"));
  Recovered(onDisk, ReadFile(dictionary_), question);
}

void Soak::Step() {
  ++action_;
  detail_.clear();
  // What users do, weighted by how often.
  struct Kind {
    int weight;
    const char* name;
    void (Soak::*run)();
  };
  static constexpr Kind kKinds[] = {
      {25, "add", &Soak::Add},       {20, "describe", &Soak::DescribeEntry}, {10, "delete", &Soak::Delete},
      {11, "undo", &Soak::Undo},     {7, "redo", &Soak::Redo},               {5, "title", &Soak::Retitle},
      {7, "import", &Soak::Import},  {8, "save", &Soak::Save},               {7, "save as", &Soak::SaveAs},
  };
  int roll = Below(100);
  const Kind* kind = &kKinds[0];
  for (const Kind& k : kKinds) {
    kind = &k;
    if (roll < k.weight) break;
    roll -= k.weight;
  }
  (this->*kind->run)();
  const std::string name = kind->name;
  ++counts_[name];
  Log(detail_.empty() ? name : name + " " + detail_);
  if (Chance(8)) {
    if (Chance(50)) {
      // Settled: every key handled and the journal given time to follow, so nothing may be lost.
      Sync();
      ++settledKills_;
      QThread::msleep(static_cast<unsigned long>(options_.graceMs + Below(500)));
    } else {
      QThread::msleep(static_cast<unsigned long>(Below(1500)));
    }
    KillAndRecover();
  }
}

void Soak::Fail(const std::string& what) {
  throw Failure(what);
}

void Soak::Log(const std::string& line) {
  if (options_.verbose) std::printf("[%7.1f s] action %ld: %s\n", static_cast<double>(Now()) / 1000.0, action_, line.c_str());
  std::fflush(stdout);
}

int Soak::Run() {
  clock_.start();
  xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  if (xdotool_.isEmpty()) {
    std::fprintf(stderr, "soak: xdotool is missing (Debian package xdotool)\n");
    return 77;
  }
  if (const QString error = StartDisplay(); !error.isEmpty()) {
    std::fprintf(stderr, "soak: %s\n", error.toLocal8Bit().constData());
    return 77;
  }
  if (options_.keep.isEmpty()) {
    temp_ = std::make_unique<QTemporaryDir>();
    work_ = temp_->path();
  } else {
    QDir().mkpath(options_.keep);
    work_ = QDir(options_.keep).absolutePath();
  }
  dictionary_ = work_ + "/words.dic";
  env_ = QProcessEnvironment::systemEnvironment();
  env_.insert("DISPLAY", display_);
  env_.insert("QT_QPA_PLATFORM", "xcb");
  env_.insert("XDG_CONFIG_HOME", work_ + "/home");
  env_.insert("XDG_STATE_HOME", work_ + "/state");
  env_.insert("XDG_CONFIG_DIRS", work_ + "/etc");
  env_.insert("XDG_RUNTIME_DIR", work_ + "/run");
  env_.insert("LC_ALL", "C.UTF-8");
  env_.insert("LANGUAGE", "en");
  for (const char* name : {"WAYLAND_DISPLAY", "SESSION_MANAGER", "QT_QPA_PLATFORMTHEME"}) env_.remove(name);

  std::printf("soak: seed %llu, %.1f minutes, display %s, folder %s\n", static_cast<unsigned long long>(options_.seed),
              options_.minutes, display_.toLocal8Bit().constData(), work_.toLocal8Bit().constData());
  std::fflush(stdout);
  int status = 0;
  try {
    WriteSettings();
    CreateDictionary();
    StartProgram(false);
    const qint64 end = static_cast<qint64>(options_.minutes * 60000.0);
    while (Now() < end) Step();
    // At the end the window's dictionary is the model's, exactly.
    ++action_;
    Save();
    // A clean exit keeps no journal.
    FocusMain();
    Key(QStringLiteral("ctrl+q"));
    if (!program_->waitForFinished(kWindowTimeoutMs)) Fail("the program did not exit on Ctrl+Q");
    if (program_->exitStatus() != QProcess::NormalExit || program_->exitCode() != 0) Fail("the program exited with an error");
    if (PendingChanges()) Fail("a journal was left after a clean exit");
  } catch (const Failure& failure) {
    Screenshot(QStringLiteral("failure"));
    std::printf("soak: FAILED at action %ld with seed %llu: %s\n", action_, static_cast<unsigned long long>(options_.seed),
                failure.what());
    status = 1;
  }
  const double minutes = static_cast<double>(Now()) / 60000.0;
  std::printf("soak: %ld actions in %.1f minutes (%.1f a minute), %ld kills (%ld after the journal settled), "
              "%ld recoveries, %ld saves; %ld actions not yet in the journal when killed\n",
              action_, minutes, minutes > 0 ? static_cast<double>(action_) / minutes : 0.0, kills_, settledKills_,
              recoveries_, saves_, lostToKill_);
  std::string mix;
  for (const auto& [name, count] : counts_) mix += " " + name + " " + std::to_string(count);
  std::printf("soak: actions:%s\n", mix.c_str());
  std::printf("soak: %s\n", status == 0 ? "no difference" : "DIFFERENCE (see above)");
  std::fflush(stdout);
  return status;
}

int Usage() {
  std::fprintf(stderr,
               "usage: lexarion_soak [--seed N] [--minutes M] [--program PATH] [--tool PATH] [--keep DIR] "
               "[--grace-ms MS] [--verbose]\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Options options;
  options.seed = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
  const QStringList args = app.arguments().mid(1);
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    bool ok = true;
    if (arg == QLatin1String("--verbose")) {
      options.verbose = true;
    } else if (!hasValue) {
      return Usage();
    } else if (arg == QLatin1String("--seed")) {
      options.seed = args[++i].toULongLong(&ok);
    } else if (arg == QLatin1String("--minutes")) {
      options.minutes = args[++i].toDouble(&ok);
    } else if (arg == QLatin1String("--program")) {
      options.program = args[++i];
    } else if (arg == QLatin1String("--tool")) {
      options.tool = args[++i];
    } else if (arg == QLatin1String("--keep")) {
      options.keep = args[++i];
    } else if (arg == QLatin1String("--grace-ms")) {
      options.graceMs = args[++i].toInt(&ok);
    } else {
      return Usage();
    }
    if (!ok) return Usage();
  }
  Soak soak(options);
  return soak.Run();
}
