// Printer DCs: a cairo PDF surface per document, delivered at EndDoc.
#include "platform/print/PrinterDc.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/DcImpl.h"
#include "platform/print/Printers.h"

namespace {

thread_local std::string g_lastError;

int Fail(const std::string& message, int result = SP_ERROR) {
  g_lastError = message;
  return result;
}

// One printer DC's printer, settings and the document in progress.
struct Job {
  printing::PrinterInfo printer;
  DEVMODE devMode;
  std::string output;  // CreateDC's output when it names a file
  ABORTPROC abortProc = nullptr;
  cairo_surface_t* surface = nullptr;
  std::string path;     // the PDF being written
  int folder = -1;      // its folder, held while the file is the job's
  std::string name;     // its name there
  struct stat made {};  // the file made or emptied there
  int fd = -1;          // open on it while the surface writes
  int writeError = 0;   // errno of the first write that failed
  bool temporary = false;  // a spool file for a CUPS printer
  std::string title;
  bool pageOpen = false;
  int pages = 0;

  // Removes the file written, through its folder, while the name still
  // is that file (whatever took it since stays), and lets the folder go.
  void RemoveFile() {
    if (folder >= 0 && !name.empty()) (void)RemoveOwnFileIn(folder, name, made);
    LetFolderGo();
  }
  void LetFolderGo() {
    if (folder >= 0) ::close(folder);
    folder = -1;
    name.clear();
  }
  // Drops the document: its surface and any file written so far.
  void Discard() {
    if (surface) {
      cairo_surface_finish(surface);
      cairo_surface_destroy(surface);
      surface = nullptr;
      RemoveFile();
    }
    if (fd >= 0) ::close(fd);
    fd = -1;
    LetFolderGo();
    path.clear();
    pageOpen = false;
  }
  ~Job() { Discard(); }
};

Job* JobOf(HDC dc) { return static_cast<Job*>(PrinterJobOf(dc)); }

// A port name is not a file to print into.
bool IsFileName(LPCSTR output) {
  if (!output || !*output) return false;
  const std::string o(output);
  return o != printing::kPdfPort && o != printing::kCupsPort && o.back() != ':';
}

HDC MakePrinterDC(LPCSTR device, LPCSTR output, const DEVMODE* devMode) {
  printing::PrinterInfo printer;
  if (!device || !printing::FindPrinter(device, &printer)) {
    g_lastError = std::string("There is no printer \"") + (device ? device : "") + "\".";
    return nullptr;
  }
  auto job = std::make_shared<Job>();
  job->printer = printer;
  job->devMode = devMode ? *devMode : printing::DefaultDevMode(printer);
  if (IsFileName(output)) job->output = output;
  HDC dc = CreatePrinterSurfaceDC(printing::PageFor(printer, job->devMode));
  SetPrinterJob(dc, job);
  return dc;
}


// The surface's writer: a write that fails (a full disk, an I/O error) is
// kept for EndDoc, which then reports the document unwritten.
cairo_status_t WritePdfBytes(void* closure, const unsigned char* data, unsigned int length) {
  Job* job = static_cast<Job*>(closure);
  if (job->writeError) return CAIRO_STATUS_WRITE_ERROR;
  while (length > 0) {
    const ssize_t n = ::write(job->fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      job->writeError = n < 0 ? errno : EIO;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

// Ends the file's writing: synced and closed. The errno of the first step
// that failed, the writes' included; 0 when the file is whole on the disk.
int CloseDocumentFile(Job* job) {
  int error = job->writeError;
  if (job->fd >= 0) {
    if (!error && ::fsync(job->fd) != 0 && errno != EINVAL) error = errno;
    if (::close(job->fd) != 0 && !error) error = errno;
  }
  job->fd = -1;
  return error;
}

void EndSurface(HDC dc, Job* job) {
  SetPrinterSurface(dc, nullptr);
  cairo_surface_finish(job->surface);
}

}  // namespace

HDC CreateDC(LPCSTR, LPCSTR device, LPCSTR output, const DEVMODE* devMode) {
  return MakePrinterDC(device, output, devMode);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* devMode) {
  return CreateDC(driver, device, output, devMode);
}

int StartDoc(HDC dc, const DOCINFO* info) {
  Job* job = JobOf(dc);
  if (!job) return Fail("Not a printer device context.");
  if (job->surface) return Fail("A document is already being printed on this printer.");
  job->title = info && info->lpszDocName ? info->lpszDocName : "Document";
  const std::string toFile = info && IsFileName(info->lpszOutput) ? info->lpszOutput : job->output;
  job->temporary = toFile.empty();
  if (job->temporary && job->printer.pdf) return Fail("The \"PDF file\" printer needs the name of the file to write.");
  // A report printed to a file holds the books' figures: the file is the
  // user's alone, like every file of the books. Its folder (the one the
  // treasurer chose, or the temporary folder for a spool file) is opened
  // once, and the file made, removed or emptied in it alone.
  job->writeError = 0;
  std::string why;
  if (!job->temporary) {
    job->path = toFile;
    job->folder = OpenPickedFolder(toFile);
    job->name = NameOfPath(toFile);
    // Created, or an existing one emptied, readable and writable by the
    // user alone before anything is written into it; never through a link
    // put under the name, nor into a file that is not the user's own.
    job->fd = job->folder < 0 ? -1 : OpenOwnFileIn(job->folder, job->name, O_WRONLY | O_CREAT | O_TRUNC, &why);
    if (job->folder < 0) why = std::strerror(errno);
  } else {
    const std::string tmp = PathInEnvironment("TMPDIR");
    const std::string spool = (tmp.empty() ? std::string("/tmp") : tmp) + "/kestrova-print-";
    job->folder = OpenPickedFolder(spool);
    job->fd = job->folder < 0 ? -1 : MakeOwnFileIn(job->folder, NameOfPath(spool), &job->name);
    if (job->fd < 0) {
      job->LetFolderGo();
      return Fail("Cannot make a spool file in the temporary folder.");
    }
    job->path = spool.substr(0, spool.size() - NameOfPath(spool).size()) + job->name;
  }
  if (job->fd < 0 || ::fstat(job->fd, &job->made) != 0) {
    const std::string path = job->path, reason = why.empty() ? std::strerror(errno) : why;
    if (job->fd >= 0) ::close(job->fd);
    job->fd = -1;
    job->LetFolderGo();
    job->path.clear();
    return Fail("Cannot write the file \"" + path + "\": " + reason + ".");
  }
  const PrinterPage* page = PrinterPageOf(dc);
  const double w = page->physWidth * 72.0 / page->dpiX, h = page->physHeight * 72.0 / page->dpiY;
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(WritePdfBytes, job, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    const int error = CloseDocumentFile(job);
    const std::string path = job->path;
    job->RemoveFile();
    job->path.clear();
    return Fail("Cannot write the file \"" + path + "\"" + (error ? std::string(": ") + std::strerror(error) : "") +
                ".");
  }
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, job->title.c_str());
  cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "Kestrova");
  job->surface = s;
  job->pages = 0;
  job->pageOpen = false;
  SetPrinterSurface(dc, s);
  return 1;
}

int StartPage(HDC dc) {
  Job* job = JobOf(dc);
  if (!job || !job->surface) return Fail("No document has been started.", 0);
  job->pageOpen = true;
  return 1;
}

int EndPage(HDC dc) {
  Job* job = JobOf(dc);
  if (!job || !job->surface || !job->pageOpen) return Fail("No page has been started.");
  cairo_surface_show_page(job->surface);
  job->pageOpen = false;
  ++job->pages;
  if (job->abortProc && !job->abortProc(dc, 0)) {
    SetPrinterSurface(dc, nullptr);
    job->Discard();
    return Fail("Printing was cancelled.", SP_APPABORT);
  }
  if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS || job->writeError) {
    const std::string path = job->path;
    const int error = job->writeError;
    SetPrinterSurface(dc, nullptr);
    job->Discard();
    return Fail("Writing the printed pages to \"" + path + "\" failed" +
                (error ? std::string(": ") + std::strerror(error) : "") + ".");
  }
  return 1;
}

int EndDoc(HDC dc) {
  Job* job = JobOf(dc);
  if (!job || !job->surface) return Fail("No document has been started.");
  // A page left open is still part of the document.
  if (job->pageOpen) {
    cairo_surface_show_page(job->surface);
    ++job->pages;
    job->pageOpen = false;
  }
  EndSurface(dc, job);
  const bool drawn = cairo_surface_status(job->surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(job->surface);
  job->surface = nullptr;
  const int unwritten = CloseDocumentFile(job);
  const std::string path = job->path;
  job->path.clear();
  // A file cut short by a failed write is no report: it goes.
  if (!drawn || unwritten) {
    job->RemoveFile();
    return Fail("Writing the file \"" + path + "\" failed" +
                (unwritten ? std::string(": ") + std::strerror(unwritten) : "") + ".");
  }
  if (!job->temporary) {
    job->LetFolderGo();
    return 1;
  }
  std::string error;
  const bool collate = !(job->devMode.dmFields & DM_COLLATE) || job->devMode.dmCollate == DMCOLLATE_TRUE;
  const int copies = (job->devMode.dmFields & DM_COPIES) ? job->devMode.dmCopies : 1;
  const bool sent = printing::SubmitJob(job->printer.name, path, job->title, copies, collate, &error);
  job->RemoveFile();
  return sent ? 1 : Fail(error);
}

int AbortDoc(HDC dc) {
  Job* job = JobOf(dc);
  if (!job || !job->surface) return Fail("No document has been started.");
  SetPrinterSurface(dc, nullptr);
  job->Discard();
  return 1;
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
  Job* job = JobOf(dc);
  if (!job) return Fail("Not a printer device context.");
  job->abortProc = proc;
  return 1;
}

int Escape(HDC dc, int escape, int inSize, LPCSTR in, void* out) {
  const PrinterPage* page = PrinterPageOf(dc);
  if (!page) return 0;
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!in || inSize < static_cast<int>(sizeof(int))) return 0;
      int asked = 0;
      std::memcpy(&asked, in, sizeof asked);
      return asked == QUERYESCSUPPORT || asked == GETPHYSPAGESIZE || asked == GETPRINTINGOFFSET;
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
      if (!out) return 0;
      const POINT p = escape == GETPHYSPAGESIZE ? POINT{page->physWidth, page->physHeight}
                                                : POINT{page->offsetX, page->offsetY};
      std::memcpy(out, &p, sizeof p);
      return 1;
    }
    default: return 0;
  }
}

const char* LastPrintError() { return g_lastError.c_str(); }

// ---- CDC ----

BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* initData) {
  if (m_hDC) return FALSE;
  HDC dc = ::CreateDC(driver, device, output, static_cast<const DEVMODE*>(initData));
  if (!dc) return FALSE;
  TakeHandle(dc);
  return TRUE;
}

int CDC::StartDoc(LPCTSTR docName) {
  DOCINFO info;
  info.lpszDocName = docName;
  return ::StartDoc(m_hDC, &info);
}
int CDC::StartDoc(const DOCINFO* info) { return ::StartDoc(m_hDC, info); }
int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }
int CDC::Escape(int escape, int inSize, LPCSTR in, void* out) { return ::Escape(m_hDC, escape, inSize, in, out); }
int CDC::SetAbortProc(BOOL (*proc)(HDC, int)) { return ::SetAbortProc(m_hDC, proc); }
