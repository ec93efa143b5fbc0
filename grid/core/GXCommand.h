// Undo and redo commands: the parameter object's lists own them; the
// command factory of the feature library makes them.
#pragma once

#include "platform/Afx.h"

class CGXGridCore;

class CGXCommand : public CObject {
 public:
  ~CGXCommand() override { delete m_pDataUndoInfo; }
  // Carries the command out on a grid (undoing what its opposite did).
  virtual BOOL Execute(CGXGridCore* grid, int commandMode) = 0;
  // Commands recorded inside an open transaction.
  virtual void AddCommand(CGXCommand* command) { delete command; }

  // What the data object handed over for this change (owned); applied
  // before the command is replayed. Null with the plain data object.
  CObject* m_pDataUndoInfo = nullptr;
};
