#include "store/AcctGroup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <string>

#include "common/FileUtil.h"
#include "common/OwnedFolder.h"
#include "common/TempFolder.h"
#include "platform/base/OwnFile.h"
#include "common/Messages.h"
#include "store/DiskFlush.h"
#include "store/RecIO.h"
#include "store/RecordWrites.h"
#include "store/StoreUndo.h"
#include "store/TextCompare.h"
#include "store/YearChange.h"
#include "store/YearFolder.h"

namespace {

void (*g_viewer)(const char*, const char*) = nullptr;

// Opens the file `name` of the open folder `dir` for update: only a
// regular file of the user's with one name, never through a link, within
// its most bytes. Null, with `why`, when refused or not opened; another
// user's file is told whose it is.
FILE* OpenGroupFile(const OwnedFolder& folder, const std::string& name, const std::string& path, int flags,
                    long long mostBytes, std::string* why) {
  const int fd = OpenOwnFileIn(folder.Descriptor(), name, flags, why);
  if (fd < 0) {
    const int error = errno;
    struct stat st {};
    (void)folder.LookAt(name, LookFor::kFile, &st);
    if (S_ISREG(st.st_mode) && st.st_uid != ::geteuid()) *why = OtherUsersFileWords(path, st.st_uid);
    errno = error;
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > mostBytes) {
    *why = "it is larger than " + std::to_string(mostBytes) + " bytes, more than a year's profit centers ever take";
    ::close(fd);
    return nullptr;
  }
  FILE* f = ::fdopen(fd, "r+b");
  if (f == nullptr) {
    *why = std::strerror(errno);
    ::close(fd);
  }
  return f;
}

constexpr long long kMostBytes[2] = {kAcctGroupMostGroups * kAcctGroupRecordSize,
                                     kAcctGroupMostLinks * kAcctGroupLinkRecordSize};
constexpr int kRecordBytes[2] = {kAcctGroupRecordSize, kAcctGroupLinkRecordSize};

}  // namespace

void SetAcctGroupReviewViewer(void (*viewer)(const char*, const char*)) { g_viewer = viewer; }

void ShowAcctGroupError(const CAcctGroupDBase& db, int kind) {
  if (!db.ErrorTold()) DispMessage(db.GetErrorText(), kind);
}

CAcctGroupDBase& TheAcctGroupDBase() {
  static CAcctGroupDBase db;
  return db;
}

// ---- CAcctGroup ----

CAcctGroup::CAcctGroup() { Clear(); }
CAcctGroup::~CAcctGroup() { Clear(); }

CAcctGroup& CAcctGroup::operator=(const CAcctGroup& other) {
  if (this == &other) {
    error_ = "Attempted assignment of a CAcctGroup to itself";
    return *this;
  }
  name_ = other.name_;
  accounts_ = other.accounts_;
  return *this;
}

void CAcctGroup::Clear() {
  id_ = EmptyId();
  name_.Empty();
  accounts_.clear();
}

int CAcctGroup::CopyAccounts(AcctNumberList* out) const {
  out->assign(accounts_.begin(), accounts_.end());
  return static_cast<int>(accounts_.size());
}

int CAcctGroup::Validate() {
  error_.Empty();
  if (name_.IsEmpty()) error_ = "A name is mandatory";
  else if (accounts_.empty()) error_ = "At least one account must be identified";
  valid_ = error_.IsEmpty() ? 1 : 0;
  return valid_;
}

// ---- CAcctGroupDBase ----

CAcctGroupDBase::CAcctGroupDBase() = default;

CAcctGroupDBase::~CAcctGroupDBase() {
  baseName_.Empty();
  folder_.Empty();
  for (FILE*& f : files_) {
    if (f) std::fclose(f);
    f = nullptr;
  }
}

void CAcctGroupDBase::SetError(const CString& text) {
  if (!text.IsEmpty()) error_ = text;
}

void CAcctGroupDBase::Reset() {
  openCount_ = 0;
  ids_.clear();
  names_.clear();
  selected_.clear();
  index_.clear();
}

int CAcctGroupDBase::Initialize(const CString& folder, const CString& baseName) {
  Begin();
  if (baseName.IsEmpty()) {
    SetError("Empty filename given to CAcctGroupDBase::Initialize");
    return 0;
  }
  if (folder.IsEmpty()) {
    SetError("Empty folder given to CAcctGroupDBase::Initialize");
    return 0;
  }
  folder_ = folder;
  baseName_ = baseName;
  // Their names in the year's folder, in which they are opened.
  namesIn_[0] = NameIn(baseName.str()) + "_g.dat";
  namesIn_[1] = NameIn(baseName.str()) + "_a.dat";
  fileNames_[0] = CString(JoinPath(folder.str(), namesIn_[0]).c_str());
  fileNames_[1] = CString(JoinPath(folder.str(), namesIn_[1]).c_str());
  for (FILE*& f : files_) {
    if (f) std::fclose(f);
    f = nullptr;
  }
  Reset();
  LoadRows();
  return Finish();
}

void CAcctGroupDBase::LoadRows() {
  ids_.clear();
  names_.clear();
  selected_.clear();
  if (Open()) {
    int count = CountGrps();
    for (int row = 0; row < count; ++row) {
      AcctGroupRecord rec;
      // The reading stops at the first record that cannot be read.
      if (!GetGrp(row, count, &rec)) break;
      ids_.push_back(static_cast<UINT>(rec.id));
      names_.push_back(CString(rec.name));
      selected_.push_back(static_cast<UINT>(rec.selected));
    }
    Close();
  }
  Sort();
}

void CAcctGroupDBase::Begin() {
  error_.Empty();
  errorTold_ = false;
}

int CAcctGroupDBase::InOneChange(const std::function<int(BooksChange&)>& work) {
  // The rows as the files hold them before the change.
  const std::vector<UINT> ids = ids_, selected = selected_;
  const std::vector<CString> names = names_;
  int kept = 0;
  bool finalFailed = false;
  {
    StoreUndo operation;
    // The year's folder looked at before its files are opened: a change
    // refused there (told by the change itself) opens nothing of a folder
    // that is gone.
    const bool looked = Writable() != nullptr;
    if (!looked) errorTold_ = YearChange::Open() != nullptr && YearChange::Open()->Refused();
    const int done = looked && Open() && work(operation);
    const int closed = Close();
    const int ok = done && closed && error_.IsEmpty() ? 1 : 0;
    kept = operation.Keep(ok);
    // The journal, its records or its look failed: the operation undoes
    // the change and tells it, once, as its scope ends.
    finalFailed = ok && !kept;
  }
  if (kept) return 1;
  if (finalFailed) {
    SetError("Commit failed in CAcctGroupDBase");
    errorTold_ = true;
  }
  // Not made, the change is undone on the disk: the rows are as they were
  // (read from nowhere, since the year's folder may be gone).
  ids_ = ids;
  names_ = names;
  selected_ = selected;
  Sort();
  return 0;
}

int CAcctGroupDBase::Create() {
  Begin();
  // One change: a file not there is made (empty, it holds no group), then
  // every group and link record of both is emptied together, as a
  // deletion empties them. The files keep their length: cut one after the
  // other, a stop between the two cuts would leave links that the next
  // group given the same id takes for its own.
  YearChange change;
  const OwnedFolder* folder = nullptr;
  std::vector<int> made;
  // A file made here leaves the folder again when the folder's names
  // cannot be flushed: nothing may rely on a name that may not last.
  const auto unmake = [&] {
    for (const int i : made) folder->RemovePlain(namesIn_[i]);
    if (!made.empty()) (void)FlushFolderToDisk(*folder);
  };
  for (int i = 0; i < 2; ++i) {
    folder = Writable();
    if (folder == nullptr) {
      errorTold_ = change.Refused();
      return 0;
    }
    std::string why;
    if (folder->LookAt(namesIn_[i], LookFor::kFile).NotThere()) {
      const int fd = OpenOwnFileIn(folder->Descriptor(), namesIn_[i], O_CREAT | O_EXCL | O_RDWR, &why);
      if (fd < 0) {
        SetError(CString("Could not open ") + fileNames_[i] + ": " + why.c_str());
        unmake();
        return 0;
      }
      ::close(fd);
      made.push_back(i);
    }
  }
  // The files made are in the folder by name before any change writes
  // into them: a change's commit flushes only its journal (and the folder
  // once, when the journal is new), so a file whose name never reached the
  // disk would lose the records a committed journal writes into it.
  if (!made.empty()) {
    if (const Outcome flushed = FlushFolderToDisk(*folder); !flushed) {
      SetError(CString("Could not make ") + fileNames_[made.front()] + ": " + flushed.TextWithReason().c_str());
      unmake();
      return 0;
    }
  }
  // Kept, every row is empty in the files and in memory: nothing to read
  // again, and nothing that could then be told failed.
  return InOneChange([this](BooksChange& change) { return EmptyAll(change); });
}

int CAcctGroupDBase::EmptyAll(BooksChange& change) {
  const AcctGroupRecord zero;
  const int groups = CountGrps();
  for (int row = 0; row < groups; ++row) {
    AcctGroupRecord rec;
    if (!GetGrp(row, groups, &rec)) return 0;
    if ((rec.id != 0 || rec.selected != 0 || rec.name[0] != '\0') && !PutGrp(change, row, &zero)) return 0;
  }
  const AcctGroupLinkRecord freed;
  const int links = CountActs();
  for (int row = 0; row < links; ++row) {
    AcctGroupLinkRecord link;
    if (!GetAct(row, links, &link)) return 0;
    if ((link.groupId != 0 || link.account != 0) && !PutAct(change, row, &freed)) return 0;
  }
  // The rows as the emptied file holds them, one free row per record.
  ids_.assign(static_cast<size_t>(groups), 0);
  names_.assign(static_cast<size_t>(groups), CString());
  selected_.assign(static_cast<size_t>(groups), 0);
  Sort();
  return Finish();
}

int CAcctGroupDBase::StillThereForUse() {
  // Within a store operation the look is its commit's.
  if (RecordWritesObserved()) return 1;
  YearChange use(YearChange::Told::kInABox, HeldUse::kOpen);
  if (use.Look()) return 1;
  SetError(CString(use.Refusal().Text().c_str()));
  errorTold_ = true;
  return 0;
}

const OwnedFolder* CAcctGroupDBase::Writable() {
  YearChange change(YearChange::Told::kByTheWriter);
  const OwnedFolder* folder = change.Writable();
  if (folder == nullptr)
    SetError(CString(change.Refused() ? change.Refusal().Text().c_str() : "the fiscal year's folder is not open"));
  return folder;
}

FILE* CAcctGroupDBase::OpenFile(int i) {
  // The year's folder as the program holds it: the files are opened in it,
  // never through their path.
  const OwnedFolder* folder = &BooksFolderHeld();
  if (!folder->IsOpen()) {
    SetError(CString("Could not open ") + fileNames_[i] + ": the fiscal year's folder is not open");
    return nullptr;
  }
  std::string why;
  FILE* f = OpenGroupFile(*folder, namesIn_[i], fileNames_[i].str(), O_RDWR, kMostBytes[i], &why);
  // An older file whose name differs only in case is found in its place.
  if (f == nullptr && errno == ENOENT) {
    const int error = errno;
    std::vector<OwnedFolder::Entry> entries;
    if (folder->List(&entries).answer == LookAnswer::kFolder) {
      const std::string listed = YearFolder::NameAsListed(entries, namesIn_[i]);
      if (listed != namesIn_[i]) {
        namesIn_[i] = listed;
        fileNames_[i] = CString(JoinPath(folder_.str(), listed).c_str());
        f = OpenGroupFile(*folder, namesIn_[i], fileNames_[i].str(), O_RDWR, kMostBytes[i], &why);
      }
    }
    if (f == nullptr && errno != error && why == std::strerror(error)) errno = error;
  }
  if (f == nullptr) SetError(CString("Could not open ") + fileNames_[i] + ": " + why.c_str());
  return f;
}

int CAcctGroupDBase::Open() {
  if (++openCount_ != 1) return Finish();
  for (int i = 0; i < 2 && error_.IsEmpty(); ++i) {
    if (fileNames_[i].IsEmpty()) {
      SetError(CString("Missing account group ") + kindWords_[i] + " filename in CAcctGroupDBase::_Open");
      break;
    }
    // Never through a symbolic link: the year's records stay in its folder.
    files_[i] = OpenFile(i);
  }
  if (!error_.IsEmpty()) {
    Close();
    return 0;
  }
  // A file whose size cannot be told is not used: its records would be
  // counted wrong, and a link written over another.
  for (int i = 0; i < 2 && error_.IsEmpty(); ++i)
    if ((lengths_[i] = HeldLength(i)) < 0)
      SetError(CString("Could not open ") + fileNames_[i] + ": " + std::strerror(errno));
  if (!error_.IsEmpty()) {
    Close();
    return 0;
  }
  return 1;
}

long long CAcctGroupDBase::HeldLength(int i) const {
  struct stat st {};
  if (files_[i] == nullptr || ::fstat(fileno(files_[i]), &st) != 0) return -1;
  long long end = static_cast<long long>(st.st_size);
  // A change's records appended to the file are held until it is kept:
  // they follow the disk's end one after the other.
  if (!HoldsRecordWrites()) return end;
  std::vector<BYTE> scratch(static_cast<size_t>(kRecordBytes[i]));
  while (OverlayHeldRecords(files_[i], end, scratch.data(), scratch.size()) == scratch.size()) end += kRecordBytes[i];
  return end;
}

bool CAcctGroupDBase::HoldsStream(const FILE* file) const {
  return file != nullptr && (file == files_[0] || file == files_[1]);
}

std::string CAcctGroupDBase::NameOfStream(const FILE* file) const {
  for (int i = 0; i < 2; ++i)
    if (file != nullptr && file == files_[i]) return namesIn_[i];
  return std::string();
}

int CAcctGroupDBase::Close() {
  if (openCount_ > 0) --openCount_;
  if (openCount_ != 0) return 1;
  int ok = 1;
  for (int i = 0; i < 2; ++i) {
    if (files_[i] && std::fclose(files_[i]) != 0) {
      SetError(CString("Could not close ") + fileNames_[i] + " in CAcctGroupDBase::_Close");
      ok = 0;
    }
    files_[i] = nullptr;
  }
  return ok;
}

int CAcctGroupDBase::CountGrps() const {
  return files_[0] ? static_cast<int>(lengths_[0] / kAcctGroupRecordSize) : 0;
}
int CAcctGroupDBase::CountActs() const {
  return files_[1] ? static_cast<int>(lengths_[1] / kAcctGroupLinkRecordSize) : 0;
}

namespace {

// Reads record `row` of the `count` in `file`. Null when it was read, else
// the start of the error text that names the reading function.
template <class Rec>
const char* ReadGroupFileRecord(FILE* file, int row, int count, Rec* out) {
  if (row < 0 || row >= count) return "Record number is out of range for ";
  if (file == nullptr) return "Invalid file pointer for ";
  const long long at = static_cast<long long>(row) * RecordSize<Rec>::value;
  if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0) return "Seek failed in ";
  BYTE buf[RecordSize<Rec>::value];
  bool read = std::fread(buf, sizeof buf, 1, file) == 1;
  // The writes a store operation holds are part of the file: a record it
  // appended is there only in them.
  if (HoldsRecordWrites()) {
    if (!read) {
      std::memset(buf, 0, sizeof buf);
      std::clearerr(file);
    }
    read = OverlayHeldRecords(file, at, buf, sizeof buf) == sizeof buf || read;
  }
  if (!read) return "Read failed in ";
  Unpack(buf, *out);
  return nullptr;
}

}  // namespace

int CAcctGroupDBase::GetGrp(int row, int count, AcctGroupRecord* out) {
  if (const char* failed = ReadGroupFileRecord(files_[0], row, count, out)) {
    SetError(CString(failed) + "CAcctGroupDBase::_GetGrp");
    return 0;
  }
  return 1;
}

int CAcctGroupDBase::GetAct(int row, int count, AcctGroupLinkRecord* out) {
  if (const char* failed = ReadGroupFileRecord(files_[1], row, count, out)) {
    SetError(CString(failed) + "CAcctGroupDBase::_GetAct");
    return 0;
  }
  return 1;
}

namespace {

// Hands the write of `rec` at `row` to the store operation of the change,
// which writes it with the rest once its journal is on the disk. The error
// text (empty: held); `told` is set when the treasurer was told why.
template <class Rec>
CString PutRecord(BooksChange& change, FILE* f, int row, const Rec* rec, const char* me, bool* told) {
  if (f == nullptr) return CString("Invalid file pointer for ") + me;
  if (std::fseek(f, static_cast<long>(row) * RecordSize<Rec>::value, SEEK_SET) != 0)
    return CString("Seek failed in ") + me;
  // Only a change's store operation writes the files.
  if (!change.HoldsWrites()) return CString("Write failed in ") + me;
  BYTE buf[RecordSize<Rec>::value];
  Pack(*rec, buf);
  const long long at = static_cast<long long>(row) * RecordSize<Rec>::value;
  if (const Outcome kept = change.Before(f, at, RecordSize<Rec>::value); !kept) {
    change.WriteFailed(kept);
    errno = kept.Error();
    *told = kept.Shown();
    return CString("Write failed in ") + me;
  }
  change.Hold(f, at, buf, RecordSize<Rec>::value);
  return CString();
}

}  // namespace

int CAcctGroupDBase::PutGrp(BooksChange& change, int row, const AcctGroupRecord* rec) {
  bool told = false;
  CString e = PutRecord(change, files_[0], row, rec, "CAcctGroupDBase::_PutGrp", &told);
  SetError(e);
  errorTold_ = errorTold_ || told;
  if (e.IsEmpty()) lengths_[0] = std::max(lengths_[0], static_cast<long long>(row + 1) * kAcctGroupRecordSize);
  return e.IsEmpty();
}

int CAcctGroupDBase::PutAct(BooksChange& change, int row, const AcctGroupLinkRecord* rec) {
  bool told = false;
  CString e = PutRecord(change, files_[1], row, rec, "CAcctGroupDBase::_PutAct", &told);
  SetError(e);
  errorTold_ = errorTold_ || told;
  if (e.IsEmpty()) lengths_[1] = std::max(lengths_[1], static_cast<long long>(row + 1) * kAcctGroupLinkRecordSize);
  return e.IsEmpty();
}

void CAcctGroupDBase::Sort() {
  // Stable: names equal but for case keep their row order.
  index_.resize(names_.size());
  std::iota(index_.begin(), index_.end(), 0u);
  std::stable_sort(index_.begin(), index_.end(),
                   [this](UINT a, UINT b) { return CompareNoCase(names_[a], names_[b]) < 0; });
}

int CAcctGroupDBase::FindGrp(const CString& name, int* row) const {
  for (size_t r = 0; r < names_.size(); ++r)
    if (!names_[r].IsEmpty() && names_[r].str() == name.str()) {
      *row = static_cast<int>(r);
      return 1;
    }
  *row = -1;
  return 0;
}

int CAcctGroupDBase::FindAct(int groupId, int* fromRow) {
  int count = CountActs();
  for (int r = std::max(0, *fromRow); r < count; ++r) {
    AcctGroupLinkRecord link;
    if (!GetAct(r, count, &link)) return 0;
    if (link.groupId == groupId) {
      *fromRow = r;
      return 1;
    }
  }
  *fromRow = -1;
  return 0;
}

int CAcctGroupDBase::DeleteActs(BooksChange& change, int groupId) {
  int row = 0;
  const AcctGroupLinkRecord freed;
  while (FindAct(groupId, &row)) {
    if (!PutAct(change, row, &freed)) return 0;
    ++row;
  }
  return Finish();
}

int CAcctGroupDBase::NextId() const {
  UINT highest = 0;
  for (UINT id : ids_) highest = std::max(highest, id);
  return static_cast<int>(highest) + 1;
}

int CAcctGroupDBase::Add(const CAcctGroup& group) {
  Begin();
  CAcctGroup checked = group;
  if (!checked.Validate()) {
    SetError(checked.GetErrorText());
    return 0;
  }
  return InOneChange([&](BooksChange& change) { return AddGroup(change, group); });
}

int CAcctGroupDBase::AddGroup(BooksChange& change, const CAcctGroup& group) {
  CAcctGroup checked = group;
  if (!checked.Validate()) {
    SetError(checked.GetErrorText());
    return 0;
  }
  int row = -1;
  for (size_t r = 0; r < names_.size(); ++r)
    if (names_[r].IsEmpty()) {
      row = static_cast<int>(r);
      break;
    }
  if (row < 0) {
    row = static_cast<int>(names_.size());
    ids_.push_back(0);
    names_.push_back(CString());
    selected_.push_back(0);
  }
  int id = NextId();
  ids_[static_cast<size_t>(row)] = static_cast<UINT>(id);
  names_[static_cast<size_t>(row)] = group.GetName();
  selected_[static_cast<size_t>(row)] = 0;
  Sort();
  AcctGroupRecord rec;
  rec.id = id;
  rec.selected = 0;
  CopyText(rec.name, sizeof rec.name, group.GetName());
  if (!PutGrp(change, row, &rec)) return 0;
  AcctNumberList accounts;
  group.CopyAccounts(&accounts);
  int from = 0;
  for (UINT account : accounts) {
    // The first freed link record, else the end of the file.
    int count = CountActs();
    int target = count;
    for (int r = from; r < count; ++r) {
      AcctGroupLinkRecord link;
      if (!GetAct(r, count, &link)) return 0;
      if (link.groupId == 0) {
        target = r;
        break;
      }
    }
    AcctGroupLinkRecord link{id, static_cast<LONG>(account)};
    if (!PutAct(change, target, &link)) return 0;
    from = target + 1;
  }
  return Finish();
}

int CAcctGroupDBase::Delete(const CString& name) {
  Begin();
  return InOneChange([&](BooksChange& change) { return DeleteGroup(change, name); });
}

int CAcctGroupDBase::DeleteGroup(BooksChange& change, const CString& name) {
  int row = -1;
  if (FindGrp(name, &row)) {
    if (!RemoveRow(change, row)) return 0;
    Sort();
  }
  return Finish();
}

bool CAcctGroupDBase::RemoveRow(BooksChange& change, int row) {
  if (!DeleteActs(change, static_cast<int>(ids_[static_cast<size_t>(row)]))) return false;
  AcctGroupRecord zero;
  if (!PutGrp(change, row, &zero)) return false;
  names_[static_cast<size_t>(row)].Empty();
  ids_[static_cast<size_t>(row)] = 0;
  selected_[static_cast<size_t>(row)] = 0;
  return true;
}

int CAcctGroupDBase::Update(const CAcctGroup& old, const CAcctGroup& changed) {
  Begin();
  // A changed group that cannot be added is refused before anything is
  // written; one that fails part-way leaves the old group, since the
  // deletion and the add are one change.
  CAcctGroup checked = changed;
  if (!checked.Validate()) {
    SetError(checked.GetErrorText());
    return 0;
  }
  return InOneChange(
      [&](BooksChange& change) { return DeleteGroup(change, old.GetName()) && AddGroup(change, changed); });
}

int CAcctGroupDBase::Get(const CString& name, CAcctGroup* out) {
  Begin();
  out->Clear();
  if (!StillThereForUse() || !Open()) return 0;
  int row = -1;
  AcctGroupRecord rec;
  if (FindGrp(name, &row) && GetGrp(row, static_cast<int>(ids_.size()), &rec)) {
    out->SetName(rec.name);
    int count = CountActs();
    for (int r = 0; r < count; ++r) {
      AcctGroupLinkRecord link;
      if (!GetAct(r, count, &link)) break;
      if (link.groupId == rec.id) out->AddAccount(static_cast<UINT>(link.account));
    }
  }
  Close();
  return Finish();
}

int CAcctGroupDBase::RemoveAccount(int account) {
  Begin();
  return InOneChange([&](BooksChange& change) {
    const int count = CountActs();
    const AcctGroupLinkRecord freed;
    for (int r = 0; r < count; ++r) {
      AcctGroupLinkRecord link;
      if (!GetAct(r, count, &link)) return 0;
      if (link.account == account && link.groupId != 0 && !PutAct(change, r, &freed)) return 0;
    }
    return Finish();
  });
}

int CAcctGroupDBase::SelectGroups(const GroupNameList& names) {
  Begin();
  return InOneChange([&](BooksChange& change) {
    for (size_t r = 0; r < names_.size(); ++r) {
      selected_[r] = 0;
      for (const CString& n : names)
        if (!names_[r].IsEmpty() && names_[r].str() == n.str()) selected_[r] = 1;
    }
    for (size_t r = 0; r < names_.size(); ++r) {
      AcctGroupRecord rec;
      rec.id = static_cast<LONG>(ids_[r]);
      rec.selected = static_cast<LONG>(selected_[r]);
      CopyText(rec.name, sizeof rec.name, names_[r]);
      if (!PutGrp(change, static_cast<int>(r), &rec)) return 0;
    }
    return Finish();
  });
}

int CAcctGroupDBase::GetSelectedNames(GroupNameList* out) const {
  out->clear();
  for (size_t r = 0; r < names_.size(); ++r)
    if (selected_[r]) out->push_back(names_[r]);
  return static_cast<int>(names_.size());
}

void CAcctGroupDBase::GetNames(GroupNameList* out) const {
  out->clear();
  for (UINT r : index_)
    if (!names_[r].IsEmpty()) out->push_back(names_[r]);
}

int CAcctGroupDBase::CountNames() const {
  int n = 0;
  for (const CString& name : names_)
    if (!name.IsEmpty()) ++n;
  return n;
}

int CAcctGroupDBase::IsNameUnused(const CString& name) const {
  int row;
  return FindGrp(name, &row) ? 0 : 1;
}

int CAcctGroupDBase::GetAdjacentName(int forward, CString* name) const {
  GroupNameList names;
  GetNames(&names);
  if (names.empty()) return 0;  // nothing to step to; the name stays
  int at = -1;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i].str() == name->str()) at = static_cast<int>(i);
  int n = static_cast<int>(names.size());
  if (forward) {
    if (at < 0 || at + 1 >= n) {
      *name = names.front();
      return 1;
    }
    *name = names[static_cast<size_t>(at + 1)];
  } else {
    if (at <= 0) {
      *name = names.back();
      return 1;
    }
    *name = names[static_cast<size_t>(at - 1)];
  }
  return 0;
}

void CAcctGroupDBase::GetFileNames(GroupNameList* out) const {
  out->clear();
  out->push_back(fileNames_[0]);
  out->push_back(fileNames_[1]);
}

int CAcctGroupDBase::Review() {
  Begin();
  const std::string name = "acctgroup.txt";
  const std::string path = JoinPath(folder_.str(), name);
  // Made new in the year's folder as held (a change of it, looked at
  // first), never a file someone put under its name.
  const YearChange change(YearChange::Told::kByTheWriter);
  const OwnedFolder* folder = Writable();
  if (folder == nullptr) return 0;
  std::string why;
  FILE* f = StreamOfFile(OpenOwnFileIn(folder->Descriptor(), name, O_WRONLY | O_CREAT | O_EXCL, &why), "w", &why);
  if (f == nullptr) {
    SetError(CString("Open failed for ") + path.c_str() + " in CAcctGroupDBase::Review: " + why.c_str());
    return 0;
  }
  if (Open()) {
    std::fprintf(f, "Idx\tRow\n");
    for (size_t i = 0; i < index_.size(); ++i) std::fprintf(f, "%d\t%d\n", static_cast<int>(i), static_cast<int>(index_[i]));
    std::fprintf(f, "\nRow\tGID\tSel\tName\n");
    for (size_t r = 0; r < names_.size(); ++r) {
      AcctGroupRecord rec;
      if (GetGrp(static_cast<int>(r), static_cast<int>(ids_.size()), &rec))
        std::fprintf(f, "%d\t%d\t%d\t%s\n", static_cast<int>(r), rec.id, rec.selected, rec.name);
    }
    std::fprintf(f, "\nRow\tGID\tAID\n");
    int count = CountActs();
    for (int r = 0; r < count; ++r) {
      AcctGroupLinkRecord link;
      if (GetAct(r, count, &link)) std::fprintf(f, "%d\t%d\t%d\n", r, link.groupId, link.account);
    }
  }
  std::fclose(f);
  Close();
  if (g_viewer) g_viewer(path.c_str(), "Account Group Database");
  folder->RemovePlain(name);
  return Finish();
}
