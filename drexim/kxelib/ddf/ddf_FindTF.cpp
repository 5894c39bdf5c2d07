#include "kxelib/ddf/ddf_int.h"

// Binary search over typeforms, which are sorted as signed 32-bit numbers.
int ddf_FindTF(const MDA_TF* typeforms, int count, MDA_TF tf) {
    const auto key = static_cast<std::int32_t>(tf);
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const auto here = static_cast<std::int32_t>(typeforms[middle]);
        if (here == key) return middle;
        if (key > here) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return -1;
}
