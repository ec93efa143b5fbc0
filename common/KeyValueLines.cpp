#include "common/KeyValueLines.h"

#include "common/StrUtil.h"

Outcome ForEachKeyValueLine(const std::string& text,
                            const std::function<Outcome(const std::string& key, const std::string& value)>& take) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (const std::size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
    line = TrimLineBlanks(line);
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return Outcome::Failed("a line without \"=\"");
    if (Outcome taken = take(TrimLineBlanks(line.substr(0, eq)), TrimLineBlanks(line.substr(eq + 1))); !taken)
      return taken;
  }
  return Outcome();
}
