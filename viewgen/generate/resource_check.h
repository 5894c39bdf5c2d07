#pragma once
// The piece counts of a section cut: of the one being defined in the dialogue, and of the cut of
// an existing view operation (whose temporary elements it erases); the warning lines of the
// session's models read with DRAFT on.
#include <string>
#include <vector>

namespace viewgen {
// One line for each model of the session read with DRAFT on, in the session's order: a blank,
// "Be carefull, ", its name, " is " and " read with DRAFT to ON !". The session's list is freed.
int draft_model_lines(std::vector<std::string>* lines, int* ier);
}  // namespace viewgen

extern "C" {
int nbsscp0();
int nbsscp(const int* model, const int* operation);
}
