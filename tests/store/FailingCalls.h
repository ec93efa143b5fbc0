// File-system calls that fail on purpose: the test program defines the C
// library's file calls itself (open, write, fsync, rename, unlink, mkdir,
// the stdio writers, ...) and passes each on to the library, except the one
// an armed test picked, which fails with the test's error number and
// changes nothing. Only calls on paths below the watched folder (and on the
// descriptors and streams opened there) are counted, so the test harness's
// and the sanitizers' own files are never touched.
#pragma once

#include <string>

namespace failing_calls {

// Counts calls on paths below `folder` (an absolute path; empty: none).
void Watch(const std::string& folder);

// From now on, call number `n` (counting from 0) fails with `error`; with
// `onward`, every call from number `n` on fails (a disk gone read-only).
void Arm(int n, int error, bool onward = false);
// Stops failing; answers how many calls were counted while armed.
int Disarm();
// Whether a call failed since the last Arm, and which one ("rename /p/x").
bool Failed();
const std::string& FailedCall();

}  // namespace failing_calls
