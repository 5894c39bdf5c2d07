#pragma once
// Reals as the messages of the view steps show them.
#include <string>
#include <vector>

namespace viewgen {

// A real in w characters with d significant digits: zero, and a magnitude that rounds to d
// digits from 0.1 below 10^d, fixed with four trailing blanks; else as 0.dddd and a two-digit
// exponent.
std::string general_edit_text(double x, int w, int d);

// The scale message 21158 with the scale as its text, left standing in ier.
int scale_message(double scale, int* ier);
// A message left standing in ier with its 11-character texts as parameters.
int message_texts(int message, const std::vector<std::string>& texts, int* ier);

// An angle as the rotation messages write it, a magnitude below 1.0E-5 as a whole zero.
std::string rotation_text(double angle);

struct ViewDefinition;

// The rotation report of a view: 21161 with its angle, or 21191 with the angle that aligns it with
// its section callout and that callout's own angle as well; each angle an 11-character text, a
// magnitude below 1.0E-5 written as a whole zero.
int rotation_report(int view, const ViewDefinition& d, int* message, std::vector<std::string>* texts, int* ier);

}  // namespace viewgen
