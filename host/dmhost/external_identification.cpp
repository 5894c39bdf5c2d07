// Identifications of external objects: recorded in call order; tests say which children the host
// does not know.
#include "host/dmhost/external_identification.h"

#include <set>
#include <string_view>

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace {

struct Identifications {
    std::vector<host::dm::Identification> made;
    std::set<int> unknown;
};

Identifications& identification_state() {
    static Identifications s;
    return s;
}

std::string field(const char* p, std::size_t n) { return std::string(p, n); }

}  // namespace

namespace host::dm {

const std::vector<Identification>& identifications() { return identification_state().made; }
void set_unknown_external(int child) { identification_state().unknown.insert(child); }
void reset_identifications() { identification_state() = Identifications{}; }

}  // namespace host::dm

extern "C" {

int dma140(const int* detail, const char* coid, const char* compid, const char* environment, const char* table,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len) {
    if (int e = host::journal::enter("DMA140")) return host::fail(ier, e);
    identification_state().made.push_back({*detail, 0, *detail, field(coid, coid_len), field(compid, compid_len),
                            field(environment, environment_len), field(table, table_len), true});
    return host::succeed(ier);
}

int dmm140(const int* start, const int* parent, const int* child, const char* coid, const char* compid,
           const char* environment, const char* table, int* found, int* ier, std::size_t coid_len,
           std::size_t compid_len, std::size_t environment_len, std::size_t table_len) {
    *found = 0;
    if (int e = host::journal::enter("DMM140", std::to_string(*child))) return host::fail(ier, e);
    const bool known = !identification_state().unknown.count(*child);
    identification_state().made.push_back({*start, *parent, *child, field(coid, coid_len), field(compid, compid_len),
                            field(environment, environment_len), field(table, table_len), known});
    *found = known ? 1 : 0;
    return host::succeed(ier);
}

}  // extern "C"
