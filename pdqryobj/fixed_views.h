#pragma once
// The views of the tables of the fixed environment "VELKA" (the maps and the project tables).
#include <cstddef>

namespace pdqry {

// Defines the select view of the table (18 characters) of "VELKA". "VELKA" is the dictionary's
// logical name: the view is that of the environment it stands for. DMGCVU's answer: 1 failed
// (ier set), else 0 or 2.
int fixed_view(const char* table, int* ier);

}  // namespace pdqry
