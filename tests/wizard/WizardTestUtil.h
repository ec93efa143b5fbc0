// A conversion job set up on an old installation as the pages leave it.
#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "OldInstall.h"
#include "platform/dialogs/MessageBoxDlg.h"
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
