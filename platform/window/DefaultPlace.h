// Where a top-level window created at CW_USEDEFAULT goes: the screen's top
// left corner, three quarters of its width and height. A program that
// shows something before its main window (created so) asks for it here.
#pragma once

#include "platform/base/Geometry.h"

RECT DefaultWindowPlace();
