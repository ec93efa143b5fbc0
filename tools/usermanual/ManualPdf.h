// The user manual laid out on US letter pages and written as a PDF through
// the platform's printer drawing (the reports' CDC on a PDF surface): a
// title and contents whose entries lead to their sections, the chapters,
// an outline of chapters and sections, and a named destination at each
// section for every help topic it answers (tools/usermanual/ManualTopics.h).
#pragma once

#include <string>

#include "tools/usermanual/ManualSource.h"

namespace manual {

// Writes the manual to `path` (through a temporary file beside it, renamed
// over it once whole). False with `problem` when a topic is not the
// program's, two sections answer one topic, or the file cannot be written.
bool WriteManualPdf(const Source& source, const std::string& path, std::string* problem);

}  // namespace manual
