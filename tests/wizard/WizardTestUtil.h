// A conversion job set up on an old installation as the pages leave it.
#pragma once

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "OldInstall.h"
#include "store/FailingCalls.h"
#include "common/OwnedFolder.h"
#include "platform/dialogs/MessageBoxDlg.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/host/Keys.h"
#include "platform/testing/Automation.h"
#include "wizard/Conversion.h"

// Type 0, the old and new folders, the adults-only sub-unit "Adults" and the
// dummy member " Eagle, Patrol" marked; the old data read and scanned.
inline void PrepareJob(CConversion& job, const oldinst::OldInstall& inst) {
  ASSERT_EQ(job.SetAppType(0), 1);
  ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1) << job.GetErrorText();
  ASSERT_EQ(job.SetInstallFolder(inst.NewFolder()), 1) << job.GetErrorText();
  job.SetAdultSubunit("Adults");
  ASSERT_EQ(job.ReadOldConfig(), 1) << job.GetErrorText();
  ASSERT_EQ(job.ScanOldData(), 1) << job.GetErrorText();
  job.SetSubunitMembers({" Eagle, Patrol"});
}

// The standard year 08 of `inst` (its configuration too) converted once,
// as the treasurer's installation then holds it.
inline void ConvertStandardYear(oldinst::OldInstall& inst) {
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  CConversion first;
  PrepareJob(first, inst);
  ASSERT_EQ(first.ConvertAll(), 1) << first.GetErrorText();
}

// Entries the treasurer made since in a converted record file: `bytes`
// bytes appended to it.
inline void AppendEntries(const std::string& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << std::string(bytes, 'x');
}

inline std::string NewYearFile(const oldinst::OldInstall& inst, const char* stem, const std::string& yy) {
  return inst.NewFolder() + "/fy20" + yy + "/" + stem + "4" + yy + ".dat";
}

// Every question box from now on is shown as the box itself and answered as
// a treasurer would, with `keys` (key, with Alt) pressed on it in turn; its
// text is added to `asked`.
inline void AnswerQuestionsByKeys(const std::vector<std::pair<UINT, bool>>& keys, std::vector<std::string>* asked) {
  automation::SetResponder([keys, asked](const automation::ModalInfo& info) {
    if (info.kind != "messagebox" || info.caption != "Question") return 0;
    asked->push_back(info.text);
    automation::OnDialog("Question", [keys](HWND) {
      for (const auto& [key, alt] : keys) {
        automation::PressKey(key, false, false, alt);
        automation::PumpUntilIdle();
      }
    }, -1);
    return msgbox::Run(nullptr, info.text.c_str(), info.caption.c_str(), info.type);
  });
}

// What a failed look answers with: a disk, a folder above that cannot be
// searched, a loop of links, and "not there" of a name its folder lists.
inline constexpr int kLookErrors[] = {EIO, EACCES, ELOOP, ENOENT};

// While it lives, every look by name at a path holding `part` fails with
// `error` (or, `at` otherwise, every open for reading of it, or every read).
class LooksFail {
 public:
  LooksFail(const std::string& part, int error, failing_calls::ReadFails at = failing_calls::ReadFails::kAtLook) {
    failing_calls::Unreadable(part, error, at);
    if (at == failing_calls::ReadFails::kAtLook)
      SetLookFailureHook([part, error](const std::string& path) { return path.find(part) != std::string::npos ? error : 0; });
  }
  ~LooksFail() {
    failing_calls::Unreadable("", 0);
    SetLookFailureHook(nullptr);
  }
  LooksFail(const LooksFail&) = delete;
  LooksFail& operator=(const LooksFail&) = delete;
};

// Every box but a question is answered OK (the questions have a responder
// of their own).
inline void OkEveryOtherBox() {
  for (const char* caption : {"Error", "Information", "Warning", "Fatal Error"}) automation::AlwaysAnswer(caption, "", IDOK);
}

// The texts of the boxes shown since the log was last cleared, questions
// apart.
inline std::vector<std::string> Told() {
  std::vector<std::string> texts;
  for (const auto& box : automation::ModalLog())
    if (box.kind == "messagebox" && box.caption != "Question") texts.push_back(box.text);
  return texts;
}

inline bool AnyNames(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& t : texts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

// The folders the program folder's configuration lists, by their last part.
inline std::vector<std::string> Listed(const oldinst::OldInstall& inst) {
  std::vector<std::string> folders;
  std::ifstream in(inst.NewFolder() + "/config4.sl");
  const std::string mark = "Data Folder\t= ";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(mark, 0) == 0) folders.push_back(std::filesystem::path(line.substr(mark.size() + 5)).filename().string());
  return folders;
}

inline bool Lists(const oldinst::OldInstall& inst, const std::string& folder) {
  const std::vector<std::string> listed = Listed(inst);
  return std::find(listed.begin(), listed.end(), folder) != listed.end();
}

