// Arrays of records of 32-bit integers keyed by one of their words: sort, pack and search.
#include "host/kernel/record_arrays.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Whether the shape of a record array can be walked: at least one word a record, the key inside.
bool record_array_shape(int words, int count, int key) { return words >= 1 && count >= 0 && key >= 1 && key <= words; }

}  // namespace

extern "C" {

// Each record is copied into a row of its own so that the sort moves whole records, not single
// words, and the rows are then written back. With two words a record and key 1, (3, 8) (1, 5) (3,
// 2) becomes (1, 5) (3, 8) (3, 2). A refused shape answers 1 and leaves the records as they were.
int gumsi4(int* records, const int* words, const int* count, const int* key) {
    if (!record_array_shape(*words, *count, *key)) return 1;
    const auto w = static_cast<std::size_t>(*words), k = static_cast<std::size_t>(*key - 1);
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(*count));
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r].assign(records + r * w, records + (r + 1) * w);
    std::stable_sort(rows.begin(), rows.end(), [k](const auto& a, const auto& b) { return a[k] < b[k]; });
    for (std::size_t r = 0; r < rows.size(); ++r) std::copy(rows[r].begin(), rows[r].end(), records + r * w);
    return 0;
}

int tassi4(int* records, const int* words, const int* count, const int* key, int* kept) {
    *kept = 0;
    if (!record_array_shape(*words, *count, *key)) return 1;
    const auto w = static_cast<std::size_t>(*words), k = static_cast<std::size_t>(*key - 1);
    std::size_t out = 0;
    for (std::size_t r = 0; r < static_cast<std::size_t>(*count); ++r) {
        // The comparison is with the last record kept, so only neighbours of equal key are
        // dropped: keys 1, 1, 2 keep two records, but unsorted 1, 2, 1 keeps three.
        if (out > 0 && records[(out - 1) * w + k] == records[r * w + k]) continue;
        if (out != r) std::memmove(records + out * w, records + r * w, w * sizeof(int));
        ++out;
    }
    *kept = static_cast<int>(out);
    return 0;
}

int seari4(const int* records, const int* words, const int* count, const int* key, const int* value, int* first,
           int* last) {
    *first = *last = 0;
    if (!record_array_shape(*words, *count, *key)) return 1;
    const auto w = static_cast<std::size_t>(*words), k = static_cast<std::size_t>(*key - 1);
    const auto n = static_cast<std::size_t>(*count);
    // A linear scan. With keys 1, 3, 3, 5 the value 3 gives first 2 and last 3; the value 4 gives
    // first 4 and last 3, an empty range. No records give 1 and 0.
    std::size_t lo = 0;
    while (lo < n && records[lo * w + k] < *value) ++lo;
    std::size_t hi = lo;
    while (hi < n && records[hi * w + k] == *value) ++hi;
    *first = static_cast<int>(lo) + 1;
    *last = static_cast<int>(hi);
    return 0;
}

}  // extern "C"
