/*
 * Runs a dump in a fixed order: create the file, let the caller's callback fill it, close it, show
 * it, remove it. LogLine is the line writer for such callbacks.
 */
#include "records/LogDump.h"

#include <cstdarg>

#include "common/TempFolder.h"
#include "common/DlgUtil.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "platform/base/OwnFile.h"

std::string LogDumpPath(const char* fileName) { return JoinPath(TempFolder, fileName); }

void RunLogDump(const char* fileName, const char* caption, const std::function<void(FILE* out)>& write) {
  // Made new in the temp folder: never a file someone put under its name.
  std::string path, why;
  FILE* out = StreamOfFile(MakeTempFile(fileName, &path, &why), "wb", &why);
  if (out == nullptr) {
    DispMessage(("Failed open: " + path + ": " + why).c_str(), MSG_ERROR);
    return;
  }
  write(out);
  // Closing flushes the buffered text, which the viewer needs since it opens the file by path.
  std::fclose(out);
  ShowTextFile(path.c_str(), caption);
  RemoveTempFile(fileName);
}

void LogLine(FILE* out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(out, format, args);
  va_end(args);
  std::fputs("\r\n", out);
}
