// The text viewer opened on a file of any bytes (cut lines, lone carriage
// returns, nulls, one very long line) and closed again.
#include <string>

#include "common/TextViewDlg.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {

void TextViewer(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string path = WorkFolder() + "/viewed.txt";
  WriteWhole(path, data, size);
  CTextViewDlg viewer;
  viewer.m_strFile = path.c_str();
  viewer.m_strCaption = "Import Log";
  ReachedReader();
  viewer.DoModal();
}

}  // namespace fuzz
