/*
 * Gives each test its own folder, made by mkdtemp under the system temporary directory and deleted
 * in TearDown. Helpers name files in it, write and read whole files as raw bytes, count its
 * entries and run a job through Unprivileged.
 */
#pragma once
// A fresh folder per test, removed afterwards, with small file helpers.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "support/unprivileged.h"

namespace lexarion::testing {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "lexarion-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place; a failure ends the test here.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // Owner permissions are added back first so that a folder a test made unreadable or unwritable
    // can still be removed; errors are ignored.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::size_t FileCount() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++n;
    return n;
  }
  static std::string Unprivileged(const std::function<std::string()>& job) {
    return ::lexarion::Unprivileged(job);
  }

  std::filesystem::path dir_;
};

} // namespace lexarion::testing
