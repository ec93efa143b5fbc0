#include "reports/EquipmentReports.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Money.h"
#include "common/Settings.h"
#include "common/StrUtil.h"
#include "platform/base/Collections.h"
#include "reports/FinReportSupport.h"
#include "reports/RptDriver.h"
#include "reports/RptMarkup.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/EquipmentAccount.h"
#include "store/RecIO.h"
#include "store/Records.h"
#include "store/TableQueries.h"
#include "store/TransStore.h"

namespace {

constexpr int kMoney = 9;

std::string F(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Dollars(long long cents) { return FormatDollars(static_cast<long>(cents), 0).GetString(); }

// "Category &1:" as a caption: without its mnemonic mark and colon.
std::string CategoryCaption(char key, const char* fallback) {
  SettingsSection* labels = OpenSettingsSection(SettingsFileName, "LABELS");
  char caption[64] = "";
  GetSettingString(labels, key, nullptr, fallback, "%s", caption);
  CloseSettingsSection(labels);
  std::string out;
  for (const char* p = caption; *p; ++p)
    if (*p != '&' && *p != ':') out += *p;
  return out;
}

int FindCategory(const std::vector<std::string>& list, const char* value) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int>(i);
  return -1;
}

// An inventory ID that is not a number counts as 0.
long IdNumber(const char* id) { return std::strtol(id, nullptr, 10); }

// The value column is what account 399 holds for the item: its value less
// the sales tied to it while it is held, nothing once it is removed; so the
// listed items add up to 399 when every sale names its item.
struct Totals {
  long long price = 0, value = 0, cost = 0;
  void Add(const EquipmentRecord& e, long long counts) {
    price += e.price;
    value += counts;
    cost += e.replacementCost;
  }
};

void SetInventoryHeadings(RptContext* c, bool extended) {
  SetRptTitle(c, "Equipment Inventory", 0);
  std::string h1 = F("{7}Invent{1} {8}Purch{32} {%d}Purch{1} {%d}Current{1} {%d}Replace", kMoney, kMoney, kMoney);
  std::string h2 = F("{7}Num{1} {8}Date{1} {20}Description{1} {4}Qty{1} {4}Cnd{1} {%d}Price{1} {%d}Value{1} {%d}Cost",
                     kMoney, kMoney, kMoney);
  std::string h3 = F("{7-}{1} {8-}{1} {20-}{1} {4-}{1} {4-}{1} {%d-}{1} {%d-}{1} {%d-}", kMoney, kMoney, kMoney);
  if (extended) {
    h2 += "{1} {21}Extended Information";
    h3 += "{1} {52-}";
  }
  SetRptColumnHeaders(c, {h1.c_str(), h2.c_str(), h3.c_str()});
}

// Whether an item passes the ID range and the chosen conditions.
bool InventoryChosen(const EquipmentRecord& e) {
  static const char kConditions[] = {'E', 'G', 'F', 'P'};
  if (RptIdFrom[0] && (IdNumber(e.inventoryId) < IdNumber(RptIdFrom) || IdNumber(e.inventoryId) > IdNumber(RptIdTo)))
    return false;
  if (EquipCount <= 0) return true;
  for (int i = 0; i < EquipCount && i < 4; ++i) {
    const int code = RptConditionList[i];
    if (code >= 0 && code < 4 && e.condition == kConditions[code]) return true;
  }
  return false;
}

// For each equipment row, the group it is listed in (0 without grouping),
// or -1 when it is not listed. Nothing is listed after a failed read: the
// report ends with the error.
std::vector<int> GatherInventoryGroups(int grouping, bool removed, RptProgress& progress, RptFailure& failure) {
  const int rows = std::max(RowCount(StoreTable::kEquipment), 0);
  std::vector<int> groupOf(static_cast<std::size_t>(rows), -1);
  for (int row = 0; row < rows; ++row) {
    progress.Step();
    const EquipKey* k = KeyAt<EquipKey>(row);
    const char status = k ? k->status : kStatusDeleted;
    if (status == 2 || (status == 1 && !removed)) continue;
    EquipmentRecord e;
    if (ReadRecord(EquipFile, e, row) != 1) {
      failure.Set(ERR_READ, "R5 equipment");
      continue;
    }
    if (!InventoryChosen(e)) continue;
    const int at1 = FindCategory(RptCategory1List, e.category1);
    const int at2 = FindCategory(RptCategory2List, e.category2);
    if (at1 < 0 || at2 < 0) continue;
    groupOf[static_cast<std::size_t>(row)] = grouping == 1 ? at1 : grouping == 2 ? at2 : 0;
  }
  if (failure.Failed()) std::fill(groupOf.begin(), groupOf.end(), -1);
  return groupOf;
}

// The rows in the chosen order: by description, by date and description,
// by inventory ID, or as stored.
std::vector<int> InventoryOrder(int rows) {
  std::vector<int> order;
  if (RptOrder == 'A' || RptOrder == 'C' || RptOrder == 'N') {
    order = RowsInOrder(RptOrder == 'A'   ? KeyOrder::kEquipmentByDescription
                        : RptOrder == 'C' ? KeyOrder::kEquipmentByDateDescription
                                          : KeyOrder::kEquipmentByInventory);
  } else {
    for (int row = 0; row < rows; ++row) order.push_back(row);
  }
  return order;
}

class InventoryWriter {
 public:
  InventoryWriter(RptContext* c, int grouping, bool extended, const EquipmentBook& book, RptFailure& failure)
      : c_(c), grouping_(grouping), extended_(extended), book_(book), failure_(failure) {}

  // The items of group g with the group's heading and total.
  void WriteGroup(int g, const std::string& value, const std::vector<int>& order, const std::vector<int>& groupOf,
                  RptProgress& progress) {
    Totals group;
    bool headed = false;
    const int rows = static_cast<int>(groupOf.size());
    for (int row : order) {
      if (failure_.Failed()) break;
      progress.Step();
      if (row < 0 || row >= rows || groupOf[static_cast<std::size_t>(row)] != g) continue;
      EquipmentRecord e;
      if (ReadRecord(EquipFile, e, row) != 1) {
        failure_.Set(ERR_READ, "R5 equipment");
        break;
      }
      if (!WriteItem(row, e, value, headed)) break;
      group.Add(e, book_.ItemNow(row));
    }
    if (!failure_.Failed() && headed) WriteTotal("Group Total:", group, "R5 Footer");
  }

  // The report's total, or the line that says nothing was listed.
  void WriteEnd() {
    if (failure_.Failed()) return;
    if (!anyListed_) {
      if (!WriteRptText(c_, "*** No items were found which matched report parameters ***"))
        failure_.Set(ERR_WRITE, "R5 equipment total");
      return;
    }
    WriteTotal("Total:", report_, "R5 equipment total");
  }

  // What account 399 holds beside the items' values: the sales of no item,
  // one a line, and those carried from earlier years, which it went down
  // by; then, when the filters left out items 399 counts, their value; and
  // 399 itself. Written only when the year has such sales, so that the
  // listed total and 399 never differ unexplained.
  void WriteSalesOfNoItem(const std::vector<int>& groupOf) {
    if (failure_.Failed()) return;
    std::vector<const EquipmentBook::Sale*> sales;
    for (const EquipmentBook::Sale& sale : book_.sales)
      if (book_.OfNoItem(sale)) sales.push_back(&sale);
    std::stable_sort(sales.begin(), sales.end(), [](auto a, auto b) { return a->date < b->date; });
    const long long carried = book_.CarriedSales();
    if (sales.empty() && carried == 0) return;
    long long unlisted = 0;
    for (const EquipmentBook::Item& item : book_.items)
      if (item.row < 0 || item.row >= static_cast<int>(groupOf.size()) || groupOf[static_cast<size_t>(item.row)] < 0)
        unlisted += book_.ItemNow(item.row);
    if (!NeedRptLines(c_, 2)) return failure_.Stop();
    if (!WriteRptLines(c_, {" ", "Sales of no item (account 399 went down by them):"}))
      return failure_.Set(ERR_WRITE, "R5 sales of no item");
    for (const EquipmentBook::Sale* sale : sales) {
      // A line whose transaction is gone still counts: it is listed with no
      // number or description to give.
      TransactionRecord t;
      const int id = static_cast<int>(sale->id);
      if (FindTransaction(id, nullptr) == 1 && ReadTransactionById(id, &t) != 1)
        return failure_.Set(ERR_READ, "R5 sale");
      char date[16] = "";
      FormatDate(sale->date.c_str(), DF_YYYYMMDD, DF_MM_DD_YY, date);
      if (!WriteDifference(F("{9}%s{8}%s", RptEscape(std::string(t.number, strnlen(t.number, sizeof t.number))).c_str(),
                             date),
                           std::string(t.payee, strnlen(t.payee, sizeof t.payee)), -sale->amount))
        return;
    }
    if (carried != 0 && !WriteDifference("{17} ", "Sales of no item in earlier years", -carried)) return;
    if (unlisted != 0 && !WriteDifference("{17} ", "Items not listed", unlisted)) return;
    if (!NeedRptLines(c_, 2)) return failure_.Stop();
    const std::string rule = F("{58} {%d-}", kMoney);
    const std::string total = F("{35} {12}Account 399:{1} {%d} {1} {%dr}%s", kMoney, kMoney,
                                Dollars(book_.BalanceNow()).c_str());
    if (!WriteRptLines(c_, {rule.c_str(), total.c_str()})) failure_.Set(ERR_WRITE, "R5 sales of no item");
  }

 private:
  // One item, and the group's heading before the group's first; false
  // when the report stops.
  bool WriteItem(int row, const EquipmentRecord& e, const std::string& value, bool& headed) {
    // The extended information takes two lines and the wrapped remarks
    // beside the item's line: the whole item stays on one page.
    CStringArray remarks;
    if (extended_) {
      WrapTextToLines(e.remarks[0] ? e.remarks : " ", 34, remarks);
      if (remarks.GetSize() == 0) remarks.Add(CString(" "));
    }
    const int itemLines = extended_ ? 2 + static_cast<int>(remarks.GetSize()) : 1;
    if (grouping_ && !headed && RptOptionG == 1 && groupsPrinted_ > 0 &&
        !(EndRptPage(c_, 0) && WriteRptBlock(c_, RPT_BLOCK_TITLE) && WriteRptBlock(c_, RPT_BLOCK_HEADERS)))
      return Fail(ERR_WRITE, "R5 Header");
    if (!NeedRptLines(c_, (grouping_ && !headed ? 2 : 0) + itemLines)) {
      failure_.Stop();  // the page end showed its own message
      return false;
    }
    if (grouping_ && !headed) {
      const std::string heading =
          F("{F%d}{%d.}%s {F%d}", 1, c_->lineWidth, RptEscape(value.empty() ? "Unassigned" : value).c_str(), 4);
      if (!WriteRptLines(c_, {" ", heading.c_str()})) return Fail(ERR_WRITE, "R5 Header");
      headed = true;
      ++groupsPrinted_;
    }
    const bool isRemoved = KeyAt<EquipKey>(row)->status == kStatusMarked;
    const bool soldInService = !isRemoved && book_.ItemSalesNow(row) != 0;
    if ((isRemoved && !removedNoted_) || (soldInService && !soldNoted_)) {
      removedNoted_ = removedNoted_ || isRemoved;
      soldNoted_ = soldNoted_ || soldInService;
      constexpr const char* kRemoved = "(*) - Removed from service";
      constexpr const char* kSold = "(+) - Sold, still in service: its value less its sales";
      if (removedNoted_ && soldNoted_) SetRptNotes(c_, {" ", kRemoved, kSold});
      else SetRptNotes(c_, {" ", removedNoted_ ? kRemoved : kSold});
    }
    const long long counts = book_.ItemNow(row);
    report_.Add(e, counts);
    anyListed_ = true;
    char date[16] = "";
    FormatDate(e.purchaseDate, DF_YYYYMMDD, DF_MM_DD_YY, date);
    std::string line = F("{7}%-6s{1} {8}%s{1}%c{20}%-20s{1} {4r}%d{1} {4}%c{1} {%dr}%s{1} {%dr}%s{1} {%dr}%s",
                         RptEscape(e.inventoryId).c_str(), date, isRemoved ? '*' : soldInService ? '+' : ' ',
                         RptEscape(e.description).c_str(), static_cast<int>(e.quantity),
                         e.condition ? e.condition : ' ', kMoney, Dollars(e.price).c_str(), kMoney,
                         Dollars(counts).c_str(), kMoney, Dollars(e.replacementCost).c_str());
    if (extended_) line += F("{1} {14}%s: {34}%s", RptEscape(caption1_).c_str(), RptEscape(e.category1).c_str());
    if (!WriteRptText(c_, line.c_str())) return Fail(ERR_WRITE, "R5 equipment 1");
    if (extended_) return WriteExtended(e, remarks);
    return true;
  }

  // The second category and the remarks under the item's line.
  bool WriteExtended(const EquipmentRecord& e, const CStringArray& remarks) {
    if (!WriteRptText(c_, F("{78} {14}%s: {34}%s", RptEscape(caption2_).c_str(), RptEscape(e.category2).c_str())
                              .c_str()))
      return Fail(ERR_WRITE, "R5 equipment 2");
    for (int i = 0; i < remarks.GetSize(); ++i) {
      const std::string piece = RptEscape(remarks[i].GetString());
      const std::string text = (i == 0 ? std::string("{78} {14}Remarks: ") : std::string("{92} ")) + "{34}" + piece;
      if (!WriteRptText(c_, text.c_str())) {
        failure_.Set(ERR_WRITE, "R5 remarks 3");
        break;
      }
    }
    return true;
  }

  void WriteTotal(const char* label, const Totals& t, const char* item) {
    if (!NeedRptLines(c_, 2)) {
      failure_.Stop();
      return;
    }
    const std::string rule = F("{48} {%d-}{1} {%d-}{1} {%d-}", kMoney, kMoney, kMoney);
    const std::string total = F("{35} {12}%s{1} {%dr}%s{1} {%dr}%s{1} {%dr}%s", label, kMoney,
                                Dollars(t.price).c_str(), kMoney, Dollars(t.value).c_str(), kMoney,
                                Dollars(t.cost).c_str());
    if (!WriteRptLines(c_, {rule.c_str(), total.c_str()})) failure_.Set(ERR_WRITE, item);
  }

  // One line of what 399 holds beside the items: `lead` in the first two
  // columns, `what` in the description's room, `amount` in the value column.
  bool WriteDifference(const std::string& lead, const std::string& what, long long amount) {
    if (!NeedRptLines(c_, 1)) {
      failure_.Stop();
      return false;
    }
    const std::string line =
        lead + F("{1} {30}%s{%d} {1} {%dr}%s", RptEscape(what).c_str(), kMoney, kMoney, Dollars(amount).c_str());
    if (!WriteRptText(c_, line.c_str())) return Fail(ERR_WRITE, "R5 sales of no item");
    return true;
  }

  bool Fail(ErrorTextIndex index, const char* item) {
    failure_.Set(index, item);
    return false;
  }

  RptContext* c_;
  const int grouping_;
  const bool extended_;
  const EquipmentBook& book_;
  RptFailure& failure_;
  const std::string caption1_ = extended_ ? CategoryCaption('A', "Category &1:") : std::string();
  const std::string caption2_ = extended_ ? CategoryCaption('B', "Category &2:") : std::string();
  Totals report_;
  bool anyListed_ = false, removedNoted_ = false, soldNoted_ = false;
  int groupsPrinted_ = 0;
};

}  // namespace

int BuildEquipmentInventoryReport(RptContext* c) {
  const bool extended = RptOptionE == 'Y';
  const int grouping = RptGroupBy == '1' ? 1 : RptGroupBy == '2' ? 2 : 0;
  SetInventoryHeadings(c, extended);
  const std::vector<std::string>& groupList = grouping == 2 ? RptCategory2List : RptCategory1List;
  const int groups = grouping ? static_cast<int>(groupList.size()) : 1;
  const int rows = std::max(RowCount(StoreTable::kEquipment), 0);
  RptProgress progress((groups + 1) * rows);
  RptFailure failure;
  const std::vector<int> groupOf = GatherInventoryGroups(grouping, RptOptionF == 'Y', progress, failure);
  EquipmentBook book;
  if (!failure.Failed() && !ReadEquipmentBook(&book)) failure.Stop();  // its message is shown
  if (!OpenRpt(c)) return 0;
  if (!failure.Failed() && !(WriteRptBlock(c, RPT_BLOCK_TITLE) && WriteRptBlock(c, RPT_BLOCK_HEADERS))) failure.Stop();
  const std::vector<int> order = InventoryOrder(rows);
  InventoryWriter writer(c, grouping, extended, book, failure);
  for (int g = 0; g < groups && !failure.Failed(); ++g)
    writer.WriteGroup(g, grouping ? groupList[static_cast<std::size_t>(g)] : std::string(), order, groupOf, progress);
  writer.WriteEnd();
  writer.WriteSalesOfNoItem(groupOf);
  CloseRpt(c);
  return failure.Finish();
}

int BuildEquipmentInventoryForm(RptContext* c) {
  SetRptTitle(c, "Equipment Inventory Form", 0);
  SetRptColumnHeaders(c, {"{6}Invent{2} {8}Purchase{33} {8}Purchase{2} {8}Current{2} {8}Replace",
                          "{6}Number{2} {8}Date{2} {18}Description{2} {3}Qty{2} {4}Cond{2} {8}Price{2} {8}Value{2} "
                          "{8}Cost"});
  if (!OpenRpt(c)) return 0;
  RptFailure failure;
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE) || !WriteRptBlock(c, RPT_BLOCK_HEADERS)) failure.Stop();
  const std::string notes = F("{8} {%d-}", c->lineWidth - 8);
  // The form is one page: entries stop where the page ends.
  while (!failure.Failed() && !RptPageFull(c, 4))
    if (!WriteRptLines(c, {" ", "{6-}{2} {8-}{2} {18-}{2} {3-}{2} {4-}{2} {8-}{2} {8-}{2} {8-}", " ", notes.c_str()}))
      failure.Set(ERR_WRITE, "Inventory form");
  CloseRpt(c);
  return failure.Finish();
}

void InstallEquipmentReports() {
  RegisterRptBuilder(5, BuildEquipmentInventoryReport);
  RegisterRptBuilder(24, BuildEquipmentInventoryForm);
}
