/*
 * Turns a string id into text: GXFeatureText asks GXLoadString first and only then searches a
 * small built-in table, so a string that can be loaded wins over the table's wording.
 */
#include "grid/features/GXFeatureTexts.h"

#include "grid/core/GXAppData.h"

namespace {

struct FeatureText {
  UINT id;
  const char* text;
};

constexpr FeatureText kFeatureTexts[] = {
    {20149, "Range too big."},
    {20153, "Pasting is not possible for multi-area selections."},
    {20158, "Change Row Heights"},
    {20159, "Change Column Widths"},
    {20160, "Change Default Row Height"},
    {20161, "Change Default Column Width"},
    {20166, "Cover Cells"},
    {20167, "Cells"},
    {20170, "Hide Rows"},
    {20171, "Hide Columns"},
    {20172, "Resizing Rows"},
    {20173, "Resizing Columns"},
    {20181, "Sort Rows"},
    {20182, "Sort Columns"},
    {20185, "Styles Map Changes"},
    {20186, "Property Settings"},
    {20188, "Set Range Name"},
    {20189, "Delete Range Name"},
};

}  // namespace

CString GXFeatureText(UINT id) {
  CString text;
  if (GXLoadString(id, text)) return text;
  // An id found in neither place is no error: the caller gets an empty string.
  for (const FeatureText& t : kFeatureTexts)
    if (t.id == id) return CString(t.text);
  return CString();
}
