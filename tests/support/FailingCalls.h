// Fails the file-system calls of common/FileCalls.h on purpose: the Nth
// call, every call from the Nth on (a disk gone read-only), or every call
// of a kind on a given file, with a given errno. Meanwhile every call is logged ("Rename <path>").
#pragma once

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "common/FileCalls.h"

class FailingCalls {
 public:
  FailingCalls() {
    filecalls::SetFailureHook([this](filecalls::Call call, const std::string& path) {
      const int n = static_cast<int>(log_.size());
      log_.push_back(std::string(Name(call)) + " " + path);
      if (n == failAt_ || (failOn_ && n >= failAt_ && failAt_ >= 0)) return error_;
      if (!failPath_.empty() && call == failCall_ && path.find(failPath_) != std::string::npos) return error_;
      for (const auto& [lacking, error] : lacks_)
        if (call == lacking) return error;
      return 0;
    });
  }
  ~FailingCalls() { filecalls::SetFailureHook(nullptr); }
  FailingCalls(const FailingCalls&) = delete;
  FailingCalls& operator=(const FailingCalls&) = delete;

  // Call `n` (from 0, counted since the last Reset) fails; with `onward`
  // every later one too.
  void Fail(int n, int error = EIO, bool onward = false) {
    failAt_ = n;
    error_ = error;
    failOn_ = onward;
  }
  // Every `call` on a path holding `part` fails.
  void FailOn(filecalls::Call call, const std::string& part, int error = EIO) {
    failCall_ = call;
    failPath_ = part;
    error_ = error;
  }
  // Every `call`, wherever, answers `error`, as on a file system that does
  // not take it (a rename that must not replace EINVAL, a hard link EPERM:
  // exFAT through its FUSE driver). Besides the failures above; kept by
  // Reset.
  void Lacks(filecalls::Call call, int error) { lacks_.emplace_back(call, error); }
  // No call fails; the log starts again.
  void Reset() {
    failAt_ = -1;
    failOn_ = false;
    failPath_.clear();
    log_.clear();
  }
  const std::vector<std::string>& Log() const { return log_; }
  int Count() const { return static_cast<int>(log_.size()); }

  static const char* Name(filecalls::Call call) {
    switch (call) {
      case filecalls::Call::Open: return "Open";
      case filecalls::Call::Write: return "Write";
      case filecalls::Call::Sync: return "Sync";
      case filecalls::Call::Close: return "Close";
      case filecalls::Call::Rename: return "Rename";
      case filecalls::Call::Link: return "Link";
      case filecalls::Call::Unlink: return "Unlink";
      case filecalls::Call::MakeFolder: return "MakeFolder";
      case filecalls::Call::RemoveFolder: return "RemoveFolder";
    }
    return "?";
  }

 private:
  std::vector<std::string> log_;
  int failAt_ = -1;
  int error_ = EIO;
  bool failOn_ = false;
  filecalls::Call failCall_ = filecalls::Call::Open;
  std::string failPath_;
  std::vector<std::pair<filecalls::Call, int>> lacks_;
};
