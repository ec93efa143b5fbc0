/*
 * Judges names by their bytes alone, without touching the disk; the check on several stops at the
 * first bad one.
 */
#include "platform/base/SingleName.h"

bool IsSingleName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool NotSingleNames(std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names)
    if (!IsSingleName(name)) {
      errno = kNotSingleName;
      return true;
    }
  return false;
}
