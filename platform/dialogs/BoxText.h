// The text of a message or question box, shown whole however long it is.
// A box grows with its text up to the height of the screen's work area;
// a text that would make it taller shows in a read-only text with a
// vertical scroll bar in the room that is left, which Tab, the keys and
// the mouse scroll, rather than running off the screen with the box's
// buttons. Both boxes (platform/dialogs/MessageBoxDlg.h,
// common/QuestionDlg.h) lay out their text by this rule.
#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/types.h"

namespace boxtext {

// The tallest a box may be, its frame included: the work area's height.
int TallestBox();
// What a text that scrolls takes across beside its lines: its scroll bar
// and its margins.
int ScrollRoom();
// The window showing `text` in `rect` of `box`, with `font`, as child `id`:
// a label, or with `scrolls` a read-only text that scrolls (its lines as
// wide as `rect` less ScrollRoom()).
HWND Create(HWND box, int id, const std::string& text, const RECT& rect, HFONT font, bool scrolls);

}  // namespace boxtext
