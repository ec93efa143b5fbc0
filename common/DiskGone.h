// Whether an answer of the system says that the disk a file or folder lies
// on went from under the program (a stick pulled, or pulled and mounted
// again), rather than that the disk failed: every place that tells a disk
// gone apart from a failing one asks this one rule.
#pragma once

// True for every errno a call on a file or folder of a disk that went
// answers: "Transport endpoint is not connected" (ENOTCONN: its FUSE
// driver gone with it), "Software caused connection abort" (ECONNABORTED:
// a FUSE request in flight when the driver went), "No such device"
// (ENODEV), "No such device or address" (ENXIO), and "Stale file handle"
// (ESTALE: a descriptor of a file system mounted anew). Any other answer
// (an error of the disk, a full disk, a permission) is the disk's failure,
// told as it is.
bool DiskAnswersNoMore(int error);
