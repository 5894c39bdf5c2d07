#pragma once
// The host's identification of external objects against a stored object (HM140): a detail
// identified as a whole (dma140), or one child of a detail graph, or an element of a model, under
// its parent (dmm140). Each routine enters the host journal under its own name.
#include <cstddef>
#include <string>
#include <vector>

extern "C" {

// Identifies a detail as a whole under the stored object (coid, compid 8 bytes, environment 8,
// table 18).
int dma140(const int* detail, const char* coid, const char* compid, const char* environment, const char* table,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len);
// Identifies child, reached from parent within the graph of start; found 0 when the host knows
// no stored object for it.
int dmm140(const int* start, const int* parent, const int* child, const char* coid, const char* compid,
           const char* environment, const char* table, int* found, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t environment_len, std::size_t table_len);

}  // extern "C"

namespace host::dm {

struct Identification {
    int start = 0, parent = 0, child = 0;  // dma140: start and child are the detail, parent 0
    std::string coid, compid, environment, table;
    bool found = true;
};
// The identifications made since the last reset, in call order.
const std::vector<Identification>& identifications();
// dmm140 answers not found for this child from now on.
void set_unknown_external(int child);
void reset_identifications();

}  // namespace host::dm
