// The disks a power cut could leave in the middle of an operation.
//
// While recording, every change the operation makes to the files below a
// folder is kept as a step (a write, a cut, a flush, a name made, moved or
// removed). A power cut after step k leaves each file as its last flush
// left it plus some of its later writes (none, all, some of them, or all
// with the last one torn part-way), and each folder's names as its last
// flush left them plus the first few of their later changes (a move from
// one folder to another being one change of both; see Unordered): the disks
// here are drawn from those.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "store/FileTree.h"

namespace power_cut {

// Starts recording the changes below `folder` (an absolute path), whose
// files are taken to be on the disk as they stand. It becomes the folder
// the failing calls watch.
void Record(const std::string& folder);
// Stops recording; answers the number of steps recorded.
int Stop();
// Changes whose file or folder the recording did not know (a test of the
// recorder's own reach: it should be 0).
int Unknown();
// Whether a move between two folders may reach its new folder before it
// leaves its old one (as on a file system without a journal) in the disks
// drawn from now on; answers the setting it replaces. At first, whether
// KESTROVA_POWER_CUT_SPLIT_MOVES is set.
bool SplitMoves(bool on);
// Whether a folder's changes since its last flush may reach the disk each
// on its own, in any order (as on a file system without a journal, which
// writes a folder's blocks back one by one; its moves between two folders
// are split too) in the disks drawn from now on; answers the setting it
// replaces. At first, off: they reach it in their order.
bool Unordered(bool on);
// What step `k` (from 0) did, for a report ("write fy2008/acct408.dat").
std::string Describe(int k);

// Up to `count` different disks (below the recorded folder, as a tree) a
// power cut after the first `k` steps could leave: the one where nothing
// after the last flushes reached the disk, the one where all of it did,
// and others drawn with `rng`.
std::vector<file_tree::Tree> Disks(int k, int count, std::mt19937& rng);

}  // namespace power_cut
