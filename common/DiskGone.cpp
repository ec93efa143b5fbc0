/*
 * Sorts errno values by a fixed list; 0 and unlisted ones give false.
 */
#include "common/DiskGone.h"

#include <cerrno>

bool DiskAnswersNoMore(int error) {
  switch (error) {
    case ENOTCONN:
    case ECONNABORTED:
    case ENODEV:
    case ENXIO:
    case ESTALE: return true;
    default: return false;
  }
}
