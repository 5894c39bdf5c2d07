#pragma once
// HM003: the name of a dialogue variable by its id.
#include <cstddef>

extern "C" {
// The variable's 8-character key, blank padded into name.
int gminam(const int* id, char* name, int* ier, std::size_t name_len);
}
