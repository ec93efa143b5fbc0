// Reading back a PDF the report engine printed: the text of each page
// (pdftotext of poppler-utils) and where its words stand.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline bool HavePdfTools() { return std::system("pdftotext -v > /dev/null 2>&1") == 0; }

// The text of every page, in order.
inline std::vector<std::string> PdfPageTexts(const std::string& pdf) {
  std::vector<std::string> pages;
  const std::string command = "pdftotext -layout '" + pdf + "' - 2>/dev/null";
  std::FILE* in = ::popen(command.c_str(), "r");
  if (in == nullptr) return pages;
  std::string all;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) all.append(buffer, n);
  ::pclose(in);
  std::size_t start = 0;
  for (std::size_t ff = all.find('\f'); ff != std::string::npos; ff = all.find('\f', start)) {
    pages.push_back(all.substr(start, ff - start));
    start = ff + 1;
  }
  return pages;
}

// A word of a printed page with its box, in points from the page's
// top-left corner (pdftotext -bbox).
struct PdfWord {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};
struct PdfPage {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
};

namespace rpt_pdf_detail {
inline double Attribute(const std::string& tag, const char* name) {
  const std::string key = std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  return at == std::string::npos ? 0 : std::atof(tag.c_str() + at + key.size());
}
}  // namespace rpt_pdf_detail

// Every page's words with their positions.
inline std::vector<PdfPage> PdfPageWords(const std::string& pdf) {
  std::vector<PdfPage> pages;
  const std::string command = "pdftotext -bbox '" + pdf + "' - 2>/dev/null";
  std::FILE* in = ::popen(command.c_str(), "r");
  if (in == nullptr) return pages;
  std::string all;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) all.append(buffer, n);
  ::pclose(in);
  for (std::size_t at = all.find('<'); at != std::string::npos; at = all.find('<', at + 1)) {
    const std::size_t end = all.find('>', at);
    if (end == std::string::npos) break;
    const std::string tag = all.substr(at, end - at + 1);
    if (tag.rfind("<page ", 0) == 0) {
      pages.push_back({rpt_pdf_detail::Attribute(tag, "width"), rpt_pdf_detail::Attribute(tag, "height"), {}});
    } else if (tag.rfind("<word ", 0) == 0 && !pages.empty()) {
      const std::size_t close = all.find("</word>", end);
      if (close == std::string::npos) break;
      pages.back().words.push_back({rpt_pdf_detail::Attribute(tag, "xMin"), rpt_pdf_detail::Attribute(tag, "yMin"),
                                    rpt_pdf_detail::Attribute(tag, "xMax"), rpt_pdf_detail::Attribute(tag, "yMax"),
                                    all.substr(end + 1, close - end - 1)});
    }
  }
  return pages;
}
