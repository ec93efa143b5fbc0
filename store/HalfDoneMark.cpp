#include "store/HalfDoneMark.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/KeyValueLines.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "store/DataFiles.h"
#include "store/OperationRecord.h"
#include "store/YearFolder.h"

std::string ProgramYearJournalPath(const std::string& programFolder) {
  return JoinPath(programFolder, std::string("yearop") + DataFormatMajor() + ".jnl");
}

std::string HalfDoneMarkName(const std::string& yy) {
  return "yearop" + std::string(DataFormatMajor()) + yy + ".run";
}

std::string HalfDoneMarkPath(const std::string& folder, const std::string& yy) {
  return JoinPath(folder, HalfDoneMarkName(yy));
}

std::string ProgramFolderTag(const std::string& programFolder) {
  // The folder as its owner opens it, looked at as opened.
  const OwnedFolder folder = OwnedFolder::Open(programFolder);
  struct stat st {};
  if (!folder.IsOpen() || ::fstat(folder.Descriptor(), &st) != 0) return "0.0";
  char tag[48];
  std::snprintf(tag, sizeof tag, "%llx.%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  return tag;
}

namespace {

KeyValueText MarkLines(const HalfDoneMark& mark) {
  KeyValueText lines(LineValues::kNames);
  lines.Add("Operation = ", mark.operation);
  lines.Add("Year = ", mark.year);
  lines.Add("Program Folder = ", mark.programFolder);
  lines.Add("Tag = ", mark.tag);
  return lines;
}

}  // namespace

std::string FormatHalfDoneMark(const HalfDoneMark& mark) { return MarkLines(mark).Text(); }

Outcome ParseHalfDoneMark(const std::string& text, HalfDoneMark* mark) {
  *mark = HalfDoneMark{};
  const Outcome read = ForEachKeyValueLine(text, [&](const std::string& key, const std::string& value) {
    std::string* field = strcasecmp(key.c_str(), "Operation") == 0        ? &mark->operation
                         : strcasecmp(key.c_str(), "Year") == 0           ? &mark->year
                         : strcasecmp(key.c_str(), "Program Folder") == 0 ? &mark->programFolder
                         : strcasecmp(key.c_str(), "Tag") == 0            ? &mark->tag
                                                                          : nullptr;
    if (!field) return Outcome::Failed("an unknown line \"" + key + "\"");
    // A value given twice is a damaged mark, not the last of two.
    if (!field->empty()) return Outcome::Failed("\"" + key + "\" given twice");
    *field = value;
    return Outcome();
  });
  if (!read) return read;
  // A write cut short (a power cut before its flush) must never read as a
  // whole mark naming a shorter path: every line is there, the last one
  // ended.
  if (text.empty() || text.back() != '\n' || mark->tag.empty()) return Outcome::Failed("it was cut short");
  const bool kindOk = mark->operation == "Restore" || mark->operation == "Rollover" ||
                      mark->operation == "Conversion";
  const bool yearOk = mark->year.size() == 4 && std::strspn(mark->year.c_str(), "0123456789") == 4;
  if (!kindOk || !yearOk || mark->programFolder.empty() || mark->programFolder[0] != '/')
    return Outcome::Failed("it is not the mark of a year operation");
  return Outcome();
}

Outcome WriteHalfDoneMark(const std::string& folder, const std::string& yy, const HalfDoneMark& mark) {
  const std::string path = HalfDoneMarkPath(folder, yy);
  // A mark whose program folder would read back as another folder (or as
  // lines of its own) is never written.
  if (const Outcome lines = MarkLines(mark).Refusal(); !lines)
    return Outcome::Failed("The mark " + path + " was not written: " + lines.Text());
  const std::string text = FormatHalfDoneMark(mark);
  StopPoint(path.c_str());
  // Written in place, synced, and the folder flushed: on the disk before
  // any file of the year moves. Cut short, it is a mark that cannot be read,
  // which refuses the year all the same and is removed with the operation's
  // undo (a temporary copy would be a stray file in a folder the undo
  // removes).
  return WriteOperationRecordInPlace(path, text);
}

Outcome ReadHalfDoneMark(const std::string& folder, const std::string& yy, HalfDoneMark* mark) {
  return ReadHalfDoneMark(OwnedFolder::Open(folder), yy, mark);
}

Outcome ReadHalfDoneMark(const OwnedFolder& folder, const std::string& yy, HalfDoneMark* mark) {
  *mark = HalfDoneMark{};
  // Only this program writes the mark, under this very name: no other
  // spelling of it is looked for (every open of a year asks, and a search
  // of the folder's names would cost each open a read of the folder).
  // A mark is a few lines; anything longer is not one.
  const RecordText read = ReadOperationRecord(folder, HalfDoneMarkName(yy));
  if (read.answer == RecordRead::kNone) return Outcome();
  if (read.answer != RecordRead::kRead) return Outcome::Failed(read.reason, read.error);
  const Outcome parsed = ParseHalfDoneMark(read.text, mark);
  // Its name gives the year: another year's mark never acts here.
  if (parsed && mark->year.compare(2, 2, yy) != 0) {
    const std::string year = mark->year;
    *mark = HalfDoneMark{};
    return Outcome::Failed("it names fiscal year " + year + ", not the year its name gives");
  }
  return parsed;
}

bool IsHalfDoneMarkOf(const HalfDoneMark& mark, const std::string& programFolder) {
  if (mark.programFolder == programFolder) return true;
  const std::string tag = ProgramFolderTag(programFolder);
  return tag != "0.0" && mark.tag == tag;
}

namespace {

// Removes the mark when `ours` says it is the program folder's to remove.
// One read and refused (cut short, damaged) lies where the program
// folder's own operation wrote its mark: it is taken for that one. One
// that cannot be read (its read failed, or a link, a folder or a second
// name of another file stands under its name) may be any program
// folder's, and stays.
Outcome RemoveMarkIf(const OwnedFolder& open, const std::string& yy,
                     const std::function<bool(const HalfDoneMark&)>& ours) {
  const std::string& folder = open.Path();
  const std::string name = HalfDoneMarkName(yy);
  const Look look = open.LookAt(name, LookFor::kFile);
  if (look.NotThere()) return Outcome();
  // The look failed, not a removal: the folder cannot be read (or a folder
  // above it searched).
  if (look.answer == LookAnswer::kCannotLook) {
    if (!look.where.empty() && look.where != folder)
      return Outcome::Failed(LookText(folder, look) + "; " + LookMend(look), look.error);
    return Outcome::Failed(YearFolderUnreadableText(folder, look.error), look.error);
  }
  // Read as written, whatever year it names: a whole mark of another
  // program folder stays even where its year is not this folder's.
  const RecordText got = ReadOperationRecord(open, name);
  if (got.answer == RecordRead::kNone) return Outcome();
  if (got.answer != RecordRead::kRead) return Outcome::Failed(got.why, got.error);
  HalfDoneMark mark;
  const Outcome read = ParseHalfDoneMark(got.text, &mark);
  if (read && !ours(mark)) return Outcome();
  return RemoveOperationRecord(open, name);
}

}  // namespace

Outcome RemoveHalfDoneMark(const OwnedFolder& folder, const std::string& yy, const std::string& programFolder) {
  return RemoveMarkIf(folder, yy, [&](const HalfDoneMark& m) { return IsHalfDoneMarkOf(m, programFolder); });
}

Outcome RemoveHalfDoneMark(const std::string& folder, const std::string& yy, const std::string& programFolder) {
  return RemoveHalfDoneMark(OwnedFolder::Open(folder), yy, programFolder);
}
