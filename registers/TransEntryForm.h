// What the transaction form and the support-account splits dialog share: a
// register list above one entry being edited, the buttons that act on the
// two, and the new accounts made from the support and reserve lists. Each
// screen names its own handlers; the routing and the account creation are
// written once here.
#pragma once

#include "platform/dialogs/Dialog.h"

class CTransEntryForm : public CDialog {
 public:
  using CDialog::CDialog;

 protected:
  // The list's click and double-click go to OnListClick and OnListDblClk.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // A click on a button the two screens share runs its handler; a click on
  // a disabled button but Close is swallowed. True when the click was taken.
  bool RunSharedButton(int id);
  // A new support (`forSupport`) or reserve account made through Account
  // Information; with one added, the lists are refilled and the new account
  // is chosen as a selection in its list would be.
  void AddAccount(bool forSupport);

  virtual void OnReset() = 0;
  virtual void OnDelete() = 0;
  virtual void OnEdit() = 0;
  virtual void OnPassbookSplit() = 0;
  virtual void OnPost() = 0;
  virtual void OnPassbookCheck() = 0;
  virtual void OnAddSupportAccount() = 0;
  virtual void OnAddReserveAccount() = 0;
  virtual void OnListClick() = 0;
  virtual void OnListDblClk() = 0;
  virtual void OnSupportAccount() = 0;
  virtual void OnReserveAccount() = 0;
  // The support (`forSupport`) or reserve list shows again the choice the
  // entry holds (after "New" made no account).
  virtual void RestoreChoice(bool forSupport) = 0;
  // Refills the support (flag 1) and reserve (flag 2) lists.
  virtual void FillAccountCombos(int flags) = 0;

  // Whether the entry's fields are taken for a post now: while a post runs
  // (a PostRunning lives: Post, Enter, Alt+P, Yes to the save question), or
  // as the focus goes to Post (the press of a click on it, whose release
  // posts). A field taken so brings in no default the screen did not show:
  // the post takes the entry as it stands.
  bool TakenForPost() const;
  class PostRunning {
   public:
    explicit PostRunning(CTransEntryForm& form) : form_(form), before_(form.m_posting) { form.m_posting = true; }
    ~PostRunning() { form_.m_posting = before_; }
    PostRunning(const PostRunning&) = delete;
    PostRunning& operator=(const PostRunning&) = delete;

   private:
    CTransEntryForm& form_;
    bool before_;
  };

 private:
  bool m_posting = false;
};
