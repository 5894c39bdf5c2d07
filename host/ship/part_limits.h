#pragma once
// The limits of a part as declared: each limit object with its geometry element. gj7rlim hands
// out two new stacks of native 4-byte words: the limit objects, and a copy of each geometry
// element, made for the call, which the caller erases (gisras) and frees.
#include <cstddef>
#include <utility>
#include <vector>

extern "C" {

int gj7rlim(const int* model, const int* part, int* limits, int* geometry, int* ier);

}  // extern "C"

namespace host::ship {

void set_part_limits(int model, int part, std::vector<std::pair<int, int>> limits);
void reset_part_limits();

}  // namespace host::ship
