// A text the treasurer typed (a description, a number), named in a message
// among the program's own words.
#pragma once

#include <string>

// Between double quotes, so that it stands apart from the words around it;
// a text holding a double quote itself is shown as typed, since quotes put
// around it would read as a quote doubled, the way an export writes it.
std::string ShownAsTyped(const std::string& typed);
