/*
 * Counts a year's live transactions straight from its folder: it finds the file's name in the
 * folder's own listing, streams the bytes through that same folder, cuts them into records and
 * skips those marked deleted.
 */
#include "store/YearEntries.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>

#include <vector>

#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "platform/base/OwnFile.h"
#include "store/KeyTable.h"
#include "store/Records.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"

int CountYearEntries(const std::string& folder, const std::string& yy) {
  const YearFileKind* kind = YearFileOfPath(TransPath);
  if (kind == nullptr) return -1;
  // Older data may name the file in capitals.
  const std::string wanted = YearFileName(*kind, yy);
  std::string name;
  std::vector<std::string> files;
  const YearFolder year(folder, yy);
  if (year.RecordFiles(&files).answer != LookAnswer::kFolder) return -1;
  // An exact spelling replaces a match in other letter case; without one, the first match in the
  // sorted listing stands.
  for (const std::string& file : files)
    if (strcasecmp(file.c_str(), wanted.c_str()) == 0 && (name.empty() || file == wanted)) name = file;
  if (name.empty()) return -1;
  const long long limit = static_cast<long long>(kTransactionRecordSize) * (TransCapacity > 0 ? TransCapacity : 1);
  const std::size_t size = kTransactionRecordSize;
  std::vector<BYTE> record;
  record.reserve(size);
  int entries = 0;
  std::string reason;
  // Read in the folder listed, never by a path built again from its name:
  // only a regular file, within what the year's file ever holds.
  year.Owner().ReadFile(
      name, limit,
      [](const struct stat& st, int* error) {
        if (S_ISREG(st.st_mode)) return std::string();
        *error = EINVAL;
        return NotRegularFileWords(st);
      },
      [&](const unsigned char* bytes, std::size_t count) {
        // A chunk need not end on a record's edge, so `record` keeps the tail between calls: were
        // records 100 bytes, a chunk of 250 would count two and leave 50 waiting.
        for (std::size_t i = 0; i < count; ++i) {
          record.push_back(bytes[i]);
          if (record.size() < size) continue;
          TransactionRecord t;
          Unpack(record.data(), t);
          if (t.status != kStatusDeleted) ++entries;
          record.clear();
        }
      },
      &reason);
  // A read that fails midway drops the partial count, which would understate the entries.
  return reason.empty() ? entries : -1;
}
