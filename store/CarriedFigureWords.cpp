/*
 * Builds the sentences that tell how a figure a later year holds differs from what the earlier
 * year now closes with. FigureDifferencesText caps the list and calls FigureDifferenceLine for
 * each entry it names, which picks the wording by kind and hands budgets to BudgetLine. The
 * wording rests on how the difference was filled: empty closes mean the year carries the record no
 * more (for a budget, that it budgets nothing), and held false means the later year lacks it.
 * Values are read by position, so each kind must arrive with as many values as its branch reads.
 */
#include "store/CarriedFigureWords.h"

#include <numeric>
#include <string>

#include "common/Money.h"

namespace {

// With 12 differences, 11 are named and the last line reads "and 1 more".
constexpr std::size_t kLinesNamed = 11;

std::string Cents(long long amount) { return FormatCents(static_cast<long>(amount)); }

long long Total(const std::vector<long long>& values) { return std::accumulate(values.begin(), values.end(), 0LL); }

// "10.00, 20.00 and 0.00".
std::string Listed(const std::vector<long long>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i)
    text += (i == 0 ? "" : i + 1 == values.size() ? " and " : ", ") + Cents(values[i]);
  return text;
}

std::string BudgetLine(const FigureDifference& d, const std::string& later, const std::string& year) {
  static const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
  const std::string now = d.actual ? year + "'s actual figures now come to " : year + " now budgets ";
  // A month is set where both years hold a budget and differ in that month alone, so both lists
  // have twelve values to index here.
  if (d.month >= 0)
    return d.name + " for " + kMonths[d.month] + ": " + later + " holds " + Cents(d.opens[static_cast<size_t>(d.month)]) +
           ", " + now + Cents(d.closes[static_cast<size_t>(d.month)]);
  const std::string held = d.held ? later + " holds " + Cents(Total(d.opens)) + " for the year" : later + " holds none";
  if (d.closes.empty()) return d.name + ": " + held + ", " + year + " now budgets nothing";
  std::string line = d.name + ": " + held + ", " + now + Cents(Total(d.closes));
  // Equal totals can still differ by month: 10.00 then 20.00 against 20.00 then 10.00 both come to
  // 30.00, and without these words the line would seem to show no difference.
  if (d.held && Total(d.opens) == Total(d.closes)) line += " as well, over the months otherwise";
  return line;
}

}  // namespace

std::string FigureDifferenceLine(const FigureDifference& d, const std::string& later, const std::string& year) {
  const std::string goneWords = ", " + year + " carries it no more";
  switch (d.kind) {
    case FigureKind::kBudget:
      return BudgetLine(d, later, year);
    case FigureKind::kFriend:
      if (!d.held) return d.name + ": " + later + " does not hold the friend, " + year + " now carries gifts of " +
                          Listed(d.closes) + " for the last three years";
      if (d.closes.empty())
        return d.name + "'s gifts of the last three years: " + later + " holds " + Listed(d.opens) + ", " + year +
               " carries the friend no more";
      return d.name + "'s gifts of the last three years: " + later + " holds " + Listed(d.opens) + ", " + year +
             " now " + Listed(d.closes);
    case FigureKind::kDues: {
      // The two values stand in the order DuesClosings and OpeningsOf store them: owed, then paid.
      const auto owedPaid = [](const std::vector<long long>& v) {
        return Cents(v[0]) + " owed and " + Cents(v[1]) + " paid";
      };
      if (d.closes.empty()) return d.name + ": " + later + " opens it at " + owedPaid(d.opens) + goneWords;
      return d.name + ": " + (d.held ? later + " opens it at " + owedPaid(d.opens) : later + " does not hold it") +
             ", " + year + " now closes it at " + owedPaid(d.closes);
    }
    default:
      break;
  }
  // The kinds that get this far hold one value each, so index 0 is the whole figure.
  const std::string name = d.kind == FigureKind::kPassbook ? d.name + "'s passbook" : d.name;
  if (d.closes.empty()) return name + ": " + later + " opens it at " + Cents(d.opens[0]) + goneWords;
  return name + ": " + (d.held ? later + " opens it at " + Cents(d.opens[0]) : later + " does not hold it") + ", " +
         year + " now closes it at " + Cents(d.closes[0]);
}

std::string FigureDifferencesText(const std::vector<FigureDifference>& differences, const std::string& later,
                                  const std::string& year) {
  std::string text;
  for (std::size_t i = 0; i < differences.size() && i < kLinesNamed; ++i)
    text += "\n- " + FigureDifferenceLine(differences[i], later, year);
  if (differences.size() > kLinesNamed)
    text += "\n- and " + std::to_string(differences.size() - kLinesNamed) + " more";
  return text;
}
