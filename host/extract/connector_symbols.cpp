// Symbol maker and disk element of the extraction stand-in.
#include "host/extract/connector_symbols.h"

#include <cmath>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/generated_graphics.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {
// One list serves the whole process: it is built on first use, rtsymmk appends to it, rtsycli
// searches it in order of making, and it grows until reset_made_symbols empties it.
std::vector<host::extract::MadeSymbol>& made_symbol_list() {
    static std::vector<host::extract::MadeSymbol> s;
    return s;
}
}  // namespace

namespace host::extract {
// Hands out the live list, so a later rtsymmk may move its elements; take what is needed before
// making more symbols.
const std::vector<MadeSymbol>& made_symbols() { return made_symbol_list(); }
void reset_made_symbols() { made_symbol_list().clear(); }
}  // namespace host::extract

extern "C" {

// The symbol joins the made list as the last step, so a refused journal entry, a failed point or a
// failed append leaves no trace there.
int rtsymmk(const int* model, const int* object, const char* type, const double* point, const double* axis,
            const double* dimensions, const char* name, const int* symlist, int* ier, std::size_t type_len,
            std::size_t name_len) {
    const std::string n = host::CharArg(name, name_len).str();
    if (int e = host::journal::enter("RTSYMMK", n)) return host::fail(ier, e);
    host::extract::MadeSymbol s;
    s.object = *object;
    s.type = host::CharArg(type, type_len).str();
    s.name = n;
    for (std::size_t k = 0; k < 3; ++k) {
        s.point[k] = point[k];
        s.axis[k] = axis[k];
    }
    s.dimensions = {dimensions[0], dimensions[1]};
    s.list = symlist ? *symlist : 0;
    if (s.list != 0) {
        // The record of the symbol list: the symbol's one element (a point where it stands), then
        // two words this maker leaves 0, then the maker's own words.
        int point_elem = 0, at = 0;
        if (giwpt(model, point, &point_elem, ier)) return host::kFailed;
        // Zeroed as a whole, so only the first word needs writing; the handle is stored
        // big-endian, as list entries hold it.
        unsigned char record[120] = {};
        host::store_be32(record, static_cast<std::uint32_t>(point_elem));
        // On success the record refers to the point element, which therefore stays in the model.
        // On failure nothing refers to it and it is erased; own takes the erase's code so that ier
        // keeps the append's.
        if (guspus(symlist, record, &at, ier)) {
            int own = 0;
            gieras(model, &point_elem, &own);
            return host::kFailed;
        }
    }
    made_symbol_list().push_back(std::move(s));
    return host::succeed(ier);
}

// When nothing matches, point and direction keep what the caller had in them, so found must be
// tested first. The search goes by the list number noted in each made symbol and does not read the
// host list itself.
int rtsycli(const int* /*model*/, const int* object, const int* symlist, int* found, double* point, double* direction,
            int* /*last*/, int* ier) {
    *found = 0;
    if (int e = host::journal::enter("RTSYCLI", std::to_string(*object))) return host::fail(ier, e);
    for (const host::extract::MadeSymbol& s : made_symbol_list()) {
        // Both must match, and the earliest made wins. Symbols made without a list carry 0, so
        // asking with list 0 finds those.
        if (s.object != *object || s.list != *symlist) continue;
        *found = 1;
        for (std::size_t k = 0; k < 3; ++k) {
            point[k] = s.point[k];
            direction[k] = s.axis[k];
        }
        break;
    }
    return host::succeed(ier);
}

int gcwpdi(const int* model, const double* centre, const double* radius, const double* normal,
           const double* /*tolerance*/, int* element, int* ier) {
    *element = 0;
    if (int e = host::journal::enter("GCWPDI")) return host::fail(ier, e);
    const double len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // Written as negated comparisons so that a NaN length or radius is refused along with zero and
    // negative ones.
    if (!(len > 0) || !(*radius > 0)) return host::fail(ier, host::post_error(host::model::err::kBadValue));
    const double n[3] = {normal[0] / len, normal[1] / len, normal[2] / len};
    // A unit vector square to the normal, from the axis the normal is least along.
    const double ref[3] = {std::fabs(n[0]) < 0.9 ? 1.0 : 0.0, std::fabs(n[0]) < 0.9 ? 0.0 : 1.0, 0.0};
    // For the normal (0, 0, 2), n is (0, 0, 1), ref is (1, 0, 0) and v becomes (0, 1, 0), so the
    // rim point lies one radius along y. The 0.9 limit keeps ref well away from n, so vl is at
    // least about 0.43 and the division by it is sound.
    double v[3] = {n[1] * ref[2] - n[2] * ref[1], n[2] * ref[0] - n[0] * ref[2], n[0] * ref[1] - n[1] * ref[0]};
    const double vl = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double tip[3] = {centre[0] + n[0], centre[1] + n[1], centre[2] + n[2]};
    const double rim[3] = {centre[0] + *radius * v[0] / vl, centre[1] + *radius * v[1] / vl,
                           centre[2] + *radius * v[2] / vl};
    int points = 0, own = 0;
    const int four = 4;
    if (gusini(&four, &points, ier)) return host::kFailed;
    // Zero marks a point not made yet, which the clean-up loop skips.
    int made[3] = {};
    bool failed = false;
    const double* where[3] = {centre, tip, rim};
    // The order centre, tip, rim is what gives the points their meaning in the element. The first
    // failure ends the loop with its code in ier.
    for (int k = 0; k < 3 && !failed; ++k) {
        int at = 0;
        failed = giwpt(model, where[k], &made[k], ier) != 0;
        const host::be_i32 w(made[k]);
        if (!failed) failed = guspus(&points, &w, &at, ier) != 0;
    }
    const host::Fixed<8> kind("C_DISK");
    if (!failed) failed = gj0dcg(model, kind.data(), &points, element, ier, kind.size()) != 0;
    // The points and their list only serve to build the element, so they go after success and
    // failure alike; own absorbs these codes and leaves ier alone.
    for (int& p : made)
        if (p != 0) gieras(model, &p, &own);
    gusend(&points, &own);
    return failed ? host::kFailed : host::succeed(ier);
}

}  // extern "C"
