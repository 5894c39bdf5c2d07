#pragma once
// Reals as the messages of the view steps show them.
#include <string>

namespace viewgen {

// A real in w characters with d significant digits: zero, and a magnitude that rounds to d
// digits from 0.1 below 10^d, fixed with four trailing blanks; else as 0.dddd and a two-digit
// exponent.
std::string general_edit_text(double x, int w, int d);

}  // namespace viewgen
