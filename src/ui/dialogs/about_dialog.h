#pragma once
// The About window: program name, release dates and the maker's "Author" box, which is
// built once, when the window is created, from the shared key of the local machine.

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

#include "about/maker_info.h"
#include "registry/registry.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace lexarion {

inline constexpr const char* kReleaseText =
    QT_TRANSLATE_NOOP("lexarion::AboutDialog", "June 2001 & May/August 2002 & Nov 2003");
// Designed client size before the box is added.
inline constexpr int kAboutClientWidth = 283;
inline constexpr int kAboutClientHeight = 128;

// Today as a date-time number.
double TodayAsDate();

// A date-time number in the user's short date format; empty when it names no day.
std::string LocaleShortDate(double date);

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  AboutDialog(RegistryBackend& registry, double today, ShortDateFormatter shortDate,
              QWidget* parent = nullptr);

  // The registry error that kept the box off the window; empty when the box is placed.
  const QString& BuildError() const { return buildError_; }

  // Shows the window modally; centred on the screen at its first showing in a run.
  void ShowModal();
  // Puts the window in the middle of the primary screen once per run.
  void PlaceAtFirstShow();

  QLabel* IconLabel = nullptr;
  QLabel* ProgramLabel = nullptr;
  QLabel* ReleaseLabel = nullptr;
  QPushButton* OkButton = nullptr;
  QGroupBox* MakerBox = nullptr;    // null when the building failed
  std::vector<QLabel*> InfoLabels;  // the box's labels in creation order

 private:
  void CreateMakerBox(RegistryBackend& registry, double today, const ShortDateFormatter& shortDate);
  void AddMakerBox();
  void SetClientSize(int width, int height);

  MakerBoxContent content_;
  QString buildError_;
  bool shownInRun_ = false;
};

} // namespace lexarion
