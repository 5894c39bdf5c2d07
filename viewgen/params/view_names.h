#pragma once
// The identifier that a view's name shows, as in SECTION A-A (1:2): what the name steps of the
// view panels derive before they change a view's identifier.
#include <cstddef>
#include <string_view>

namespace viewgen {

// The identifier of an upper-case name (at most 80 characters): its length 0 to 8 and its
// characters into ident (8, blank-padded). With short_whole a short text (of one or two
// characters, or of at most three with no view word to drop) is the identifier when no separator
// cuts it; without, only a token after a separator is.
int identifier_of_name(std::string_view name, bool short_whole, char* ident);

}  // namespace viewgen
