/*
 * Loads dictionary files for the tool's commands, turning each load outcome into messages on `err`
 * and a success flag. `RunLoadOptions` holds one `LoadOptions` shared by the running command, so
 * whatever options are set there before a `Load` decide how it reads the file.
 */
#include "tool_support.h"

#include "files/dictionary_io.h"
#include "files/display_text.h"

namespace lexarion {

namespace {

constexpr std::string_view kPrefix = kToolPrefix;

} // namespace

LoadOptions& RunLoadOptions() {
  static LoadOptions options;
  return options;
}

bool Load(Dictionary& dic, const std::string& file, std::ostream& err, bool* warned) {
  LoadResult result = LoadDictionary(file, RunLoadOptions());
  switch (result.status) {
    case LoadStatus::Loaded:
      dic = std::move(result.dictionary);
      if (!result.warning.empty()) err << "warning: " << result.warning << '\n';
      if (result.looksUtf8) {
        err << "warning: \"" << DisplayText(file) << "\" looks like UTF-8 text without a byte-order mark and was "
            << "read as Windows-1250; give --utf-8 to read it as a Unicode dictionary\n";
      }
      // Only the loader's own warning sets `warned`; the UTF-8 hint alone leaves it false.
      if (warned != nullptr) *warned = !result.warning.empty();
      return true;
    case LoadStatus::OpenError:
      err << kPrefix << result.message << '\n';  // already names the file
      return false;
    case LoadStatus::UnknownFormat:
    case LoadStatus::ReadError:
      err << kPrefix << DisplayText(file) << ": " << result.message << '\n';
      return false;
    // No message is written, so a cancelled load fails silently.
    case LoadStatus::Cancelled:  // the tool's loads have no progress to cancel them
      return false;
  }
  // Reached only for a status value none of the cases name.
  return false;
}

} // namespace lexarion
