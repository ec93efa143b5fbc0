// The manual the Help commands open has a section for every dialog of the
// program and every command of its menu: the topic that F1 and the Help
// buttons ask for (platform/shell/Help.h) is a named destination of the
// manual the build made, and it leads to the heading of a section, not
// into the middle of one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BuiltManual.h"
#include "common/CommandIds.h"
#include "common/DialogHelp.h"
#include "platform/base/HelpDefs.h"
#include "platform/dialogs/DlgResourceText.h"
#include "platform/dialogs/DlgTemplate.h"
#include "platform/menus/Menu.h"
#include "platform/shell/Help.h"
#include "reports/RptPdf.h"
#include "support/MenuCommands.h"

namespace {

// The topics the program asks for: each dialog template's, but the
// developers' gallery's, and each command of the main menu's.
std::vector<std::pair<std::string, std::string>> TopicsOfTheProgram() {
  std::vector<std::pair<std::string, std::string>> topics;
  for (const platform::EmbeddedText& text : platform::EmbeddedResourceTexts()) {
    const std::string path = text.path;
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".dlg") != 0 || path == "res/dialogs/gallery.dlg") continue;
    std::vector<DlgTemplate> templates;
    std::string error;
    EXPECT_TRUE(ParseDialogTemplates(text.text(), path, &templates, &error)) << error;
    for (const DlgTemplate& t : templates)
      topics.emplace_back((t.name.empty() ? std::to_string(t.id) : t.name) + " (" + t.caption + ")",
                          shell::TopicName(DialogHelpContext(static_cast<UINT>(t.id))));
  }
  HMENU bar = ::LoadMenu(nullptr, MAKEINTRESOURCE(kMainResourceId));
  for (const MenuCommand& c : MenuCommandsOf(bar))
    topics.emplace_back("the menu command " + c.text, shell::TopicName(HID_BASE_COMMAND + c.id));
  ::DestroyMenu(bar);
  return topics;
}

TEST(UserManual, EveryDialogAndMenuCommandLeadsToTheHeadingOfItsSection) {
  if (std::system("pdfinfo -v > /dev/null 2>&1") != 0) {
    if (std::getenv("CI")) FAIL() << "pdfinfo (poppler-utils) is needed to read the manual back";
    GTEST_SKIP() << "no pdfinfo to read the manual back";
  }
  const std::map<std::string, ManualDestination> destinations = ManualDestinations(BuiltManual());
  ASSERT_FALSE(destinations.empty()) << BuiltManual() << " has no named destination, or is not there";
  const std::vector<PdfPage> pages = PdfPageWords(BuiltManual());
  const std::vector<std::pair<std::string, std::string>> topics = TopicsOfTheProgram();
  EXPECT_GT(topics.size(), 150u) << "the dialogs and the menu's commands were not all found";
  std::vector<std::string> missing, notAtAHeading;
  for (const auto& [what, topic] : topics) {
    const auto found = destinations.find(topic);
    if (found == destinations.end()) {
      missing.push_back(what);
      continue;
    }
    // The first line under the destination is a heading: set larger than
    // the text of a section (10.5 points, about 12 points high as read).
    const ManualDestination& d = found->second;
    const PdfWord* first = nullptr;
    if (d.page >= 1 && static_cast<std::size_t>(d.page) <= pages.size())
      for (const PdfWord& w : pages[static_cast<std::size_t>(d.page) - 1].words)
        if (w.yMin >= d.fromTop - 1 && (first == nullptr || w.yMin < first->yMin)) first = &w;
    if (first == nullptr || first->yMax - first->yMin < 14) notAtAHeading.push_back(what);
  }
  EXPECT_EQ(missing, std::vector<std::string>{}) << "topics the manual has no section for";
  EXPECT_EQ(notAtAHeading, std::vector<std::string>{}) << "topics that lead elsewhere than a section's heading";
}

}  // namespace
