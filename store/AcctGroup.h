// Account groups (shown to the user as profit centres): named sets of
// accounts kept in two small files beside the year's record files, a group
// file ("_g.dat", 48-byte records) and a link file ("_a.dat", 8-byte
// records). Every public operation opens both files, works and closes them;
// failures are reported only through the error text.
//
// Each operation that writes them is one change of the books, whole or not
// made: its writes are held by a store operation (store/StoreUndo.h), whose
// journal puts them on the disk together, and the rows in memory follow
// what the disk holds when the change is not made. A failure the store
// operation told the treasurer of itself (its commit failed or was refused)
// is marked told (ErrorTold): the caller shows nothing more.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/types.h"
#include "store/Records.h"

class BooksChange;
class OwnedFolder;

// The most records the two files are taken to hold: account groups have no
// capacity of their own, and these lie far above what a year ever makes
// (a file larger is refused before it is read: a damaged or handed-over
// file must not fill the memory or keep the program reading).
inline constexpr long long kAcctGroupMostGroups = 1 << 16;
inline constexpr long long kAcctGroupMostLinks = 1 << 20;

using AcctNumberList = std::vector<UINT>;
using GroupNameList = std::vector<CString>;

class CAcctGroup {
 public:
  CAcctGroup();
  virtual ~CAcctGroup();
  CAcctGroup(const CAcctGroup& other) = default;
  CAcctGroup& operator=(const CAcctGroup& other);

  void Clear();
  static int EmptyId() { return 0; }
  int CopyAccounts(AcctNumberList* out) const;
  int Validate();
  void SetName(const CString& name) { name_ = name; }
  const CString& GetName() const { return name_; }
  void AddAccount(UINT account) { accounts_.push_back(account); }
  int GetId() const { return id_; }
  void SetId(int id) { id_ = id; }
  const CString& GetErrorText() const { return error_; }
  int GetValid() const { return valid_; }

 private:
  CString error_;
  int valid_ = -1;
  int id_ = 0;
  CString name_;
  AcctNumberList accounts_;
};

class CAcctGroupDBase {
 public:
  CAcctGroupDBase();
  virtual ~CAcctGroupDBase();
  CAcctGroupDBase(const CAcctGroupDBase&) = delete;
  CAcctGroupDBase& operator=(const CAcctGroupDBase&) = delete;

  int Initialize(const CString& folder, const CString& baseName);
  [[nodiscard]] int Create();
  [[nodiscard]] int Add(const CAcctGroup& group);
  [[nodiscard]] int Delete(const CString& name);
  [[nodiscard]] int Update(const CAcctGroup& old, const CAcctGroup& changed);
  int Get(const CString& name, CAcctGroup* out);
  [[nodiscard]] int RemoveAccount(int account);
  [[nodiscard]] int SelectGroups(const GroupNameList& names);
  int GetSelectedNames(GroupNameList* out) const;
  void GetNames(GroupNameList* out) const;
  int CountNames() const;
  int IsNameUnused(const CString& name) const;
  int GetAdjacentName(int forward, CString* name) const;
  int GetNameWidth() const { return 25; }
  // Whether `file` is a stream of its two files, and the name of that file
  // in the year's folder (empty: none of its files).
  bool HoldsStream(const FILE* file) const;
  std::string NameOfStream(const FILE* file) const;
  void GetFileNames(GroupNameList* out) const;
  int Review();
  void ClearError() { error_.Empty(); }
  CString GetErrorText() const { return error_; }
  // Whether the last operation's failure has been told to the treasurer
  // already (by the store operation that held its change): its caller then
  // shows nothing more.
  bool ErrorTold() const { return errorTold_; }

 private:
  // The year's folder to write into, through the change open (looked at
  // now unless its last look stands); null, with the refusal's words as
  // the error text, when the change is refused.
  const OwnedFolder* Writable();
  // Whether the files may be opened for a read: the year's folder is still
  // the one held (a folder gone is told once, in the start's words, not as
  // files that would not open).
  int StillThereForUse();
  // Runs `work` (on the files opened) as one change of the books, in a
  // store operation of its own or joined to the one open, which it hands
  // `work`: done only when the whole change is kept; when it is not, the
  // rows in memory are put back as they were, as the files then hold them.
  int InOneChange(const std::function<int(BooksChange&)>& work);
  // The operations' work within their change.
  int AddGroup(BooksChange& change, const CAcctGroup& group);
  int DeleteGroup(BooksChange& change, const CString& name);
  int EmptyAll(BooksChange& change);
  // A fresh start of an operation: no error, none told.
  void Begin();
  // Reads every group record into the rows in memory (the first record
  // that cannot be read ends them) and sorts them.
  void LoadRows();
  // Opens file `i` of the two in the year's folder as held.
  FILE* OpenFile(int i);
  int Open();
  int Close();
  // Read record `row` of the `count` in the file.
  // The bytes of open file `i`, its held writes included; -1 (errno set)
  // when its size cannot be told.
  long long HeldLength(int i) const;
  int GetGrp(int row, int count, AcctGroupRecord* out);
  int GetAct(int row, int count, AcctGroupLinkRecord* out);
  // Hand the write of a record to the change, whose store operation
  // writes it with the rest once its journal is on the disk.
  int PutGrp(BooksChange& change, int row, const AcctGroupRecord* rec);
  int PutAct(BooksChange& change, int row, const AcctGroupLinkRecord* rec);
  void Sort();
  int FindGrp(const CString& name, int* row) const;
  int FindAct(int groupId, int* fromRow);
  int DeleteActs(BooksChange& change, int groupId);
  // Frees the links of the group at `row` and empties its row and record.
  // False after a failure (the error text set).
  bool RemoveRow(BooksChange& change, int row);
  int CountGrps() const;
  int CountActs() const;
  int NextId() const;
  void Reset();
  void SetError(const CString& text);
  int Finish() const { return error_.IsEmpty() ? 1 : 0; }

  CString baseName_, folder_;
  const char* kindWords_[2] = {"definition", "account"};
  CString error_;
  bool errorTold_ = false;
  FILE* files_[2] = {nullptr, nullptr};
  // The bytes of each open file as the change's held writes leave it.
  long long lengths_[2] = {0, 0};
  CString fileNames_[2];      // full paths, for words
  std::string namesIn_[2];    // their names in the year's folder
  int openCount_ = 0;
  std::vector<UINT> ids_;
  std::vector<CString> names_;
  std::vector<UINT> selected_;
  std::vector<UINT> index_;
};

// The one account-group database of the program.
CAcctGroupDBase& TheAcctGroupDBase();

// Shows the error text of `db`'s last operation as `kind` (common/Messages.h),
// unless it was told already: every caller tells a failure once.
void ShowAcctGroupError(const CAcctGroupDBase& db, int kind);

// Shows a text file to the user (the review dump); replaced by the window
// layer, a no-op until then.
void SetAcctGroupReviewViewer(void (*viewer)(const char* path, const char* title));
