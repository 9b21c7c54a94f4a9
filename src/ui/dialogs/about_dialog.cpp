#include "ui/dialogs/about_dialog.h"

#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "ui/support/program_icon.h"
#include "ui/support/palette_colours.h"
#include "ui/support/qt_text.h"

namespace lexarion {

namespace {

// The designed font is 11 pixels high; the family is the desktop's.
QFont DesignFont(QFont font) {
  font.setPixelSize(11);
  return font;
}

constexpr int kOkLeft = 100;
constexpr int kMaxValueWidth = 2000;
constexpr int kOkWidth = 75;

QColor RoleColor(ColorRole role, const QPalette& palette) {
  switch (role) {
    case ColorRole::Highlight:
      // The links: the theme's highlight, darker or lighter where it would not read.
      return ApartFrom(palette.color(QPalette::Active, QPalette::Highlight),
                       palette.color(QPalette::Active, QPalette::Window), kReadableContrast);
    case ColorRole::GrayText:
      return palette.color(QPalette::Disabled, QPalette::WindowText);
    case ColorRole::Black:
      break;
  }
  // The palette's text colour: black in a light theme, and readable in a dark one.
  return palette.color(QPalette::Active, QPalette::WindowText);
}

// The box's fixed texts come from the core in English; shown in the user's language. Stored
// values (the maker's name, addresses, dates) are shown as they are.
const char* const kBoxCaptions[] = {
    QT_TRANSLATE_NOOP("lexarion::AboutDialog", "Author"),
    QT_TRANSLATE_NOOP("lexarion::AboutDialog", "homepage:"),
    QT_TRANSLATE_NOOP("lexarion::AboutDialog", "e-mail (personal):"),
    QT_TRANSLATE_NOOP("lexarion::AboutDialog", "e-mail (work):"),
    QT_TRANSLATE_NOOP("lexarion::AboutDialog", "validation:"),
    QT_TRANSLATE_NOOP("lexarion::AboutDialog", "updated by:"),
};

QString BoxCaption(const std::string& text) {
  for (const char* caption : kBoxCaptions) {
    if (text == caption) return QCoreApplication::translate("lexarion::AboutDialog", caption);
  }
  return ToQt(text);
}

QString LabelText(const InfoLabel& info) { return info.valueColumn ? ToQt(info.text) : BoxCaption(info.text); }

QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  return label;
}

} // namespace

double TodayAsDate() {
  const QDate today = QDate::currentDate();
  return DateFromYmd(today.year(), today.month(), today.day());
}

std::string LocaleShortDate(double date) {
  const std::optional<CivilDate> day = YmdFromDate(date);
  if (!day) return {};
  const QString text = QLocale().toString(QDate(day->year, day->month, day->day), QLocale::ShortFormat);
  return FromQt(text).text;
}

AboutDialog::AboutDialog(RegistryBackend& registry, double today, ShortDateFormatter shortDate,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("FAbout");
  setWindowTitle(tr("About"));
  setFont(DesignFont(font()));
  setWindowIcon(lexarion::ProgramIcon());

  IconLabel = new QLabel(this);
  IconLabel->setObjectName("ProgramIcon");
  IconLabel->setGeometry(8, 16, 32, 32);
  IconLabel->setPixmap(lexarion::ProgramIcon().pixmap(QSize(32, 32), devicePixelRatio()));
  IconLabel->setScaledContents(true);

  ProgramLabel = PlainLabel("Lexarion", this);
  ProgramLabel->setObjectName("LProgram");
  QFont bold = ProgramLabel->font();
  bold.setBold(true);
  ProgramLabel->setFont(bold);
  ProgramLabel->move(64, 16);
  ProgramLabel->adjustSize();

  ReleaseLabel = PlainLabel(tr(kReleaseText), this);
  ReleaseLabel->setObjectName("LRelease");
  ReleaseLabel->move(64, 56);
  ReleaseLabel->adjustSize();

  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setObjectName("BOk");
  OkButton->setGeometry(kOkLeft, 88, kOkWidth, 25);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);

  SetClientSize(std::max(kAboutClientWidth, ReleaseLabel->geometry().right() + 9), kAboutClientHeight);
  CreateMakerBox(registry, today, shortDate);
}

void AboutDialog::SetClientSize(int width, int height) {
  setFixedSize(width, height);
  // Anchored to neither side, the button keeps its centre at the same share of the width.
  const double centre = (kOkLeft + kOkWidth / 2.0) * width / kAboutClientWidth;
  OkButton->move(static_cast<int>(centre - kOkWidth / 2.0 + 0.5), OkButton->y());
}

void AboutDialog::CreateMakerBox(RegistryBackend& registry, double today,
                                 const ShortDateFormatter& shortDate) {
  content_ = BuildMakerBox(registry, kMakerBoxTop, kValidater, today, shortDate);
  if (!content_.placed) {
    buildError_ = MessageToQt(content_.error);
    return;
  }
  AddMakerBox();
}

void AboutDialog::AddMakerBox() {
  MakerBox = new QGroupBox(BoxCaption(kMakerBoxCaption), this);
  MakerBox->setObjectName("MakerBox");

  // Captions wider than their designed column push the value column right, so that no
  // caption is cut off in a font wider than the designed one.
  int captionWidth = kCaptionLabelWidth;
  for (const InfoLabel& info : content_.labels) {
    if (!info.valueColumn) {
      captionWidth = std::max(captionWidth, MakerBox->fontMetrics().horizontalAdvance(LabelText(info)) + 1);
    }
  }
  const int shift = captionWidth - kCaptionLabelWidth;

  std::vector<int> widths;
  const int lineHeight = MakerBox->fontMetrics().height();
  for (const InfoLabel& info : content_.labels) {
    QLabel* label = PlainLabel(LabelText(info), MakerBox);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, RoleColor(info.color, palette));
    label->setPalette(palette);
    if (info.valueColumn) {
      // A damaged stored text may be any length; past a sane width it is cut short, so that
      // the window never asks for an unbounded amount of pixels.
      if (label->fontMetrics().horizontalAdvance(label->text()) > kMaxValueWidth) {
        label->setText(label->fontMetrics().elidedText(label->text(), Qt::ElideRight, kMaxValueWidth));
      }
      const int width = label->fontMetrics().horizontalAdvance(label->text()) + 1;
      label->setGeometry(kValueLabelLeft + shift, info.top, width, lineHeight);
      widths.push_back(width + shift);
    } else {
      label->setAlignment(Qt::AlignRight | Qt::AlignTop);
      label->setGeometry(kCaptionLabelLeft, info.top, captionWidth, lineHeight);
      widths.push_back(captionWidth);
    }
    InfoLabels.push_back(label);
  }

  const MakerBoxLayout layout = LayoutMakerBox(content_, widths, width());
  MakerBox->setGeometry(layout.boxLeft, layout.boxTop, layout.boxWidth, layout.boxHeight);
  // The OK button is anchored to the bottom edge, so it moves down with the growth.
  OkButton->move(OkButton->x(), OkButton->y() + layout.heightGrowth);
  SetClientSize(layout.clientWidth, height() + layout.heightGrowth);
}

void AboutDialog::PlaceAtFirstShow() {
  if (shownInRun_) return;
  shownInRun_ = true;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen->geometry().center());
  move(frame.topLeft());
}

void AboutDialog::ShowModal() {
  PlaceAtFirstShow();
  exec();
}

} // namespace lexarion
