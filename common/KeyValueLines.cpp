/*
 * Parses "Key = Value" text into calls of `take` and builds such text, both around the same blank
 * trimming and control-character test. The builder puts each value through the refusal check,
 * which compares it with its trimmed form, until one is refused.
 */
#include "common/KeyValueLines.h"

#include <cstring>

#include "common/StrUtil.h"
#include "common/TextFileMark.h"
#include "platform/base/ControlCharacters.h"

Outcome ForEachKeyValueLine(const std::string& bytes,
                            const std::function<Outcome(const std::string& key, const std::string& value)>& take) {
  // Its values name files and folders by the disk's bytes; saved by a text
  // editor (the tools chosen), it may begin with a mark no editor shows.
  std::string text = bytes;
  if (const Outcome taken = TakePathFileText(&text); !taken) return taken;
  std::size_t at = 0;
  // A last line without a line feed is still taken: `end` becomes the text's size and `at` passes
  // it.
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    // Cut before the blank test, so a tail of zeros counts as an empty line, not as one without
    // "=".
    if (const std::size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
    line = TrimLineBlanks(line);
    if (line.empty()) continue;
    // The first "=" splits, so "A = b=c" gives key "A" and value "b=c".
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return Outcome::Failed("a line without \"=\"");
    const std::string key = TrimLineBlanks(line.substr(0, eq));
    const std::string value = TrimLineBlanks(line.substr(eq + 1));
    // Never written so (KeyValueText): a value holding a control character
    // is never taken either.
    if (HoldsControlCharacter(value))
      return Outcome::Failed(ControlCharacterRefusal("a line \"" + key + "\" whose value", value));
    if (Outcome taken = take(key, value); !taken) return taken;
  }
  return Outcome();
}

std::string LineValueRefusal(const std::string& what, const std::string& value) {
  if (HoldsControlCharacter(value)) return ControlCharacterRefusal(what, value);
  // An empty value returns here, so front() and back() below have a character to read.
  if (TrimLineBlanks(value) == value) return std::string();
  const bool leads = std::strchr(kBlanks, value.front()) != nullptr;
  const bool ends = std::strchr(kBlanks, value.back()) != nullptr;
  return what + " \"" + value + "\" " + (leads && ends ? "begins and ends" : leads ? "begins" : "ends") +
         " with a blank, which the program's settings would not keep";
}

void KeyValueText::Add(const std::string& head, const std::string& value) {
  // Later values are still appended after a refusal, so Refusal() must be asked before Text() is
  // used.
  if (refusal_) {
    const std::string key = TrimLineBlanks(head.substr(0, head.find('=')));
    if (const std::string why = LineValueRefusal("The value of \"" + key + "\",", value); !why.empty())
      refusal_ = Outcome::Failed(why);
  }
  text_ += head;
  text_ += value;
  text_ += lineEnd_;
  bytes_ = values_ == LineValues::kNames ? PathFileBytes(text_) : TextFileBytes(text_);
}
