// Where the main window shows: at the place it had when the program last
// closed (the settings' "MAINWIN" section, kept by CTornelView as the
// window goes), or at the window layer's default place for a window
// without one. The boxes of the start, shown before the main window is,
// go over that place.
#pragma once

#include "platform/base/Geometry.h"

// The place the main window had when the program last closed; false when
// none was kept.
bool SavedMainWindowPlace(RECT* place);
// The place the main window will show at.
RECT MainWindowPlaceToCome();
