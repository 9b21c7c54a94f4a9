#pragma once
// Dictionary -> Recent files: the last dictionaries opened or saved, newest first (UTF-8
// paths). Items of files that are gone are greyed out; files come and go while the program
// runs, so whether each still exists is asked every time the menu shows.

#include <QMenu>

#include <string>
#include <vector>

namespace lexarion {

class RecentFilesMenu final : public QMenu {
  Q_OBJECT
 public:
  explicit RecentFilesMenu(QWidget* parent);

  const std::vector<std::string>& Files() const { return files_; }
  void SetFiles(std::vector<std::string> files);
  // Puts a file just opened or saved at the front.
  void Remember(const QString& fileName);

 signals:
  void FileChosen(const QString& fileName);

 private:
  void Fill();

  std::vector<std::string> files_;
};

} // namespace lexarion
