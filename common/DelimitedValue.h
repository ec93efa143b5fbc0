// One value of a line of delimited text, as every export writes it (the
// data sets and the register), so that a spreadsheet finds each field where
// the names row says.
#pragma once

#include <string>

// A text field (`qualified`) between a qualifier that is not empty is put
// between it, with the qualifier inside doubled. Any other value that holds
// the delimiter or a line break goes between double quotes, with double
// quotes inside doubled; a value without them stays as it is.
std::string DelimitedValue(const std::string& value, bool qualified, char delimiter, const char* qualifier);
