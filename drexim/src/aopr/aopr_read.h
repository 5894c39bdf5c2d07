#pragma once
// The element data block of a reader: fetched from the host, freed on every path.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "aopr/aopr.h"

struct AOPR_DATA {
    std::vector<unsigned char> bytes;  // the data block, 8 bytes a word
    std::size_t words() const { return bytes.size() / 8; }
    double Real(std::size_t word) const;
    std::int16_t Short(std::size_t word, std::size_t byte) const;
};
// Reads the element's data block; 0, MEMORY_ERR (fatal) or VLKGEO_GENERIC_ERROR naming the host
// routine and `reader`.
KXX_CODE aopr__Fetch(int element, const char* reader, AOPR_DATA* data);
// Copies `count` doubles of the data into consecutive doubles from `first`; words missing from a
// short block read 0.
void aopr__Doubles(const AOPR_DATA& data, std::size_t word, double* first, std::size_t count);
