// Fuzzes the TSV reader, the import merge behind it and the TSV round trip.

#include <cstddef>
#include <cstdint>

#include "exchange_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexarion;
  return fuzz::FuzzReader<TsvReader>(std::string_view(reinterpret_cast<const char*>(data), size),
                                     ImportFormat::Tsv, TextExportFormat::Tsv);
}
