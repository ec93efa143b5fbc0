// The record files the store operations write, known from one operation to
// the next.
//
// An operation must know, for each record file it writes, a descriptor of
// the file that stays valid when the store closes its stream, the file's
// name in the journal, whether the stream may write and the file's size
// before the operation. Asking the system all of that at every posting
// costs about as much as the posting's own work in memory, so it is kept,
// in two layers, each of which measured its saving in bench_store_open
// (a posting at capacity, flushes aside):
//
// - The files: one duplicate descriptor per file (device and inode) with
//   its journal name, made and named once (a dup and a close per file and
//   posting otherwise: about 45% of a posting's work). A file
//   replaced under its name has another inode, and the one kept cannot be
//   reused while its descriptor is open.
// - The streams: for each kept-open writable stream, its file and the
//   file's size as the kept operations left it, so that a posting asks the
//   system nothing about them (an fstat and an fcntl per file and posting
//   otherwise: about 10% of a one-line posting). This holds only while
//   nothing but the operations changes those files and no stream is
//   reopened: the owner forgets the streams when a record file is opened,
//   a record write is made outside an operation or an operation is undone.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/Outcome.h"

struct RecordFile {
  int fd = -1;         // a duplicate descriptor of the file
  std::string name;    // its name in the journal (empty: none)
  std::string folder;  // the year's folder the name was taken in
  // The stream last found to write the file, asked of the system once per
  // stream and descriptor (one found not to write is asked each time).
  const FILE* stream = nullptr;
  int streamFd = -1;
  long long size = -1;  // as the kept operations left it (-1: not known)
  // The file system's block for the file (0: not known): a record written
  // past the end inside the file's last block takes no room of the disk.
  long long blockSize = 0;
};

class RecordFileCache {
 public:
  // `nameOf` gives the journal name of the file a stream is of (asked
  // once per file and year's folder).
  explicit RecordFileCache(std::string (*nameOf)(FILE* stream)) : nameOf_(nameOf) {}
  ~RecordFileCache() { CloseAll(); }
  RecordFileCache(const RecordFileCache&) = delete;
  RecordFileCache& operator=(const RecordFileCache&) = delete;

  struct Found {
    RecordFile* file = nullptr;
    bool writable = false;
  };
  // The file behind `stream`, whose size is its size on the disk unless a
  // kept-open (`keptOpen`) writable stream was found before and not
  // forgotten, and whether the stream may write. `folder` is the loaded
  // year's folder, in which the name is taken. Failed ("cannot examine"
  // and the file, the failed call's errno) when the system cannot tell.
  Outcome Find(FILE* stream, bool keptOpen, const std::string& folder, Found* found);
  // The kept descriptor of the file open at `fd`, or -1 (asks the system).
  int DescriptorOf(int fd) const;
  // The streams and sizes known go; the files stay.
  void ForgetStreams();
  // Every descriptor closes.
  void CloseAll();

 private:
  struct Known {
    const FILE* stream;
    int fd;
    RecordFile* file;
  };
  RecordFile* KnownFile(const FILE* stream, int fd, const std::string& folder) const;

  std::string (*nameOf_)(FILE* stream);
  std::map<std::pair<dev_t, ino_t>, RecordFile> files_;
  std::vector<Known> known_;
};
