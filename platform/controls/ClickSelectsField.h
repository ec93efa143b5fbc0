// The click into an entry field that replaces its value, shared by the date,
// amount and account fields and the print dialog's file name.
#pragma once

class CEdit;

// One field's memory of whether it was clicked since it took the focus.
// The field calls FocusTaken from its focus gain and Click from its left
// button.
class ClickSelectsField {
 public:
  void FocusTaken() { m_clicked = false; }
  // A click into the field while another window has the focus gives it the
  // focus with its whole text selected, and so does the first click after
  // the focus came another way (Tab, the dialog's start) while that
  // selection stands: what is typed next replaces the value the field
  // holds (a full date field would refuse every key otherwise). Answers
  // false for a later click, which is the edit's own, placing the caret,
  // and for the second and third clicks of a run, which select the word
  // and the line there.
  bool Click(CEdit& field);

 private:
  bool m_clicked = false;
};
