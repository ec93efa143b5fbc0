// What the member import does with each imported scout and adult: the
// local member of the same name takes over the changed fields, a new one is
// added (with its subunit when that is new too), and the local members the
// import did not bring are offered for deletion. Every outcome goes to the
// import's change log.
#pragma once

#include <string>
#include <vector>

#include "store/MemberStore.h"

// The state of one import, shared by its scout and adult passes.
struct ImportRun {
  ImportRun();
  // One entry per member row: set for every local member the import
  // matched or added.
  std::vector<char> checklist;
  // Rows added by the running pass; a later record of the same name is a
  // member of its own, not a match.
  std::vector<char> addedThisPass;
  // Yes, Yes To All, No or No To All, kept across both passes.
  int deletionAnswer;
  bool firstSubunitCall = true;
  bool limitShown = false;
  // Set for the older file sets, which leave a join date they lack
  // empty: a member they add joins today; a matched one keeps its date.
  bool newJoinsToday = false;
  // New subunit names that could not be made, each listed once.
  std::vector<std::string> notAdded;

  void StartPass();
};

inline constexpr int kImportNotAddedNames = 25;

// 0 on success; non-zero after a failure they have shown, which stops the
// import. Each member goes in whole (with a subunit it brings and its place
// in the dues schedule) or not at all.
int MergeImportScout(MemberRow* imported, ImportRun& run);
int MergeImportAdult(MemberRow* imported, ImportRun& run);
// Makes sure a subunit of this name exists: 0 when it does, 1 when the
// member table or the subunit capacity is full, -1 after a failure it has
// shown (which stops the import).
int EnsureImportSubunit(const char* name, ImportRun& run);
// Offers member `row` of `kind` (0 scouts, 1 adults) for deletion when the
// import did not bring it; the question says so. False after a failure it has shown (the member
// stays as it was), which stops the import.
bool ImportDeleteMember(int row, int kind, ImportRun& run);
