#pragma once
// Numbers written with a format text of edit descriptors: Iw (integer), Ew.d and Fw.d (floating
// point), SS (no plus sign), in a parenthesised, comma-separated list.
#include <string>
#include <string_view>

namespace pdsql {

// The text of the value in exactly width characters, right-aligned: the first descriptor that
// writes a number applies (an integer under E or F, a floating-point value under I as it
// converts); asterisks when the value does not fit, the format cannot be read or writes more than
// width characters.
std::string format_integer(std::string_view format, long long value, int width);
std::string format_real(std::string_view format, double value, int width);

}  // namespace pdsql
