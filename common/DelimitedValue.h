// One value of a line of delimited text, as every export writes it (the
// data sets and the register) and as the account register report reads
// the register back, so that each field is found where the names row says.
#pragma once

#include <string>
#include <vector>

// A text field (`qualified`) between a qualifier that is not empty is put
// between it, with the qualifier inside doubled. Any other value that holds
// the delimiter or a line break, or begins with a double quote, goes
// between double quotes, with double quotes inside doubled; a value without
// them stays as it is.
std::string DelimitedValue(const std::string& value, bool qualified, char delimiter, const char* qualifier);

// The values of one line written by DelimitedValue without a qualifier or
// with the double quote as qualifier. A value that begins with a double
// quote runs to the double quote that closes it, a doubled one inside
// standing for one; line breaks and delimiters inside are its own. Any
// other value runs to the next delimiter. Text between a closing quote and
// the delimiter is kept as it stands; a quote never closed takes the rest
// of the line. A line without a delimiter is one value.
std::vector<std::string> DelimitedValues(const std::string& line, char delimiter);
