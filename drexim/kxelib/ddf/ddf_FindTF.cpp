#include <array>

#include "kxelib/ddf/ddf_int.h"

namespace {
// The kinds last found, by table, count and kind: each entity made, walked or freed looks its
// kind up, in turn among a few, past the one-entry cache of the current dictionary. A kind is
// taken from here only while the table still holds it at that place.
struct Found {
    const MDA_TF* typeforms = nullptr;
    int count = 0;
    MDA_TF tf = 0;
    int tfi = 0;
};
std::array<Found, 16> found;
}  // namespace

// Binary search over typeforms, which are sorted as signed 32-bit numbers.
int ddf_FindTF(const MDA_TF* typeforms, int count, MDA_TF tf) {
    Found& kept = found[(tf ^ (tf >> 16)) & 15];
    if (count > 0 && kept.typeforms == typeforms && kept.count == count && kept.tf == tf &&
        typeforms[kept.tfi] == tf)
        return kept.tfi;
    const auto key = static_cast<std::int32_t>(tf);
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const auto here = static_cast<std::int32_t>(typeforms[middle]);
        if (here == key) {
            kept = {typeforms, count, tf, middle};
            return middle;
        }
        if (key > here) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return -1;
}
