#include "store/PowerCut.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

#include "store/FailingCalls.h"

namespace power_cut {
namespace {

namespace fs = std::filesystem;

// A file or folder, as the disk held it when the recording began (one
// made later: empty).
struct Node {
  bool folder = false;
  std::string bytes;
  std::map<std::string, int> names;  // a folder's: name to node
};

enum class Op { kWrite, kTruncate, kSync, kName, kUnname, kMove };

struct Step {
  Op op;
  int node;               // the file written, cut or flushed; the folder named in
  long long offset = 0;   // a write's place, a cut's size
  std::string bytes;      // a write's bytes
  std::string name;       // kName, kUnname; kMove's old name
  std::string to;         // kMove's new name
  int target = -1;        // the node kName and kMove name
  int pair = -1;          // a move between two folders: the step of the other folder
  std::string what;       // for a report
};

struct Recording {
  std::string folder;
  std::vector<Node> nodes;
  std::map<std::pair<dev_t, ino_t>, int> byInode;
  std::vector<Step> steps;
  int unknown = 0;
} rec;

bool splitMoves = std::getenv("KESTROVA_POWER_CUT_SPLIT_MOVES") != nullptr;
bool unordered = false;

int NodeOfStat(const struct stat& st) {
  const auto found = rec.byInode.find({st.st_dev, st.st_ino});
  return found == rec.byInode.end() ? -1 : found->second;
}

int NodeOfPath(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? NodeOfStat(st) : -1;
}

int NodeOfFd(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? NodeOfStat(st) : -1;
}

// A new node for what `path` names now; its bytes are those given.
int AddNode(const std::string& path, bool folder, std::string bytes) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return -1;
  rec.nodes.push_back(Node{folder, std::move(bytes), {}});
  const int node = static_cast<int>(rec.nodes.size()) - 1;
  rec.byInode[{st.st_dev, st.st_ino}] = node;
  return node;
}

std::string Contents(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

// The tree below `path` as the disk holds it now.
int Walk(const std::string& path) {
  std::error_code ec;
  if (fs::is_symlink(path, ec)) return -1;
  if (!fs::is_directory(path, ec)) return AddNode(path, false, Contents(path));
  const int node = AddNode(path, true, {});
  for (const auto& e : fs::directory_iterator(path, ec)) {
    const int child = Walk(e.path().string());
    if (child >= 0) rec.nodes[static_cast<std::size_t>(node)].names[e.path().filename().string()] = child;
  }
  return node;
}

// A path's folder and its own name.
std::pair<std::string, std::string> Split(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string Below(const std::string& path) {
  if (path == rec.folder) return ".";
  return path.compare(0, rec.folder.size(), rec.folder) == 0 ? path.substr(std::min(path.size(), rec.folder.size() + 1))
                                                                : path;
}

std::string PathOfFd(int fd) {
  char link[64], path[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  return n > 0 ? Below(std::string(path, static_cast<std::size_t>(n))) : std::string("?");
}

void Add(Step step) {
  if (step.node < 0) {
    ++rec.unknown;
    return;
  }
  rec.steps.push_back(std::move(step));
}

void Heard(const failing_calls::Change& c) {
  using K = failing_calls::Change;
  switch (c.kind) {
    case K::kWrite:
      Add({Op::kWrite, NodeOfFd(c.fd), c.offset, std::string(static_cast<const char*>(c.bytes), c.size), {}, {}, -1, -1,
           "write " + PathOfFd(c.fd) + " @" + std::to_string(c.offset) + "+" + std::to_string(c.size)});
      return;
    case K::kTruncate:
      Add({Op::kTruncate, NodeOfFd(c.fd), c.offset, {}, {}, {}, -1, -1,
           "cut " + PathOfFd(c.fd) + " to " + std::to_string(c.offset)});
      return;
    case K::kSync:
      Add({Op::kSync, NodeOfFd(c.fd), 0, {}, {}, {}, -1, -1, "flush " + PathOfFd(c.fd)});
      return;
    case K::kMade: {
      struct stat st;
      const bool folder = ::lstat(c.path, &st) == 0 && S_ISDIR(st.st_mode);
      const auto [parent, name] = Split(c.path);
      const int dir = NodeOfPath(parent);
      Add({Op::kName, dir, 0, {}, name, {}, AddNode(c.path, folder, {}), -1, "make " + Below(c.path)});
      return;
    }
    case K::kRenamed:
    case K::kLinked: {
      int node = NodeOfPath(c.path);
      if (node < 0) {
        // Made outside the folder and moved in: its bytes are taken as on
        // the disk.
        ++rec.unknown;
        return;
      }
      const auto [toFolder, toName] = Split(c.path);
      const auto [fromFolder, fromName] = Split(c.from);
      const int to = NodeOfPath(toFolder);
      const std::string what = (c.kind == K::kLinked ? "link " : "rename ") + Below(c.from) + " " + Below(c.path);
      if (c.kind == K::kRenamed && toFolder == fromFolder) {
        Add({Op::kMove, to, 0, {}, fromName, toName, node, -1, what});
        return;
      }
      Add({Op::kName, to, 0, {}, toName, {}, node, -1, what});
      if (c.kind == K::kRenamed && c.from != nullptr && fromFolder.compare(0, rec.folder.size(), rec.folder) == 0) {
        // A move between two folders reaches the disk whole or not at all
        // (one transaction of the file system's journal): the name leaves
        // its old folder only with its arrival in the new one.
        const int arrival = static_cast<int>(rec.steps.size()) - 1;
        Add({Op::kUnname, NodeOfPath(fromFolder), 0, {}, fromName, {}, -1, arrival, what + " (its old folder)"});
        rec.steps[static_cast<std::size_t>(arrival)].pair = static_cast<int>(rec.steps.size()) - 1;
      }
      return;
    }
    case K::kRemoved: {
      const auto [parent, name] = Split(c.path);
      Add({Op::kUnname, NodeOfPath(parent), 0, {}, name, {}, -1, -1, "remove " + Below(c.path)});
      return;
    }
  }
}

// A file's bytes after `op`.
void Apply(std::string& bytes, const Step& op, std::size_t keep = std::string::npos) {
  if (op.op == Op::kTruncate) {
    bytes.resize(static_cast<std::size_t>(op.offset));
    return;
  }
  const std::size_t at = static_cast<std::size_t>(op.offset);
  const std::size_t size = std::min(keep, op.bytes.size());
  if (bytes.size() < at + size) bytes.resize(at + size, '\0');
  bytes.replace(at, size, op.bytes, 0, size);
}

// A folder's names after `op`.
void Apply(std::map<std::string, int>& names, const Step& op) {
  if (op.op == Op::kName) {
    names[op.name] = op.target;
  } else if (op.op == Op::kUnname) {
    names.erase(op.name);
  } else if (op.op == Op::kMove) {
    names.erase(op.name);
    names[op.to] = op.target;
  }
}

// Every node as its last flush left it, and the steps since (by number).
struct Cut {
  std::vector<std::string> bytes;
  std::vector<std::map<std::string, int>> names;
  std::vector<std::vector<int>> later;
  std::vector<bool> durable;  // by step
};

const Step& StepAt(int i) { return rec.steps[static_cast<std::size_t>(i)]; }

// Makes the later steps of node `n` durable.
void Flush(Cut& cut, std::size_t n) {
  for (const int i : cut.later[n]) {
    if (cut.durable[static_cast<std::size_t>(i)]) continue;
    cut.durable[static_cast<std::size_t>(i)] = true;
    if (rec.nodes[n].folder)
      Apply(cut.names[n], StepAt(i));
    else
      Apply(cut.bytes[n], StepAt(i));
  }
  cut.later[n].clear();
}

Cut After(int k) {
  Cut cut;
  for (const Node& n : rec.nodes) {
    cut.bytes.push_back(n.bytes);
    cut.names.push_back(n.names);
  }
  cut.later.resize(rec.nodes.size());
  cut.durable.assign(rec.steps.size(), false);
  for (int i = 0; i < k && i < static_cast<int>(rec.steps.size()); ++i) {
    const Step& s = StepAt(i);
    const std::size_t n = static_cast<std::size_t>(s.node);
    if (s.op != Op::kSync) {
      cut.later[n].push_back(i);
      continue;
    }
    // A move between folders is made durable by the flush of either.
    for (const int j : cut.later[n]) {
      const int other = StepAt(j).pair;
      if (other < 0 || other >= k || cut.durable[static_cast<std::size_t>(other)]) continue;
      const std::size_t m = static_cast<std::size_t>(StepAt(other).node);
      std::vector<int>& theirs = cut.later[m];
      // Their steps up to the move go with it, in order.
      const auto upTo = std::find(theirs.begin(), theirs.end(), other);
      std::vector<int> first(theirs.begin(), upTo + (upTo == theirs.end() ? 0 : 1));
      theirs.erase(theirs.begin(), upTo + (upTo == theirs.end() ? 0 : 1));
      std::swap(theirs, first);
      Flush(cut, m);
      theirs = std::move(first);
    }
    Flush(cut, n);
  }
  return cut;
}

enum class Choice { kNone, kAll, kSome, kTorn };

// One disk: `everywhere` says what each node keeps of its later steps, or
// `rng` picks it node by node.
file_tree::Tree Disk(const Cut& cut, Choice everywhere, std::mt19937* rng) {
  const std::size_t count = rec.nodes.size();
  // The folders' names first: how many of its later changes each keeps.
  std::vector<std::size_t> prefix(count, 0);
  std::vector<std::size_t> place(rec.steps.size(), 0);  // a step's place among its node's later ones
  for (std::size_t n = 0; n < count; ++n) {
    const std::vector<int>& later = cut.later[n];
    if (!rec.nodes[n].folder) continue;
    prefix[n] = everywhere == Choice::kNone ? 0 : later.size();
    if (rng && !later.empty()) prefix[n] = (*rng)() % (later.size() + 1);
    for (std::size_t i = 0; i < later.size(); ++i) place[static_cast<std::size_t>(later[i])] = i;
  }
  // A move between two folders is one change of both, as a journaling file
  // system makes it: a folder's changes end before a move the other folder's
  // do not reach. (KESTROVA_POWER_CUT_SPLIT_MOVES: the name may reach its new
  // folder before it leaves its old one, as on a file system without a
  // journal.)
  for (bool shrunk = !splitMoves && !unordered; shrunk;) {
    shrunk = false;
    for (std::size_t n = 0; n < count; ++n) {
      for (std::size_t i = 0; i < prefix[n]; ++i) {
        const int other = StepAt(cut.later[n][i]).pair;
        if (other < 0 || cut.durable[static_cast<std::size_t>(other)]) continue;
        const std::size_t m = static_cast<std::size_t>(StepAt(other).node);
        if (place[static_cast<std::size_t>(other)] < prefix[m]) continue;
        prefix[n] = i;
        shrunk = true;
      }
    }
  }
  std::vector<bool> kept = cut.durable;
  for (std::size_t n = 0; n < count; ++n) {
    if (!rec.nodes[n].folder) continue;
    const std::vector<int>& later = cut.later[n];
    for (std::size_t i = 0; i < later.size(); ++i)
      kept[static_cast<std::size_t>(later[i])] =
          !unordered ? i < prefix[n] : everywhere == Choice::kAll || (rng && (*rng)() % 2 == 0);
  }
  std::vector<std::string> bytes(count);
  std::vector<std::map<std::string, int>> names(count);
  for (std::size_t n = 0; n < count; ++n) {
    const std::vector<int>& later = cut.later[n];
    if (rec.nodes[n].folder) {
      names[n] = cut.names[n];
      for (std::size_t i = 0; i < later.size(); ++i) {
        if (!kept[static_cast<std::size_t>(later[i])]) continue;
        const Step& s = StepAt(later[i]);
        // A name leaves its old folder only with its arrival in the new.
        if (s.op == Op::kUnname && s.pair >= 0 && !kept[static_cast<std::size_t>(s.pair)]) continue;
        Apply(names[n], s);
      }
      continue;
    }
    bytes[n] = cut.bytes[n];
    Choice choice = everywhere;
    if (rng) choice = static_cast<Choice>((*rng)() % 4);
    for (std::size_t i = 0; i < later.size(); ++i) {
      const Step& s = StepAt(later[i]);
      const bool last = i + 1 == later.size();
      if (choice == Choice::kNone || (choice == Choice::kSome && (*rng)() % 2 == 0)) continue;
      if (choice == Choice::kTorn && last) {
        if (s.op == Op::kWrite && s.bytes.size() > 1) Apply(bytes[n], s, 1 + (*rng)() % (s.bytes.size() - 1));
        continue;
      }
      Apply(bytes[n], s);
    }
  }
  file_tree::Tree tree;
  // The folders from the recorded one down, each once.
  std::vector<std::pair<int, std::string>> folders{{0, ""}};
  std::vector<bool> seen(count, false);
  while (!folders.empty()) {
    const auto [node, path] = folders.back();
    folders.pop_back();
    if (seen[static_cast<std::size_t>(node)]) continue;
    seen[static_cast<std::size_t>(node)] = true;
    for (const auto& [name, child] : names[static_cast<std::size_t>(node)]) {
      const std::string below = path.empty() ? name : path + "/" + name;
      if (rec.nodes[static_cast<std::size_t>(child)].folder) {
        tree[below] = "<folder>";
        folders.emplace_back(child, below);
      } else {
        tree[below] = bytes[static_cast<std::size_t>(child)];
      }
    }
  }
  return tree;
}

}  // namespace

void Record(const std::string& folder) {
  rec = Recording{};
  rec.folder = folder;
  Walk(folder);
  failing_calls::Watch(folder);
  failing_calls::Observe(&Heard);
}

int Stop() {
  failing_calls::Observe(nullptr);
  return static_cast<int>(rec.steps.size());
}

int Unknown() { return rec.unknown; }

bool SplitMoves(bool on) { return std::exchange(splitMoves, on); }

bool Unordered(bool on) { return std::exchange(unordered, on); }

std::string Describe(int k) {
  return k >= 0 && k < static_cast<int>(rec.steps.size()) ? rec.steps[static_cast<std::size_t>(k)].what
                                                           : std::string("the end");
}

std::vector<file_tree::Tree> Disks(int k, int count, std::mt19937& rng) {
  const Cut cut = After(k);
  std::vector<file_tree::Tree> disks;
  const auto add = [&](file_tree::Tree tree) {
    if (std::find(disks.begin(), disks.end(), tree) == disks.end()) disks.push_back(std::move(tree));
  };
  add(Disk(cut, Choice::kNone, nullptr));
  if (count > 1) add(Disk(cut, Choice::kAll, nullptr));
  for (int tries = 0; static_cast<int>(disks.size()) < count && tries < 3 * count; ++tries)
    add(Disk(cut, Choice::kSome, &rng));
  return disks;
}

}  // namespace power_cut
