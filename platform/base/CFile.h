// Files: CFile over a POSIX descriptor its caller opened (nothing here
// opens, looks at, renames or removes a file by its name: a file is opened
// through the owner of its folder), and CMemFile in memory. Failures throw
// CFileException.
#pragma once

#include <vector>

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Exceptions.h"
#include "platform/base/types.h"

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)

 public:
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
  static constexpr int hFileNull = -1;

  CFile() = default;
  explicit CFile(int fd);  // works on an open descriptor, which stays the caller's
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual LONG Seek(LONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
  virtual DWORD GetPosition() const;
  virtual DWORD GetLength() const;
  virtual void SetLength(DWORD newLength);
  // Writes everything out to the disk (fsync).
  virtual void Flush();
  virtual void Close();
  // Closes without throwing.
  virtual void Abort();
  virtual BOOL IsOpen() const { return m_hFile != hFileNull; }

  CString GetFilePath() const { return m_strFileName; }
  CString GetFileName() const;
  CString GetFileTitle() const;
  void SetFilePath(LPCTSTR path) { m_strFileName = path; }

  int m_hFile = hFileNull;

 protected:
  [[noreturn]] void ThrowErrno(int err) const;

  CString m_strFileName;
  BOOL m_bCloseOnDelete = FALSE;
};

// A file in memory that grows as it is written (by growBytes steps), or a
// fixed caller's buffer (growBytes 0: writing past its end throws
// CMemoryException).
class CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)

 public:
  explicit CMemFile(UINT growBytes = 1024);
  CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
  ~CMemFile() override;

  void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
  // Hands the contents to the caller (ownership of an attached buffer goes
  // back; a grown buffer is copied into one allocated with new[]) and
  // empties the file.
  BYTE* Detach();

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  LONG Seek(LONG offset, UINT from) override;
  DWORD GetPosition() const override { return pos_; }
  DWORD GetLength() const override { return size_; }
  void SetLength(DWORD newLength) override;
  void Flush() override {}
  void Close() override;
  void Abort() override { Close(); }
  BOOL IsOpen() const override { return TRUE; }

  // The contents as bytes (for tests and clipboard hand-over).
  const BYTE* GetData() const { return attached_ ? attached_ : owned_.data(); }

 private:
  void Reserve(DWORD size);

  std::vector<BYTE> owned_;
  BYTE* attached_ = nullptr;
  DWORD capacity_ = 0;  // of the attached buffer
  DWORD size_ = 0;
  DWORD pos_ = 0;
  UINT growBytes_;
};

// A memory file that trades its contents as a global memory block (the
// clipboard's currency, platform/base/Kernel.h). SetHandle loads a copy of the
// block's bytes and starts at the beginning (the block stays the caller's);
// Detach hands the contents over as a new block (owned by the caller) and
// empties the file.
class CSharedFile : public CMemFile {
  DECLARE_DYNAMIC(CSharedFile)

 public:
  explicit CSharedFile(UINT allocFlags = 0x2002u /* GMEM_MOVEABLE | GMEM_DDESHARE */, UINT growBytes = 4096);
  ~CSharedFile() override;

  void SetHandle(HGLOBAL mem, BOOL allowGrow = TRUE);
  HGLOBAL Detach();

 private:
  UINT allocFlags_;
};
