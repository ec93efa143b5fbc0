// A name given relative to a folder held open is one name in that folder.
// A call relative to a folder's descriptor acts on the folder that was
// opened only while the name it is given stays in it: an absolute path
// ignores the folder, "a/b" passes through "a", which may be a link, and
// ".." leaves it. So every call that takes a name in a folder held refuses
// anything else, before it is made.
#pragma once

#include <cerrno>
#include <initializer_list>
#include <string_view>

// The errno of a call refused because a name it was given is not a single
// name.
constexpr int kNotSingleName = EINVAL;

// Whether `name` is a single name: not empty, no "/" and no NUL byte in
// it, neither "." nor "..".
bool IsSingleName(std::string_view name);

// Whether any of `names` is not a single name, errno then kNotSingleName:
// the call given them is refused.
bool NotSingleNames(std::initializer_list<std::string_view> names);
