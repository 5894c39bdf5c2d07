// The topology block of the skin form tools and its tables in the data area.
#include "host/model/skin_topology.h"

#include <string>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace host::skin_topology {

// The block starts as zeros on first use and lives as long as the program; get, set and clear all
// work on this one copy.
std::array<std::int32_t, word::kWords>& skmtop() noexcept {
    static std::array<std::int32_t, word::kWords> block{};
    return block;
}

// For p = 3 and i = 2 the index is 2 * 2 + 2 - 1 = 5, which is the half at byte 4 of area[2].
bool table_int(int p, int i, std::int32_t& value) noexcept {
    value = 0;
    if (p < 1 || i < 1) return false;
    const auto area = model::data_area();
    // Widened to 64 bits before doubling, so a large p cannot overflow.
    const std::uint64_t index = 2 * (std::uint64_t(p) - 1) + std::uint64_t(i) - 1;  // 0-based integer
    if (index / 2 >= area.size()) return false;
    value = model::get32(area[index / 2], (index % 2) * 4);
    return true;
}

bool set_table_int(int p, int i, std::int32_t value) noexcept {
    if (p < 1 || i < 1) return false;
    const auto area = model::data_area();
    const std::uint64_t index = 2 * (std::uint64_t(p) - 1) + std::uint64_t(i) - 1;
    if (index / 2 >= area.size()) return false;
    model::set32(area[index / 2], (index % 2) * 4, value);
    return true;
}

// The position is taken before anything is appended, so a table put into an empty area gets 1. An
// odd number of integers leaves the last half word 0.
int put_table(std::span<const std::int32_t> ints) {
    model::Model* m = model::slot(model::current());
    if (!m) return 0;
    const int p = static_cast<int>(m->data.size()) + 1;
    for (std::size_t k = 0; k < ints.size(); k += 2) {
        model::Word w{};
        model::set32(w, 0, ints[k]);
        if (k + 1 < ints.size()) model::set32(w, 4, ints[k + 1]);
        m->data.push_back(w);
    }
    m->set_g(model::ges::kDataUsed, static_cast<std::int64_t>(m->data.size()));
    return p;
}

}  // namespace host::skin_topology

// Journals the topology number and succeeds; the block and its tables stay as they are.
extern "C" int istdel(const int* topology, int* ier) {
    if (int e = host::journal::enter("ISTDEL", std::to_string(*topology))) return host::fail(ier, e);
    return host::succeed(ier);
}
