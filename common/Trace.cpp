#include "common/Trace.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "common/MakeFolders.h"
#include "common/OwnedFolder.h"
#include "common/PathText.h"
#include "common/TempFolder.h"
#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"

CString TraceFileName;
int TraceLogLevel = 0;
int TraceDepth = 0;
int TraceScopeDepth = 0;

namespace {

int monitorSocket = -1;

constexpr const char* kMonitorName = "ZIZevuzoz";

// The monitor's folder, opened as its owner once it is there and kept
// open: every message then asks the system one thing of it (its fstat,
// whether it is still the user's own and private), and its socket is
// reached through the folder opened, never through its path again. A
// folder not there is asked for again at most once a second, so that a
// monitor started later is heard from then on.
struct MonitorFolder {
  std::string path;
  OwnedFolder open;
  time_t missingSince = 0;
};

MonitorFolder& Monitor() {
  static MonitorFolder monitor;
  return monitor;
}

// The folder at `path` as the monitor's, opened when it is not yet (or
// `again`), and looked at as opened (`st`); null when it is not there, was
// removed since, or cannot be opened.
const OwnedFolder* OpenMonitorFolder(const std::string& path, bool again, struct stat* st) {
  MonitorFolder& m = Monitor();
  if (m.path != path) m = MonitorFolder{path, OwnedFolder(), 0};
  if (m.open.IsOpen() && ::fstat(m.open.Descriptor(), st) == 0 && st->st_nlink > 0) return &m.open;
  m.open = OwnedFolder();
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  if (!again && m.missingSince != 0 && now.tv_sec - m.missingSince < 1) return nullptr;
  m.open = OwnedFolder::OpenWhole(path);
  m.missingSince = m.open.IsOpen() ? 0 : now.tv_sec;
  if (!m.open.IsOpen() || ::fstat(m.open.Descriptor(), st) != 0) return nullptr;
  return &m.open;
}

void SendToMonitor(int depth, const char* text) {
  if (TraceMonitorPath().empty()) return;
  // The socket in the folder held open, by the folder's descriptor.
  const std::string path = "/proc/self/fd/" + std::to_string(Monitor().open.Descriptor()) + "/" + kMonitorName;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (monitorSocket < 0) {
    monitorSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (monitorSocket < 0) return;
  }
  std::string msg(4, '\0');
  std::uint32_t d = static_cast<std::uint32_t>(depth);
  for (int i = 0; i < 4; ++i) msg[i] = static_cast<char>((d >> (8 * i)) & 0xFF);
  msg += text;
  msg += '\0';
  // No monitor (no socket, or one that stopped and left its socket file
  // behind): the send fails at once and the message is dropped.
  (void)sendto(monitorSocket, msg.data(), msg.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
}

std::string FormatV(const char* format, va_list args) {
  CString text;
  text.FormatV(format, args);
  return text.str();
}

}  // namespace

std::string TraceMonitorPath(bool create) {
  // Only a folder of the user's own that no one else can open: another user
  // must neither read the trace (names and amounts) nor stand in as monitor.
  std::string folder = PathInEnvironment("XDG_RUNTIME_DIR");
  if (!folder.empty()) {
  } else {
    folder = JoinPath(DefaultProgramFolder(), "run");
    if (create) (void)MakeFolders(folder, false, nullptr, nullptr);
  }
  // The folder as its owner opens it (no link on its way), looked at as
  // opened: the user's own, that no one else can open.
  struct stat st {};
  const OwnedFolder* open = OpenMonitorFolder(folder, create, &st);
  if (!open || st.st_uid != getuid() || (st.st_mode & 077) != 0) return "";
  return JoinPath(folder, kMonitorName);
}

void SendTraceToMonitorDepth(int depth, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  SendToMonitor(depth, text.c_str());
}

void SendTraceToMonitor(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  SendToMonitor(TraceScopeDepth, text.c_str());
}

CTraceScope::CTraceScope(const char* name) : name_(name) {
  if (!name_.IsEmpty()) SendToMonitor(TraceScopeDepth, ("Entering " + name_.str()).c_str());
  ++TraceScopeDepth;
}

CTraceScope::~CTraceScope() {
  --TraceScopeDepth;
  if (!name_.IsEmpty()) SendToMonitor(TraceScopeDepth, ("Exiting " + name_.str()).c_str());
}

CTraceLog::CTraceLog(const char* name) : name_(name) {
  if (!name_.IsEmpty()) {
    CString line = "Entering " + name_;
    WriteLine(line);
    SendToMonitor(TraceDepth, line);
  }
  ++TraceDepth;
}

CTraceLog::~CTraceLog() {
  --TraceDepth;
  if (!name_.IsEmpty()) {
    CString line = "Exiting " + name_;
    WriteLine(line);
    SendToMonitor(TraceDepth, line);
  }
  if (stream_) std::fclose(stream_);
}

BOOL CTraceLog::Configure(CString fileName, int level, int append) {
  TraceLogLevel = level < 0 ? 0 : (level > 1 ? 1 : level);
  append_ = append;
  TraceFileName = fileName;
  WriteHeader();
  SendToMonitor(TraceDepth, "clear");
  return error_.IsEmpty();
}

BOOL CTraceLog::OpenForAppend() {
  error_.Empty();
  if (TraceLogLevel != 0 && !TraceFileName.IsEmpty()) {
    stream_ = OpenOwnStream(TraceFileName.str(), "ab", nullptr);
    if (!stream_) error_ = "Failed trace file open: " + TraceFileName;
  }
  return error_.IsEmpty() && stream_ != nullptr;
}

BOOL CTraceLog::WriteLine(CString text) {
  error_.Empty();
  if (OpenForAppend()) {
    int indent = 4 * (TraceDepth > 0 ? TraceDepth : 0);
    std::fprintf(stream_, "%*.*s%s\r\n", indent, indent, "", static_cast<LPCTSTR>(text));
    if (std::ferror(stream_)) error_ = "Failed trace write:  '" + text + "'";
    if (std::fclose(stream_) != 0 && error_.IsEmpty()) error_ = "Failed trace write:  '" + text + "'";
    stream_ = nullptr;
  }
  return error_.IsEmpty();
}

BOOL CTraceLog::Write(const char* format, ...) {
  va_list args;
  va_start(args, format);
  CString text;
  text.FormatV(format, args);
  va_end(args);
  return WriteLine(text);
}

BOOL CTraceLog::WriteHeader() {
  error_.Empty();
  if (TraceLogLevel == 0 || TraceFileName.IsEmpty()) return TRUE;
  // A trace begun anew is a file made new (it holds names and amounts):
  // never one someone put under its name in the temp folder. Its lines are
  // appended to the user's own file alone (OpenOwnStream).
  std::string why;
  std::FILE* f = append_ ? OpenOwnStream(TraceFileName.str(), "ab", &why) : MakeNewStream(TraceFileName.str(), &why);
  if (!f) {
    error_ = "Failed trace file open: " + TraceFileName + ": " + why.c_str();
    return FALSE;
  }
  std::fclose(f);
  CString rule('=', 51);
  if (WriteLine(rule) && WriteLine(GetTimeText())) WriteLine(rule);
  return error_.IsEmpty();
}

CString CTraceLog::GetTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[96];
  std::strftime(text, sizeof text, "%A, %B %d, %Y @ %H:%M", &local);
  return text;
}

CTraceLog& TheTraceLog() {
  static CTraceLog log;
  return log;
}
