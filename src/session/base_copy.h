#pragma once
// A copy of the dictionary's file as it was loaded or last saved, kept in the state folder
// (private to the user) so that a merge with what another program wrote over the file has the
// version both began from. The copy is trusted only while its bytes are those the session
// recorded for the file (the journal's base identity).

#include <optional>
#include <string>

#include "files/file_identity.h"
#include "model/dictionary.h"

namespace lexarion {

class BaseCopy {
 public:
  BaseCopy() = default;
  ~BaseCopy();
  BaseCopy(const BaseCopy&) = delete;
  BaseCopy& operator=(const BaseCopy&) = delete;

  // Copies `path`, which was read or written as `identity`, into the state folder; the copy is
  // kept only when its bytes are those. `utf8Text`: the file was read as UTF-8 text. A copy
  // that cannot be made leaves none.
  void Keep(const std::string& path, const FileIdentity& identity, bool utf8Text);
  // The copy loaded (bounded as every load), when its bytes are still those of `identity`.
  std::optional<Dictionary> Load(const FileIdentity& identity) const;
  // The copy goes (a clean close, another file opened).
  void Remove();
  // Where the copy of `path` is kept (tests).
  static std::string PathFor(const std::string& path);

 private:
  std::string copy_;
  bool utf8Text_ = false;
};

} // namespace lexarion
