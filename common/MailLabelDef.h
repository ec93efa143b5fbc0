// The mailing-label stock description as the labels file holds it, shared
// by the label store and by whatever makes an installation's labels file.
#pragma once

#include <cstdint>

// The record, byte for byte as in the file (little-endian, no padding).
struct MailLabelDef {
  char name[48];  // empty: a blank record
  int32_t kind;   // 2 label, 1 card
  int32_t cls;    // 1 user definition, 2 predefined (bit value 2)
  int32_t feed;   // 1 sheet, 2 continuous
  float pageWidth;
  float pageHeight;
  float labelHeight;
  float labelWidth;
  float cornerRadius;
  int32_t across;
  int32_t down;
  float topMargin;
  float bottomMargin;
  float leftMargin;
  float rightMargin;
  float hPitch;
  float vPitch;
};
static_assert(sizeof(MailLabelDef) == 112, "the label record is 112 bytes");

inline constexpr int kLabelKindCard = 1;
inline constexpr int kLabelKindLabel = 2;
inline constexpr int kLabelClassUser = 1;
inline constexpr int kLabelClassPredefined = 2;
