// Memory about to be written whole: its pages made ready in one call.
#pragma once

#include <cstddef>

namespace platform {

// Makes the whole pages inside [data, data + bytes) present and writable at
// once. Fresh memory (a large new picture, a window's pixels) otherwise
// takes a page fault at each page's first write, a trap each; the caller is
// about to write every page anyway. A kernel without the call leaves the
// pages to those faults; nothing else changes.
void PreparePagesForWriting(void* data, std::size_t bytes);

}  // namespace platform
