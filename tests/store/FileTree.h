// A folder's files as a map from their paths below it to their bytes, for
// tests that compare an installation before and after an operation, or lay
// one down again.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace file_tree {

using Tree = std::map<std::string, std::string>;

// Every file below `folder` by its path from there (bytes), folders marked.
inline Tree TreeOf(const std::string& folder) {
  namespace fs = std::filesystem;
  Tree tree;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
    const std::string name = fs::relative(e.path(), folder).string();
    if (e.is_directory()) {
      tree[name] = "<folder>";
      continue;
    }
    std::ifstream in(e.path(), std::ios::binary);
    tree[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return tree;
}

// Makes `folder` hold `tree` and nothing else, each file private to the
// user as the program makes the files it keeps (a lock file others may
// open is refused).
inline void LayTree(const std::string& folder, const Tree& tree) {
  namespace fs = std::filesystem;
  // The folder itself stays (a power cut leaves it where it was, the same
  // folder): only what it holds is laid anew.
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  for (const auto& [name, bytes] : tree) {
    const std::string path = folder + "/" + name;
    if (bytes == "<folder>") {
      fs::create_directories(path);
    } else {
      fs::create_directories(fs::path(path).parent_path());
      std::ofstream(path, std::ios::binary) << bytes;
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    }
  }
}

// The paths whose bytes differ between `a` and `b`, or that only one holds.
inline std::vector<std::string> Differing(const Tree& a, const Tree& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) names.push_back(name);
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names.push_back(name);
  return names;
}

}  // namespace file_tree
