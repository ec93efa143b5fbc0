/*
 * Keeps global memory blocks in one process-wide map from handle to block, and adds rounding
 * arithmetic, byte-string helpers that accept null, a last-error code and the program's own path.
 * A handle is the address of its Block record, but calls look it up in the map before using it, so
 * an unknown handle fails instead of being followed. The bytes live in a vector inside the record,
 * which lets them be resized while the handle stays the same.
 */
#include "platform/base/Kernel.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/DiskName.h"

namespace {

struct Block {
  std::vector<BYTE> bytes;
  int locks = 0;
  // An empty vector may have a null data pointer, which a caller would take for a failed lock; the
  // address of this byte stands in.
  BYTE empty = 0;  // what a block of 0 bytes locks to
  BYTE* Data() { return bytes.empty() ? &empty : bytes.data(); }
};

// A local static is built on first use, so blocks can be allocated even while other globals are
// still being initialised.
std::unordered_map<HGLOBAL, std::unique_ptr<Block>>& Blocks() {
  static std::unordered_map<HGLOBAL, std::unique_ptr<Block>> blocks;
  return blocks;
}

Block* Find(HGLOBAL mem) {
  auto it = Blocks().find(mem);
  return it == Blocks().end() ? nullptr : it->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
  auto block = std::make_unique<Block>();
  block->bytes.assign(bytes, 0);
  // Read the address before the move below empties the pointer. The record stays put when the map
  // rehashes, so the handle remains valid until GlobalFree.
  HGLOBAL handle = block.get();
  Blocks().emplace(handle, std::move(block));
  return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  Block* block = Find(mem);
  if (!block) return nullptr;
  if (flags & GMEM_MODIFY) return mem;
  // Resizing within the capacity keeps the bytes in place, so pointers from GlobalLock survive. A
  // locked block cut from 100 to 40 bytes can grow back to 100, but a request beyond its capacity
  // fails and leaves it unchanged.
  if (block->locks > 0 && bytes > block->bytes.capacity()) return nullptr;  // a locked block never moves
  block->bytes.resize(bytes, 0);
  return mem;
}

LPVOID GlobalLock(HGLOBAL mem) {
  Block* block = Find(mem);
  if (!block) return nullptr;
  ++block->locks;
  return block->Data();
}

BOOL GlobalUnlock(HGLOBAL mem) {
  Block* block = Find(mem);
  if (!block || block->locks == 0) return FALSE;
  // With two locks the first call returns TRUE and the second FALSE. A further call also returns
  // FALSE and the count stays at 0.
  return --block->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL mem) {
  Block* block = Find(mem);
  return block ? block->bytes.size() : 0;
}

UINT GlobalFlags(HGLOBAL mem) {
  Block* block = Find(mem);
  return block ? static_cast<UINT>(block->locks & 0xFF) : 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  if (!mem) return nullptr;
  // Erasing the entry destroys the record whatever its lock count, so pointers obtained from
  // GlobalLock end here.
  return Blocks().erase(mem) ? nullptr : mem;
}

HGLOBAL GlobalHandle(const void* bytes) {
  if (!bytes) return nullptr;
  // Walks all blocks and matches only the start of their bytes; a pointer into the middle finds
  // nothing.
  for (auto& [handle, block] : Blocks())
    if (block->Data() == bytes) return handle;
  return nullptr;
}

std::size_t GlobalBlockCount() { return Blocks().size(); }

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  bool negative = (product < 0) != (denominator < 0);
  // Magnitudes are taken in unsigned arithmetic, where negating the lowest value is well defined.
  unsigned long long p = product < 0 ? 0ULL - static_cast<unsigned long long>(product) : static_cast<unsigned long long>(product);
  unsigned long long d = denominator < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(denominator))
                                         : static_cast<unsigned long long>(denominator);
  // Adding half the divisor rounds: 7 * 1 / 2 becomes (7 + 1) / 2 = 4, and -7 gives -4 once the
  // sign is put back.
  unsigned long long q = (p + d / 2) / d;
  // A negative result may reach one further than a positive one, 2147483648 against 2147483647.
  if (q > static_cast<unsigned long long>(std::numeric_limits<int>::max()) + (negative ? 1ULL : 0ULL)) return -1;
  return negative ? static_cast<int>(-static_cast<long long>(q)) : static_cast<int>(q);
}

int lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
  if (!dest) return nullptr;
  std::strcpy(dest, src ? src : "");
  return dest;
}

LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int maxCount) {
  if (!dest || maxCount <= 0) return dest;
  int n = 0;
  if (src)
    for (; n < maxCount - 1 && src[n]; ++n) dest[n] = src[n];
  dest[n] = 0;
  return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
  if (!dest) return nullptr;
  std::strcat(dest, src ? src : "");
  return dest;
}

namespace {
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
int CompareBytes(LPCSTR a, LPCSTR b, bool fold) {
  const char* x = a ? a : "";
  const char* y = b ? b : "";
  for (;; ++x, ++y) {
    // Compare as unsigned bytes, so that accented letters sort after ASCII whether or not char is
    // signed.
    auto cx = static_cast<unsigned char>(fold ? Cp1252ToLower(*x) : *x);
    auto cy = static_cast<unsigned char>(fold ? Cp1252ToLower(*y) : *y);
    if (cx != cy || cx == 0) return Sign(static_cast<int>(cx) - static_cast<int>(cy));
  }
}
}  // namespace

int lstrcmp(LPCSTR a, LPCSTR b) { return CompareBytes(a, b, false); }
int lstrcmpi(LPCSTR a, LPCSTR b) { return CompareBytes(a, b, true); }

int wvsprintf(LPSTR buffer, LPCSTR format, va_list args) {
  if (!buffer) return 0;
  if (!format) {
    buffer[0] = 0;
    return 0;
  }
  constexpr int kLimit = 1024;
  int n = std::vsnprintf(buffer, kLimit, format, args);
  if (n < 0) {
    buffer[0] = 0;
    return 0;
  }
  // vsnprintf returns the length the full text would have had; a cut text holds 1023 characters.
  return n < kLimit ? n : kLimit - 1;
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintf(buffer, format, args);
  va_end(args);
  return n;
}

namespace {
thread_local DWORD g_lastError = 0;
}  // namespace

DWORD GetLastError() { return g_lastError; }
void SetLastError(DWORD code) { g_lastError = code; }

DWORD GetModuleFileNameA(HMODULE module, LPSTR path, DWORD size) {
  if (module != nullptr || path == nullptr || size == 0) return 0;
  char buffer[PATH_MAX];
  // readlink adds no terminator, so the count n alone marks the end of the path.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) {
    path[0] = '\0';
    return 0;
  }
  // The program's path as text, as every path the system gives.
  const std::string text = PathTextOf(std::string_view(buffer, static_cast<std::size_t>(n)));
  // size is at least 1 here, so the subtraction cannot wrap and the terminator has room.
  const DWORD length = std::min(static_cast<DWORD>(text.size()), size - 1);
  std::memcpy(path, text.data(), length);
  path[length] = '\0';
  return length;
}
