// The words that name the figures a later year opened with otherwise than
// the year it was made from now closes with (store/CarriedFigures.h), one
// line each: what the later year holds and what the year now closes with,
// by how much. A budget is no opening: the words say what each year holds.
#pragma once

#include <string>
#include <vector>

#include "store/CarriedFigures.h"

// One line: `later` "FY27" opened with `d`'s figure, `year` "FY26" closes
// with it now.
std::string FigureDifferenceLine(const FigureDifference& d, const std::string& later, const std::string& year);
// Every line, each after a line break and a dash, the twelfth and later
// ones counted.
std::string FigureDifferencesText(const std::vector<FigureDifference>& differences, const std::string& later,
                                  const std::string& year);
