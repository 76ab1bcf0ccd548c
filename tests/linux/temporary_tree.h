// A folder of files made for one test and removed after it, a file's text read whole, and the
// trees laid out for the tests before they run (lay_out_fixtures.py).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// The whole text of the file at `path`; empty when it cannot be read.
inline std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Real machines' trees are laid out from their reports in the folder beside the project; where it
// is absent, they are not, and the tests that need them are skipped.
inline bool RealMachinesLaidOut() {
  return std::filesystem::is_directory(JACKREPORT_FIXTURE_TREES "/machines");
}
#define SKIP_UNLESS_LAID_OUT(path)                              \
  if (!std::filesystem::exists(path) && !RealMachinesLaidOut()) \
  GTEST_SKIP() << (path) << " is a real machine's, and their reports are not there"

class TemporaryTree {
 public:
  TemporaryTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jackreport-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    root_ = pattern;
  }
  ~TemporaryTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TemporaryTree(const TemporaryTree&) = delete;
  TemporaryTree& operator=(const TemporaryTree&) = delete;

  // Writes `content` to the file at `relative`, making the folders on the way.
  void Write(const std::string& relative, std::string_view content) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  void MakeFolder(const std::string& relative) const {
    std::filesystem::create_directories(root_ / relative);
  }

  std::string Path() const { return root_.string(); }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

 private:
  std::filesystem::path root_;
};
