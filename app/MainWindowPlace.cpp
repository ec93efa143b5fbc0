/*
 * Reads the kept window edges from the settings, and falls back to the default place when the
 * section cannot be opened or its bottom edge is zero.
 */
#include "app/MainWindowPlace.h"

#include "common/Settings.h"
#include "platform/window/DefaultPlace.h"

bool SavedMainWindowPlace(RECT* place) {
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "MAINWIN");
  if (!s) return false;
  *place = RECT{GetSettingInt(s, 'L', 0), GetSettingInt(s, 'T', 0), GetSettingInt(s, 'R', 0), GetSettingInt(s, 'B', 0)};
  CloseSettingsSection(s);
  // A section without its bottom edge keeps no place.
  return place->bottom != 0;
}

RECT MainWindowPlaceToCome() {
  RECT place{};
  return SavedMainWindowPlace(&place) ? place : DefaultWindowPlace();
}
