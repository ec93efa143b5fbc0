// The user manual laid out on US letter pages and written as a PDF through
// the platform's printer drawing (the reports' CDC on a PDF surface): a
// title and contents whose entries lead to their sections, the chapters,
// an outline of chapters and sections, and a named destination at each
// section for every help topic it answers (tools/usermanual/ManualTopics.h).
#pragma once

#include <string>
#include <vector>

#include "tools/usermanual/ManualSource.h"

namespace manual {

// Where each help topic's section was laid: its title and page.
struct TopicPlace {
  std::string topic;  // "context-131347"
  std::string title;  // Windows-1252
  int page = 0;       // from 1
};

// The manual as written: its bytes, and the place of every topic.
struct ManualLayout {
  std::string bytes;
  std::vector<TopicPlace> topics;
};

// Writes the manual to `path` (through a temporary file beside it, renamed
// over it once whole), and what was written into `made` (when given).
// False with `problem` when a topic is not the program's, two sections
// answer one topic, or the file cannot be written.
bool WriteManualPdf(const Source& source, const std::string& path, ManualLayout* made, std::string* problem);

// Writes `bytes` as the whole file `path`, through a temporary beside it:
// a build stopped part-way leaves no file that looks finished. False with
// `problem` when it cannot be written.
bool WriteWhole(const std::string& path, const std::string& bytes, std::string* problem);

}  // namespace manual
