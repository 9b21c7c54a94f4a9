#pragma once
// Printing entries on paper or into a PDF: the title and date on top of every page, the
// entries in two columns in the list's order (headword in bold, the description below it
// line by line), the page number at the foot. Where each entry goes is ColumnFlow's choice.

#include <QDate>
#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "formats/progress.h"
#include "model/dictionary.h"

class QFont;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace lexarion {

struct PrintSource {
  const Dictionary* dic = nullptr;
  // Positions of the entries to print, in list order; null prints every entry.
  const std::vector<std::size_t>* entries = nullptr;
  QString title;
  QString subtitle;  // under the title on the first page; may be empty
  QDate date;

  std::size_t Count() const { return entries ? entries->size() : dic->Entries().size(); }
  EntryRef At(std::size_t i) const { return dic->Entries()[entries ? (*entries)[i] : i]; }
};

// One paragraph broken into lines `width` wide (at spaces, else anywhere), as one QTextLayout
// would break it. Qt looks through the rest of a paragraph for a break with every line it
// makes, which takes time quadratic in a long run without one; a long paragraph is therefore
// laid out a window at a time, every line but a window's last being final.
class ParagraphLines {
 public:
  ParagraphLines(const QString& text, const QFont& font, double width, QPaintDevice* device);
  ParagraphLines(ParagraphLines&&) noexcept;
  ParagraphLines& operator=(ParagraphLines&&) noexcept;
  ~ParagraphLines();

  std::size_t Count() const { return lines_.size(); }
  QTextLine Line(std::size_t i) const;
  // Where line i starts in the paragraph's text.
  qsizetype Start(std::size_t i) const { return lines_[i].offset + Line(i).textStart(); }

 private:
  struct Placed {
    std::size_t layout;
    int line;
    qsizetype offset;  // of its layout's text in the paragraph
  };
  std::vector<std::unique_ptr<QTextLayout>> layouts_;
  std::vector<Placed> lines_;
};

// The title a dictionary is printed under: its own, else its file's name, else the program's.
QString PrintTitle(const Dictionary& dic);

// Paints every entry onto `device`, through `painter` already begun on it, starting a new page
// as needed. Returns the pages painted. `progress` is told of the entries done; a false from it
// throws ExchangeCancelled, with the pages so far already painted.
std::size_t PaintEntries(QPainter& painter, QPagedPaintDevice& device, const PrintSource& source,
                         const Progress& progress = {});

// Writes the entries as a PDF file of A4 pages to `path` (a native file name), replacing it only once it
// is whole. Throws FileError and ExchangeCancelled, which leave any previous file as it was.
// Needs a QGuiApplication. Returns the pages written.
std::size_t WritePdf(const std::string& path, const PrintSource& source, const Progress& progress = {});

} // namespace lexarion
