#pragma once
// Tables of 4-byte integers (or records) from the host's dynamic tables for the length of one call, freed on
// every way out.
#include <algorithm>
#include <array>

#include "host/lists/lists.h"

namespace pdqry {

template <int N>
class IntegerTables {
public:
    IntegerTables() = default;
    IntegerTables(const IntegerTables&) = delete;
    IntegerTables& operator=(const IntegerTables&) = delete;
    ~IntegerTables() {
        int e = 0;
        for (int& h : handle_)
            if (h != 0) detes(&h, &e);
    }
    // Table t of count entries of the kind (2 integers, -n records of n bytes); no entries is
    // still a table to point at.
    bool allocate(int t, int count, int kind = 2) {
        const int entries = std::max(count, 1);
        int index = 0, e = 0;
        return altes(host::table_anchor(), &kind, &entries, &index, &handle_[std::size_t(t)], &e) == 0 && e == 0;
    }
    int* at(int t) const { return static_cast<int*>(host::table_data(handle_[std::size_t(t)])); }
    char* bytes(int t) const { return static_cast<char*>(host::table_data(handle_[std::size_t(t)])); }

private:
    std::array<int, N> handle_{};
};

}  // namespace pdqry
