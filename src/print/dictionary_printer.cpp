/*
 * Lays out dictionary entries in two columns per page and writes them as a PDF. MeasuredEntry
 * breaks the headword and each description line into ParagraphLines and records every line's
 * height. ColumnFlow turns those heights into pieces, each with a page, a column, a y offset and a
 * range of lines. PaintEntries draws each piece, opening new pages and painting their frame as the
 * pieces demand. WritePdf sends QPdfWriter's bytes through SinkDevice into an atomically written
 * file, and rethrows any sink error once painting has ended.
 */
#include "print/dictionary_printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIODevice>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <memory>
#include <optional>

#include "formats/entry_text.h"
#include "files/atomic_file.h"
#include "print/print_layout.h"

namespace lexarion {
namespace {

constexpr double kBodyPoints = 9.5;
constexpr double kTitlePoints = 13;
constexpr double kGutterMm = 12;
// Progress is told every so many entries.
constexpr std::size_t kProgressEvery = 64;

// Device units from millimetres by the logical horizontal DPI, at 25.4 mm to the inch: at 600 dpi,
// the 12 mm gutter is 12 * 600 / 25.4 ≈ 283.5 units.
double Millimetres(const QPaintDevice& device, double mm) { return mm * device.logicalDpiX() / 25.4; }

// QString::fromStdString reads the bytes as UTF-8, so ToExchangeText's result is taken to be
// UTF-8.
QString Utf8(std::string_view text, TextEncoding encoding) {
  return QString::fromStdString(ToExchangeText(text, encoding));
}

// Characters a paragraph is laid out at a time: some dozens of lines of a column.
constexpr qsizetype kLayoutWindow = 4096;

// One entry laid out in a column: its headword's lines, then those of each description line.
class MeasuredEntry {
 public:
  // The headword is bold, at full width and no indent. Each '\n'-separated description line
  // becomes its own paragraph, narrowed and shifted by indent. An empty description adds no lines.
  MeasuredEntry(const EntryRef word, TextEncoding encoding, const QFont& bold, const QFont& normal, double width,
                double indent, QPaintDevice* device) {
    Add(Utf8(word.Word, encoding), bold, width, 0, device);
    if (word.Description.empty()) return;
    const QString description = Utf8(word.Description, encoding);
    for (const QString& line : description.split(QLatin1Char('\n'))) Add(line, normal, width - indent, indent, device);
  }

  const std::vector<double>& Heights() const { return heights_; }

  // Draws lines first to first + count - 1, moving down by each line's height. ParagraphLines puts
  // every line at (0, 0), so the given point alone places it. first + count must not exceed the
  // number of lines.
  void Draw(QPainter& painter, std::size_t first, std::size_t count, QPointF at) const {
    for (std::size_t i = first; i < first + count; ++i) {
      const Line& line = lines_[i];
      paragraphs_[line.paragraph].Line(line.index).draw(&painter, at + QPointF(line.indent, 0));
      at.ry() += heights_[i];
    }
  }

 private:
  struct Line {
    std::size_t paragraph;
    std::size_t index;
    double indent;
  };

  // The paragraph's index is paragraphs_.size() before the push, so lines_ names the slot it is
  // about to take. Heights are read before the move, which keeps heights_[i] in step with
  // lines_[i].
  void Add(const QString& text, const QFont& font, double width, double indent, QPaintDevice* device) {
    ParagraphLines paragraph(text, font, width, device);
    for (std::size_t i = 0; i < paragraph.Count(); ++i) {
      lines_.push_back({paragraphs_.size(), i, indent});
      heights_.push_back(paragraph.Line(i).height());
    }
    paragraphs_.push_back(std::move(paragraph));
  }

  std::vector<ParagraphLines> paragraphs_;
  std::vector<Line> lines_;
  std::vector<double> heights_;
};

// A QIODevice that hands what it is given to a FileSink; the sink's error is kept for later,
// as it may not pass through Qt.
class SinkDevice final : public QIODevice {
 public:
  // Opened at construction so QPdfWriter can write to it at once.
  explicit SinkDevice(FileSink& sink) : sink_(sink) { open(QIODevice::WriteOnly); }
  void Rethrow() const {
    if (error_) std::rethrow_exception(error_);
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // The sink's exception is stored instead of leaving through Qt's code. After the first failure,
  // every later write returns -1 without reaching the sink.
  qint64 writeData(const char* data, qint64 size) override {
    if (error_) return -1;
    try {
      sink_.write(data, static_cast<std::size_t>(size));
    } catch (...) {
      error_ = std::current_exception();
      return -1;
    }
    return size;
  }

 private:
  FileSink& sink_;
  std::exception_ptr error_;
};

} // namespace

ParagraphLines::ParagraphLines(const QString& text, const QFont& font, double width, QPaintDevice* device) {
  qsizetype start = 0;
  while (true) {
    qsizetype size = std::min(text.size() - start, kLayoutWindow);
    const bool last = start + size == text.size();
    // Shortened by one so a surrogate pair is never split between windows.
    if (!last && text.at(start + size - 1).isHighSurrogate()) --size;
    auto layout = std::make_unique<QTextLayout>(text.mid(start, size), font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(width);
      // Every line is drawn at the point given for it.
      line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    // The window's last line may go on past it: it starts the next window, unless it is the
    // only one (a line as long as a window, of characters without width).
    const int count = layout->lineCount();
    // A window with a single line keeps it, since dropping it would make no progress.
    const int kept = last || count < 2 ? count : count - 1;
    for (int i = 0; i < kept; ++i) lines_.push_back({layouts_.size(), i, start});
    const qsizetype next = kept == count ? size : layout->lineAt(kept).textStart();
    layouts_.push_back(std::move(layout));
    if (last) break;
    // next is 0 only if the dropped line began the window; skipping the whole window then avoids
    // an endless loop.
    start += next > 0 ? next : size;
  }
}

ParagraphLines::ParagraphLines(ParagraphLines&&) noexcept = default;
ParagraphLines& ParagraphLines::operator=(ParagraphLines&&) noexcept = default;
ParagraphLines::~ParagraphLines() = default;

// Maps the paragraph-wide line number to its window's layout and the line within it.
QTextLine ParagraphLines::Line(std::size_t i) const { return layouts_[lines_[i].layout]->lineAt(lines_[i].line); }

// Falls back from the dictionary's title to the file name, then to the application title.
QString PrintTitle(const Dictionary& dic) {
  const TextEncoding encoding = DictionaryEncoding(dic);
  if (!dic.Title().empty()) return Utf8(dic.Title(), encoding);
  if (!dic.FileName().empty()) return QString::fromLocal8Bit(FileNamePart(dic.FileName()));
  return QString::fromUtf8(kApplicationTitle.data(), static_cast<qsizetype>(kApplicationTitle.size()));
}

std::size_t PaintEntries(QPainter& painter, QPagedPaintDevice& device, const PrintSource& source,
                         const Progress& progress) {
  QFont normal = QGuiApplication::font();
  normal.setPointSizeF(kBodyPoints);
  // No ligatures: a PDF reader then finds and copies "fl" as the two letters it is.
  normal.setStyleStrategy(QFont::PreferNoShaping);
  QFont bold = normal;
  bold.setBold(true);
  QFont title = bold;
  title.setPointSizeF(kTitlePoints);
  const QFontMetricsF normalMetrics(normal, &device);
  const QFontMetricsF titleMetrics(title, &device);

  const double width = device.width();
  const double pageHeight = device.height();
  const double lineHeight = normalMetrics.lineSpacing();
  const double headerHeight = titleMetrics.lineSpacing() + lineHeight * 0.8;
  const double footerHeight = lineHeight * 1.8;
  const double gutter = Millimetres(device, kGutterMm);
  const int columns = 2;
  // Two columns share the width left after one gutter: (width - gutter) / 2 each.
  const double columnWidth = (width - gutter * (columns - 1)) / columns;
  const double indent = normalMetrics.averageCharWidth() * 1.5;
  const QString date = QLocale().toString(source.date, QLocale::LongFormat);
  const TextEncoding encoding = DictionaryEncoding(*source.dic);

  double bodyTop = headerHeight;
  // bodyTop is reset on every page; only page 0 with a subtitle moves it down by 1.5 lines.
  auto paintFrame = [&](std::size_t page) {
    painter.setPen(Qt::black);
    painter.setFont(title);
    const QRectF top(0, 0, width, titleMetrics.lineSpacing());
    painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, titleMetrics.elidedText(source.title, Qt::ElideRight, width * 0.7));
    painter.setFont(normal);
    painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, date);
    const double rule = titleMetrics.lineSpacing() + lineHeight * 0.3;
    painter.drawLine(QPointF(0, rule), QPointF(width, rule));
    painter.drawText(QRectF(0, pageHeight - lineHeight, width, lineHeight), Qt::AlignHCenter | Qt::AlignBottom,
                     QLocale().toString(static_cast<qulonglong>(page + 1)));
    bodyTop = headerHeight;
    if (page == 0 && !source.subtitle.isEmpty()) {
      painter.drawText(QRectF(0, headerHeight, width, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                       normalMetrics.elidedText(source.subtitle, Qt::ElideRight, width));
      bodyTop += lineHeight * 1.5;
    }
  };

  // The first page's subtitle takes from its body; the flow sees every page as the shorter.
  const double bodyHeight = pageHeight - headerHeight - footerHeight - (source.subtitle.isEmpty() ? 0 : lineHeight * 1.5);
  // At least one line high, so even a very small page can take a line.
  ColumnFlow flow({std::max(bodyHeight, lineHeight), columns, lineHeight * 0.25});
  std::size_t page = 0;
  paintFrame(page);
  const std::size_t count = source.Count();
  for (std::size_t i = 0; i < count; ++i) {
    // Reports at entries 0, 64, 128 and so on; the call after the loop reports completion.
    if (i % kProgressEvery == 0) ReportProgress(progress, i, count);
    const MeasuredEntry entry(source.At(i), encoding, bold, normal, columnWidth, indent, &device);
    for (const PlacedPiece& piece : flow.Place(entry.Heights())) {
      // A piece may fall on a later page; every page up to it is opened and framed first.
      while (page < piece.page) {
        device.newPage();
        paintFrame(++page);
      }
      painter.setPen(Qt::black);
      entry.Draw(painter, piece.firstLine, piece.lineCount,
                 QPointF(piece.column * (columnWidth + gutter), bodyTop + piece.y));
    }
  }
  ReportProgress(progress, count, count);
  // page is zero-based, so one page is reported even with no entries.
  return page + 1;
}

std::size_t WritePdf(const std::string& path, const PrintSource& source, const Progress& progress) {
  std::size_t pages = 0;
  WriteFileAtomically(path, [&](FileSink& sink) {
    SinkDevice device(sink);
    QPdfWriter writer(&device);
    writer.setCreator(QString::fromUtf8(kApplicationTitle.data(), static_cast<qsizetype>(kApplicationTitle.size())));
    writer.setTitle(source.title);
    // A4 portrait at 600 dpi with 15 mm margins on every side.
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) throw FileError("Cannot start writing a PDF to " + path + ".");
    // The painter is ended before the exception leaves, while the writer and device still exist.
    try {
      pages = PaintEntries(painter, writer, source, progress);
    } catch (...) {
      painter.end();
      throw;
    }
    painter.end();
    // Checked after painter.end, so errors from writes made while ending are reported as well.
    device.Rethrow();
  });
  return pages;
}

} // namespace lexarion
