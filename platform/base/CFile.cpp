/*
 * Moves bytes to and from either an open POSIX descriptor or a block of memory, behind one set of
 * virtual calls, so that a reader such as the archive need not know which it has. The descriptor
 * half keeps no position of its own: the kernel holds it, and failed system calls become file
 * exceptions carrying errno and the stored path. The memory half tracks position and logical size
 * itself, over either a caller's buffer or a vector that Reserve enlarges before bytes are stored.
 */
#include "platform/base/CFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {

// Accepts both separators: for "a/b\c.txt" the later one is at 3, so the result starts at 4. With
// neither, ReverseFind gives -1 and the whole string is returned.
CString LastPart(const CString& path) {
  int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
  return path.Mid(slash + 1);
}

}  // namespace

// ---- CFile

CFile::CFile(int fd) : m_hFile(fd), m_bCloseOnDelete(FALSE) {}

// A descriptor passed to the constructor stays open here, because that constructor leaves
// m_bCloseOnDelete FALSE.
CFile::~CFile() {
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

void CFile::ThrowErrno(int err) const {
  AfxThrowFileException(CFileException::ErrnoToException(err), err, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count) {
  if (count == 0) return 0;
  if (m_hFile == hFileNull) ThrowErrno(EBADF);
  UINT done = 0;
  // One read may deliver fewer bytes than asked, so it repeats until the count is met or the end
  // is reached; a short result therefore means end of file.
  while (done < count) {
    ssize_t n = ::read(m_hFile, static_cast<char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  if (m_hFile == hFileNull) ThrowErrno(EBADF);
  UINT done = 0;
  while (done < count) {
    ssize_t n = ::write(m_hFile, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    // Zero progress on a non-empty write is reported as a full disk, since looping again might
    // never end.
    if (n == 0) AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
    done += static_cast<UINT>(n);
  }
}

LONG CFile::Seek(LONG offset, UINT from) {
  if (m_hFile == hFileNull) ThrowErrno(EBADF);
  int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
  off_t pos = ::lseek(m_hFile, offset, whence);
  if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
  return static_cast<LONG>(pos);
}

DWORD CFile::GetPosition() const {
  if (m_hFile == hFileNull) ThrowErrno(EBADF);
  off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
  if (pos < 0) ThrowErrno(errno);
  return static_cast<DWORD>(pos);
}

DWORD CFile::GetLength() const {
  if (m_hFile == hFileNull) ThrowErrno(EBADF);
  struct stat st;
  if (::fstat(m_hFile, &st) != 0) ThrowErrno(errno);
  return static_cast<DWORD>(st.st_size);
}

void CFile::SetLength(DWORD newLength) {
  if (m_hFile == hFileNull) ThrowErrno(EBADF);
  if (::ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0) ThrowErrno(errno);
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  // EINVAL and EROFS mean that the descriptor has nothing fsync can push out, as with a pipe, so
  // they don't count as failures.
  if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS) ThrowErrno(errno);
}

void CFile::Close() {
  // The members are reset before closing, so even when this throws the object is already closed
  // and the descriptor is not closed twice.
  int fd = m_hFile;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  if (fd != hFileNull && ::close(fd) != 0 && errno != EINTR) ThrowErrno(errno);
}

void CFile::Abort() {
  if (m_hFile != hFileNull) ::close(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
}

CString CFile::GetFileName() const { return LastPart(m_strFileName); }

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  // A dot in first place is part of the name: ".profile" stays whole, while "a.tar.gz" gives
  // "a.tar".
  return dot > 0 ? name.Left(dot) : name;
}

// ---- CMemFile

CMemFile::CMemFile(UINT growBytes) : growBytes_(growBytes ? growBytes : 1024) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : growBytes_(growBytes) {
  Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile() = default;

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes) {
  owned_.clear();
  attached_ = buffer;
  capacity_ = buffer ? size : 0;
  // A fixed buffer is the file's contents (data to read, or to overwrite);
  // a growable one is empty room to write into.
  size_ = growBytes == 0 ? capacity_ : 0;
  pos_ = 0;
  growBytes_ = growBytes;
}

BYTE* CMemFile::Detach() {
  BYTE* result;
  if (attached_) {
    result = attached_;
  } else {
    // At least one byte is allocated, so an empty file still yields a pointer the caller can
    // delete[].
    result = new BYTE[size_ ? size_ : 1];
    if (size_) std::memcpy(result, owned_.data(), size_);
  }
  attached_ = nullptr;
  owned_.clear();
  capacity_ = size_ = pos_ = 0;
  return result;
}

// Ensures room only; size_ is left to the callers. Outgrowing an attached buffer copies its size_
// bytes into owned_ and drops the pointer without freeing it, so callers must fetch the data
// pointer afterwards.
void CMemFile::Reserve(DWORD size) {
  if (attached_) {
    if (size <= capacity_) return;
    if (growBytes_ == 0) AfxThrowMemoryException();
    owned_.assign(attached_, attached_ + size_);
    attached_ = nullptr;
    capacity_ = 0;
  }
  if (size > owned_.size()) {
    // With 1024-byte steps, a first write of 10 bytes reserves 1024, and one of 3000 reserves
    // 3000.
    std::size_t grown = owned_.size() + growBytes_;
    owned_.resize(std::max<std::size_t>(size, grown), 0);
  }
}

UINT CMemFile::Read(void* buffer, UINT count) {
  if (pos_ >= size_ || count == 0) return 0;
  // The check above keeps this subtraction from wrapping: size 10, position 7 and count 8 copy 3
  // bytes.
  UINT n = std::min<UINT>(count, size_ - pos_);
  std::memcpy(buffer, GetData() + pos_, n);
  pos_ += n;
  return n;
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  if (static_cast<std::uint64_t>(pos_) + count > 0xFFFFFFFFu) AfxThrowMemoryException();
  DWORD endPos = pos_ + count;
  Reserve(endPos);
  BYTE* data = attached_ ? attached_ : owned_.data();
  // A seek may have left the position past the end; the gap is zeroed because the storage can hold
  // stale bytes from before a shrink.
  if (pos_ > size_) std::memset(data + size_, 0, pos_ - size_);
  std::memcpy(data + pos_, buffer, count);
  pos_ = endPos;
  if (pos_ > size_) size_ = pos_;
}

LONG CMemFile::Seek(LONG offset, UINT from) {
  // Computed in 64 bits so that the sum can't wrap before the range check. Targets beyond the end
  // are allowed.
  std::int64_t base = from == begin ? 0 : (from == current ? static_cast<std::int64_t>(pos_) : size_);
  std::int64_t target = base + offset;
  if (target < 0 || target > 0x7FFFFFFF) AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
  pos_ = static_cast<DWORD>(target);
  return static_cast<LONG>(pos_);
}

void CMemFile::SetLength(DWORD newLength) {
  if (newLength > size_) {
    Reserve(newLength);
    BYTE* data = attached_ ? attached_ : owned_.data();
    std::memset(data + size_, 0, newLength - size_);
  }
  size_ = newLength;
  // Unlike ftruncate, which leaves a descriptor's offset alone, shrinking pulls the position back
  // to the new end.
  if (pos_ > size_) pos_ = size_;
}

void CMemFile::Close() {
  owned_.clear();
  attached_ = nullptr;
  capacity_ = size_ = pos_ = 0;
}
