#include "exchange/Transfer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "common/ConfigFile.h"
#include "common/ErrorText.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OwnedFolder.h"
#include "platform/base/OwnFile.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/UnitSettings.h"
#include "common/UnitVocab.h"
#include "common/Version.h"
#include "exchange/ChosenFolder.h"
#include "exchange/SiblingProgram.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"

namespace {

std::string InFolder(const char* folder, const char* name) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  return path + name;
}

std::string ErrorText(ErrorTextIndex index, const char* item) {
  char text[MAX_PATH + 64];
  FormatErrorText(text, index, item);
  return text;
}

// What stands under a name the transfer writes. The folder may be shared or
// handed over: the transfer writes its files new beside the name and
// renames them over it (never writing through a link or into a file it did
// not make), and only over nothing or a regular file of the user's own
// with one name; anything else there is left alone, named.
struct Target {
  std::string path;
  bool there = false;      // a file of the user's own stands there
  bool holdsData = false;  // one of its first two records holds a byte other than zero
  std::string refused;     // why it is left alone, naming it; empty when it may be replaced
};

// The folder the treasurer chose, opened once (links on its way followed,
// as the treasurer sees it): every look at the files there and every write
// goes through it. One not there yet is made, with its parents, before the
// first file is written.
class TransferFolder {
 public:
  explicit TransferFolder(const char* folder) : path_(folder), folder_(OwnedFolder::OpenPicked(folder)) {}

  Target TargetOf(const std::string& path) const {
    Target t;
    t.path = path;
    std::string why;
    struct stat st {};
    if (!folder_.IsOpen()) {
      if (folder_.Opened().NotThere()) return t;
      why = LookText(path_, folder_.Opened());
    } else if (const int fd = folder_.OpenToRead(NameIn(path), &why, &st); fd < 0) {
      // The open's words: a link, what else stands there, or the failed call.
      if (errno == ENOENT) return t;
    } else if (!(why = NotOwnFileWords(st)).empty()) {
      ::close(fd);
    } else {
      t.there = true;
      unsigned char record[kSiblingRecordSize];
      for (int n = 0; n < 2 && !t.holdsData; ++n) {
        if (::pread(fd, record, sizeof record, static_cast<off_t>(n) * kSiblingRecordSize) != kSiblingRecordSize) break;
        t.holdsData = std::any_of(std::begin(record), std::end(record), [](unsigned char b) { return b != 0; });
      }
      ::close(fd);
      return t;
    }
    t.refused = "\"" + path + "\" was not written: " + why +
                ". The transfer writes its files only over files of your own; move it away, or choose another folder";
    return t;
  }

  bool Make(std::string& error) { return folder_.IsOpen() || MakeChosenFolder(path_, "transfer", error, &folder_); }

  // Writes `bytes` as the file `path` of the folder: a new file beside it,
  // synced and put in its place.
  bool WriteNew(const std::string& path, const std::string& bytes, const char* item, std::string& error) const {
    if (WriteFileWhole(folder_, NameIn(path), bytes.data(), bytes.size()) == 0) return true;
    error = ErrorText(ERR_WRITE, item);
    return false;
  }

 private:
  std::string path_;
  OwnedFolder folder_;
};

bool AskTooMany(int count, const char* word) {
  if (count <= kSiblingRecords) return true;
  char text[600];
  std::snprintf(text, sizeof text,
                "There are %d %ss defined in %s and\nonly %d are permitted in %s.\nYou will loose %d %ss in the "
                "transfer.\n\nDo you really wish to continue",
                count, word, static_cast<const char*>(ProgramVersion.GetAppName()), kSiblingRecords, SiblingProgramName,
                count - kSiblingRecords, word);
  return AskQuestion(text, ANSWER_YES, 0) == ANSWER_YES;
}

}  // namespace

std::string SiblingScoutsFile(const char* folder) {
  return InFolder(folder, SiblingMemberFiles::Of(UnitType != 1).scouts);
}
std::string SiblingAdultsFile(const char* folder) {
  return InFolder(folder, SiblingMemberFiles::Of(UnitType != 1).adults);
}

std::string FosTransferFile(const char* folder, std::string* why) {
  // The unit's number as its stored settings hold it, read whole: settings
  // that do not read would name the file of a unit with no number.
  UnitSettings unit;
  if (!ReadUnitSettings(UnitSettingsPath(ProgramFolder), &unit, why)) return std::string();
  const std::string name = std::string(UnitNoun) + " " + unit.unitNumber + " FOS Transfer.xfr";
  return InFolder(folder, name.c_str());
}

void TransferData(int type, const char* folder) {
  if (type == 0)
    WriteMemberTransferFiles(folder);
  else
    WriteFosTransferFile(folder);
}

void WriteMemberTransferFiles(const char* folder) {
  std::string error;
  TransferFolder chosen(folder);
  const Target scoutsFile = chosen.TargetOf(SiblingScoutsFile(folder)),
               adultsFile = chosen.TargetOf(SiblingAdultsFile(folder));
  // Only active members go across, so only they count against the
  // sibling program's limit.
  int active[2] = {0, 0};  // scouts, adults
  for (int row = 0; row < MemberTable.rowCount; ++row) {
    const MemberKey& key = MemberTable.keys[static_cast<std::size_t>(row)];
    if (key.status == 0 && (key.type == 0 || key.type == 1)) ++active[key.type];
  }
  bool goOn = AskTooMany(active[0], "scout") && AskTooMany(active[1], "adult");
  if (goOn) error = !adultsFile.refused.empty() ? adultsFile.refused : scoutsFile.refused;
  // The existing files were read for the warning about their contents;
  // nothing is written before every question is answered, so that
  // declining leaves the folder as it was.
  if (goOn && error.empty() && (adultsFile.holdsData || scoutsFile.holdsData)) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "WARNING:  The destination data files might not be empty.\nAny existing %s scouts, adults, and "
                  "%ss\nmay be overwritten.\n\nDo you really wish to continue",
                  SiblingProgramName, SubunitWord);
    goOn = AskQuestion(text, ANSWER_NO, 0) == ANSWER_YES;
  }
  if (goOn && error.empty()) chosen.Make(error);
  if (goOn && error.empty()) {
    // Each file whole in memory, exactly 200 records: the members first,
    // zeros after them, so that no member of an earlier transfer stays.
    std::string files[2] = {std::string(static_cast<std::size_t>(kSiblingRecords) * kSiblingRecordSize, '\0'),
                            std::string(static_cast<std::size_t>(kSiblingRecords) * kSiblingRecordSize, '\0')};
    const int total = MemberTable.rowCount + (active[0] < kSiblingRecords) + (active[1] < kSiblingRecords);
    int position = 0;
    ReportProgress("", 0, total);
    int written[2] = {0, 0};  // scouts, adults
    for (int row = 0; row < MemberTable.rowCount && error.empty(); ++row) {
      const MemberKey& key = MemberTable.keys[static_cast<std::size_t>(row)];
      if (key.status == 0 && (key.type == 0 || key.type == 1)) {
        MemberRecord record;
        if (RecIO(MemberFile, record.bytes, kSiblingRecordSize, 0, row) != 1) {
          error = ErrorText(ERR_READ, "member");
          break;
        }
        // The sibling program gets no balances, status or remarks.
        std::memset(record.bytes + 320, 0, kSiblingRecordSize - 320);
        int& n = written[key.type];
        if (n < kSiblingRecords)
          std::memcpy(files[key.type].data() + static_cast<std::size_t>(n) * kSiblingRecordSize, record.bytes,
                      kSiblingRecordSize);
        ++n;
      }
      ReportProgress("Transferring Members...", ++position, total);
    }
    if (error.empty() && written[0] < kSiblingRecords) ReportProgress("Padding Scouts...", ++position, total);
    if (error.empty()) chosen.WriteNew(scoutsFile.path, files[0], "scout", error);
    if (error.empty() && written[1] < kSiblingRecords) ReportProgress("Padding Adults...", ++position, total);
    if (error.empty()) chosen.WriteNew(adultsFile.path, files[1], "adult", error);
    if (position < total) ReportProgress("", total, total);
  }
  if (!error.empty())
    DispMessage(error.c_str(), MSG_FATAL);
  else if (goOn)
    DispMessage("Data transfer complete", MSG_INFORMATION);
}

void WriteFosTransferFile(const char* folder) {
  std::string unread;
  const std::string path = FosTransferFile(folder, &unread);
  if (path.empty()) {
    DispMessage(("No transfer file was written: it is named by the unit's number, and the unit settings that hold "
                 "it do not read. " + unread).c_str(),
                MSG_ERROR);
    return;
  }
  TransferFolder chosen(folder);
  const Target target = chosen.TargetOf(path);
  if (!target.refused.empty()) {
    errno = 0;
    DispMessage(target.refused.c_str(), MSG_FATAL);
    return;
  }
  if (target.there) {
    const std::string text = "\"" + path + "\" already exists.\n\nDo you wish to overwrite it";
    if (AskQuestion(text.c_str(), ANSWER_YES, 0) != ANSWER_YES) {
      DispMessage("Transfer Cancelled", MSG_INFORMATION);
      return;
    }
  }
  std::string error;
  chosen.Make(error);
  char labels[4][5] = {};
  long counts[4] = {};
  long long sums[4] = {};
  const int total = FriendTable.rowCount;
  if (error.empty()) ReportProgress("Transferring Friends of Scouting...", 0, total);
  for (int row = 0; row < total && error.empty(); ++row) {
    if (FriendTable.keys[static_cast<std::size_t>(row)].status == 0) {
      FriendRecord f;
      if (ReadRecord(FriendFile, f, row) != 1) {
        error = ErrorText(ERR_READ, "friend");
        break;
      }
      for (int s = 0; s < 4; ++s) {
        if (f.yearAmounts[s] == 0) continue;
        std::snprintf(labels[s], sizeof labels[s], "%.4s", f.yearLabels[s]);
        ++counts[s];
        sums[s] += f.yearAmounts[s];
      }
    }
    ReportProgress("Transferring Friends of Scouting...", row + 1, total);
  }
  if (error.empty()) {
    std::string text;
    for (int s = 0; s < 4; ++s) {
      if (counts[s] == 0) continue;
      char line[64];
      std::snprintf(line, sizeof line, "%s,%ld,%s\r", labels[s], counts[s], FormatCents(static_cast<long>(sums[s])));
      text += line;
    }
    chosen.WriteNew(path, text, path.c_str(), error);
  }
  if (!error.empty())
    DispMessage(error.c_str(), MSG_FATAL);
  else
    DispMessage(total > 0 ? "Data transfer complete" : "No Friends of Scouting Records found", MSG_INFORMATION);
}
