#pragma once
// HM240: the graphic view reframed on the elements of a host list of 4-byte handles, with two
// options. The view itself is the platform's: the reframings are recorded, in order.
#include <vector>

extern "C" {

int ibarfm(const int* model, const int* list, const int* option1, const int* option2, int* ier);

}  // extern "C"

namespace host::dialogue {

struct Reframing {
    int model = 0;
    std::vector<int> elements;
    int option1 = 0, option2 = 0;
};
const std::vector<Reframing>& reframings();
void reset_reframings();

}  // namespace host::dialogue
