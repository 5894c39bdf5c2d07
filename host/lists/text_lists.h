#pragma once
// Lists of fixed-size texts as the host hands them out: each entry blank-padded (or cut) to the
// list's entry size.
#include <string>
#include <vector>

namespace host {

// A new list of entries of `size` characters holding the texts in order; freed again (and 0)
// when filling it fails.
int new_text_list(const std::vector<std::string>& texts, int size, int* list, int* ier);

}  // namespace host
