// Names and values that hold a line break or another control character. A
// folder on a stick may be named "fy2025\nFiscal Year = 2027": written into
// a file of one setting a line, such a name would add settings of its own.
// So a name holding one is refused where it is picked or typed, and the
// writers of those files refuse a value holding one; the words that refuse
// it show the name with its control characters made visible.
#pragma once

#include <string>
#include <string_view>

// Whether `text` holds a byte below 0x20 (a line feed, a carriage return, a
// tab ...) or DEL.
bool HoldsControlCharacter(std::string_view text);

// `text` as a message can show it: a line feed as "\n", a carriage return
// as "\r", a tab as "\t", any other control character as "\xHH".
std::string ControlCharactersShown(std::string_view text);

// "<what> "<text shown>" holds a line break or another control character",
// the words every refusal of such a name or value uses.
std::string ControlCharacterRefusal(const std::string& what, std::string_view text);
