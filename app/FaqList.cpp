#include "app/FaqList.h"
#include "common/OwnedFolder.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/DlgUtil.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/RegularFile.h"
#include "common/StrUtil.h"
#include "common/UnitVocab.h"

FaqList* LoadedFaqList = nullptr;

namespace {

constexpr std::size_t kNumberOffset = 16, kPathOffset = 24, kQuestionOffset = 182, kAnswerFileOffset = 439;

void CopyField(const unsigned char* bytes, std::size_t size, char* out) {
  std::memcpy(out, bytes, size);
  out[size - 1] = '\0';
}

bool HasFaqExtension(const std::string& name) {
  return name.size() > 4 && EndsWithNoCase(name, ".FAQ");
}

// The most a question file is taken to hold: its header and an answer
// many times longer than any shipped.
constexpr long long kFaqFileLimit = 1 << 20;

// One question file, read whole from the open FAQ folder `folder`: only a
// regular file within its bound, looked at before it is opened (never
// through a link, never a device or a FIFO). False with `why` when it
// cannot be read.
bool ReadFaqFile(int folder, const std::string& name, std::string* bytes, std::string* why) {
  return ReadRegularFileAt(folder, name, kFaqFileLimit, bytes, why);
}

// Reads one file's header; false when the file cannot be read (`why` says
// why) or is damaged (`why` empty: short, or an answer length that is
// negative or runs past the end of the file).
bool ReadHeader(int folder, const std::string& name, FaqEntry& entry, std::string* why) {
  std::string bytes;
  if (!ReadFaqFile(folder, name, &bytes, why)) return false;
  if (bytes.size() < kFaqHeaderSize) return false;
  DecodeFaqHeader(reinterpret_cast<const unsigned char*>(bytes.data()), entry);
  const long long room = static_cast<long long>(bytes.size()) - static_cast<long long>(kFaqHeaderSize);
  return entry.answerLength >= 0 && entry.answerLength <= room;
}

// An answer file a header names is a file of the FAQ folder itself: a
// name with a folder in it, or "." or "..", leads elsewhere.
bool OneNameInTheFolder(const char* name) {
  const std::string n = name;
  return !n.empty() && n != "." && n != ".." && n.find_first_of("/\\") == std::string::npos;
}

// A question whose level also holds sub-categories moves into "General"
// (character code 1 until the sort has placed it first).
void MarkGeneralCategories(FaqList& list) {
  for (int i = 0; i < list.count; ++i) {
    char* path = list.entries[i].path;
    const char* last = std::strrchr(path, '/');
    if (last == nullptr) continue;
    const std::size_t parentLen = static_cast<std::size_t>(last - path);
    for (int j = 0; j < list.count; ++j) {
      if (j == i) continue;
      const char* other = list.entries[j].path;
      if (strncasecmp(other, path, parentLen) != 0 || std::strlen(other) < parentLen + 1) continue;
      if (std::strchr(other + parentLen + 1, '/') == nullptr) continue;
      const std::string parent(path, parentLen);
      const std::string label(last);
      std::snprintf(path, kFaqPathSize, "%s%s\x01%s", parent.c_str(), parent.empty() ? "" : "/", label.c_str());
      break;
    }
  }
}

void SortByPath(FaqList& list) {
  for (int i = 0; i < list.count; ++i)
    for (int j = i + 1; j < list.count; ++j)
      if (std::strcmp(list.entries[j].path, list.entries[i].path) < 0) std::swap(list.entries[i], list.entries[j]);
}

void NameGeneral(FaqEntry& entry) {
  char* mark = std::strchr(entry.path, '\x01');
  if (mark == nullptr) return;
  const std::string head(entry.path, static_cast<std::size_t>(mark - entry.path));
  const std::string tail(mark + 1);
  std::snprintf(entry.path, sizeof entry.path, "%sGeneral%s", head.c_str(), tail.c_str());
}

}  // namespace

void DecodeFaqHeader(const unsigned char* bytes, FaqEntry& entry) {
  entry.answerLength = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[4]) | (bytes[5] << 8) |
                                                 (bytes[6] << 16) | (static_cast<std::uint32_t>(bytes[7]) << 24));
  CopyField(bytes + kNumberOffset, sizeof entry.number, entry.number);
  CopyField(bytes + kPathOffset, sizeof entry.path, entry.path);
  CopyField(bytes + kQuestionOffset, sizeof entry.question, entry.question);
  CopyField(bytes + kAnswerFileOffset, sizeof entry.answerFile, entry.answerFile);
}

void EncodeFaqHeader(const FaqEntry& entry, unsigned char* bytes) {
  std::memset(bytes, 0, kFaqHeaderSize);
  const auto length = static_cast<std::uint32_t>(entry.answerLength);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<unsigned char>(length >> (8 * i));
  std::memcpy(bytes + kNumberOffset, entry.number, sizeof entry.number);
  std::memcpy(bytes + kPathOffset, entry.path, sizeof entry.path);
  std::memcpy(bytes + kQuestionOffset, entry.question, sizeof entry.question);
  std::memcpy(bytes + kAnswerFileOffset, entry.answerFile, sizeof entry.answerFile);
}

FaqList* ReadFaqFiles(const char* folder) {
  ShowWaitCursor(1);
  std::vector<std::string> names;
  // The shipped folder of question files, listed and read through its
  // owner.
  const OwnedFolder faq = OwnedFolder::OpenPicked(folder);
  std::vector<OwnedFolder::Entry> listed;
  (void)faq.List(&listed);
  for (const OwnedFolder::Entry& e : listed)
    if (HasFaqExtension(e.name) && e.kind == OwnedFolder::EntryKind::kFile) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  std::vector<FaqEntry> entries;
  for (const std::string& name : names) {
    FaqEntry entry;
    std::string why;
    if (!ReadHeader(faq.Descriptor(), name, entry, &why)) {
      const std::string text = why.empty() ? "The question file " + name + " is damaged and was skipped"
                                           : "The question file " + name + " cannot be read (" + why + ") and was skipped";
      DispMessage(text.c_str(), MSG_ERROR);
      continue;
    }
    ExpandTextMacros(entry.path, sizeof entry.path);
    ExpandTextMacros(entry.question, sizeof entry.question);
    entries.push_back(entry);
  }
  ShowWaitCursor(0);
  if (entries.empty()) {
    DispMessage("No FAQs were found", MSG_ERROR);
    return nullptr;
  }
  auto* list = new FaqList;
  list->count = static_cast<int>(entries.size());
  list->entries = new FaqEntry[entries.size()];
  std::copy(entries.begin(), entries.end(), list->entries);
  MarkGeneralCategories(*list);
  SortByPath(*list);
  for (int i = 0; i < list->count; ++i) NameGeneral(list->entries[i]);
  return list;
}

void FreeFaqList(FaqList* list) {
  if (list == nullptr) return;
  delete[] list->entries;
  delete list;
}

int ReadFaqAnswer(const char* folder, const FaqEntry& entry, CString* answer, CString* error) {
  // The header names its answer file: only a file of the FAQ folder, read
  // through the folder opened, is ever read for it.
  std::string bytes, why;
  if (!OneNameInTheFolder(entry.answerFile)) {
    why = "it names a file outside the FAQ folder";
  } else {
    const OwnedFolder faq = OwnedFolder::OpenPicked(folder);
    if (!faq.IsOpen()) why = LookText(folder, faq.Opened());
    else (void)ReadFaqFile(faq.Descriptor(), entry.answerFile, &bytes, &why);
  }
  if (!why.empty()) {
    const std::string item = std::string("FAQ input file ") + entry.answerFile + " (" + why + ")";
    FormatErrorTextStr(*error, ERR_OPEN, item.c_str());
    return 0;
  }
  if (entry.answerLength < 0) {
    FormatErrorTextStr(*error, ERR_ALLOC, "FAQ answer");
    return 0;
  }
  if (bytes.size() < kFaqHeaderSize + static_cast<std::size_t>(entry.answerLength)) {
    FormatErrorTextStr(*error, ERR_READ, "FAQ answer");
    return 0;
  }
  std::string text = bytes.substr(kFaqHeaderSize, static_cast<std::size_t>(entry.answerLength));
  text.resize(std::strlen(text.c_str()));
  // The macros may lengthen the answer by up to 100 characters.
  std::vector<char> expanded(text.size() + 101, '\0');
  std::memcpy(expanded.data(), text.c_str(), text.size() + 1);
  ExpandTextMacros(expanded.data(), expanded.size());
  *answer = expanded.data();
  return 1;
}
