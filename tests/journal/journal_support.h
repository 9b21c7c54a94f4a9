#pragma once
// A folder with a dictionary file and a state folder of its own, for the journal's tests.

#include <stdlib.h>

#include <string>

#include "document/document.h"
#include "files/dictionary_io.h"
#include "files/temp_dir.h"
#include "journal/journal.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "support/dictionary_builder.h"

namespace lexarion::testing {

class JournalTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    const char* old = ::getenv("XDG_STATE_HOME");
    oldState_ = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_STATE_HOME", Path("state").c_str(), 1);
  }
  void TearDown() override {
    if (oldState_) {
      ::setenv("XDG_STATE_HOME", oldState_->c_str(), 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
    TempDirTest::TearDown();
  }

  // Saves `words` (sorted first) as the file `name` and loads it back, as the window opens it.
  Dictionary Base(const std::string& name, EntryList words, bool unicode = false) {
    const Dictionary dic = MakeDictionary(std::move(words), unicode ? Collation::For("cs") : nullptr);
    EXPECT_TRUE(SaveDictionary(dic, Path(name), "Base", true).saved);
    Dictionary loaded;
    EXPECT_EQ(LoadInto(loaded, Path(name)).status, LoadStatus::Loaded);
    return loaded;
  }

 private:
  std::optional<std::string> oldState_;
};

} // namespace lexarion::testing
