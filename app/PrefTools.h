// The Tools page of the Preferences sheet: the programs of the Tools menu,
// each shown as the settings name it, marked under it as chosen on this
// computer or come with the settings, with a box "Chosen on this computer"
// under the words. The page is the one place a tool is chosen on this
// computer (app/ToolPrograms.h): a program typed or browsed to here is
// chosen (its box ticked), and so is one shown here that the treasurer
// ticks; either is kept as chosen once OK is pressed. A path already
// chosen shows its box ticked and greyed.
#pragma once

#include <string>

#include "app/PrefPage.h"
#include "app/ToolPrograms.h"
#include "common/BmpButton.h"
#include "common/PathField.h"

class CPrefTool : public CPrefPage {
 public:
  CPrefTool();

  void LoadValues() override;
  void StoreValues() override;
  bool Check(CString& error) override;
  bool Changed() const override { return m_bChanged != 0; }
  void Refresh() override;

  CString m_strNotepad, m_strCalculator, m_strCalendar;
  int m_bChanged = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void Browse(int i);
  // The path field `i` stands for (PathField): as typed, or the path it
  // was filled with while it shows it so.
  std::string FieldPath(int i) const;
  // The words under path `i` as it stands in its field now, and its box.
  void ShowMark(int i);
  CBmpButton m_browse[3];
  int loading_ = 0;
  // Whether the treasurer chose each path here (the page's order: Notepad,
  // Calculator, Calendar): typed in, browsed to, or its box ticked. Those
  // are kept as chosen on this computer at OK; one the settings file
  // brought and the page only showed is not (app/ConfirmedTools.h).
  bool chosen_[3] = {};
  // Each path as the page loaded it: the settings' own.
  CString loaded_[3];
  // The fields, which show a name the program cannot show with "?".
  PathField fields_[3];
};
