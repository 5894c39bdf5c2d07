// The declared skin-topology kernels.
#include "host/kernel/skin_topology_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/skin_topology.h"
#include "host/model/internal.h"

namespace {

using host::kernel::Played;

// "a b / i1 i2 ...": the integer inputs, then the identifiers of an array.
std::string topology_key(std::initializer_list<int> head, int count, const std::int32_t* ids) {
    // With a head of 1 2 and identifiers 4 7 the key reads "1 2 / 4 7". With an empty head it
    // starts at the slash, "/ 4 7", without a leading blank.
    std::string k = host::kernel::key_of(head);
    // A count of zero adds no slash, so a key without identifiers is just its head. The array is
    // not read in that case.
    if (count > 0) {
        k += k.empty() ? "/" : " /";
        for (int i = 0; i < count; ++i) k += " " + std::to_string(ids[i]);
    }
    return k;
}

// Plays a declared answer on the current model; 0 or the refusal, with the outputs in p.
int play_topology(const char* routine, const std::string& key, Played& p, std::size_t ints, int* ier) {
    // Without a current model nothing is played. The refusal is left to current_model, which is
    // handed ier, so only the failure is passed on here.
    host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    // Two kinds of failure are kept apart. An error from play itself ends the call here, while a
    // declared code stays in p.code for the caller, which tests it after it has dealt with the
    // lists and, in several routines, the outputs.
    if (int e = host::kernel::play(routine, key, *m, p, ints)) return host::fail(ier, e);
    return host::kOk;
}

}  // namespace

extern "C" {

int istqfa(const int* element, const int* skin, int* entity, int* ier) {
    *entity = 0;
    Played p;
    if (play_topology("ISTQFA", host::kernel::key_of({*element, *skin}), p, 1, ier)) return host::kFailed;
    // The lists of the answer are dealt with before its code is tested, so this step runs on both
    // the success and the refusal path.
    host::kernel::give_lists(p, {});
    // The entity is copied before the code is tested, so a declared refusal can still come with a
    // value. It stays 0 when no integer was declared.
    if (!p.ints.empty()) *entity = p.ints[0];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int istadj(const int* count, const std::int32_t* ids, int* list, int* ier) {
    *list = 0;
    // A negative count is refused before anything is played. Zero is accepted and plays the key
    // without identifiers.
    if (*count < 0) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*count});
    Played p;
    if (play_topology("ISTADJ", topology_key({}, *count, ids), p, 0, ier)) return host::kFailed;
    host::kernel::give_lists(p, {list});
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int isfrpt(const int* a, const int* b, const double* c, const double* d, const int* record, const int* count,
           const std::int32_t* ids, int* face, int* segment, double* parameter, int* kind, int* temporary,
           double* radius, int* ier) {
    *face = *segment = *kind = *temporary = 0;
    *parameter = *radius = 0.0;
    (void)c, (void)d, (void)record;
    // The outputs are already zeroed at this point, so a refused count leaves no stale face,
    // segment or radius with the caller.
    if (*count < 0) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*count});
    Played p;
    // Only a, b and the identifiers choose the answer. The reals c and d and the record index take
    // no part in the key, so calls that differ only in those play the same key.
    if (play_topology("ISFRPT", topology_key({*a, *b}, *count, ids), p, 4, ier)) return host::kFailed;
    host::kernel::give_lists(p, {});
    // Sizing the answers to exactly four integers and two reals makes the fixed indexes below
    // valid. Values that were not declared read as 0, and surplus ones are dropped.
    p.ints.resize(4);
    p.reals.resize(2);
    *face = p.ints[0];
    *segment = p.ints[1];
    *kind = p.ints[2];
    *temporary = p.ints[3];
    *parameter = p.reals[0];
    *radius = p.reals[1];
    // The six outputs are filled by now, so a declared code is returned together with the declared
    // point.
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

}  // extern "C"

namespace {

// A law point is three 8-byte reals. isterr and istfst create their lists with this entry size,
// and istfst and isgofv refuse a table whose entries have another one.
constexpr int kLawPointBytes = 24;

// The integers of a topology table (1-based position p, n entries); false when it is damaged.
bool topology_table(int p, int n, std::vector<std::int32_t>& out) {
    out.clear();
    for (int i = 1; i <= n; ++i) {
        std::int32_t v = 0;
        // On a damaged table out keeps the entries read so far, so it is of use only when the
        // result is true.
        if (!host::skin_topology::table_int(p, i, v)) return false;
        out.push_back(v);
    }
    return true;
}

// Adds a skin of declared faces to the block: its tables placed anew with the skin appended.
int add_topology_skin(std::int32_t* block, const std::vector<std::int32_t>& ints, int* ier) {
    namespace w = host::skin_topology::word;
    // The word constants count from 1, hence the shift by one here and in the assignments to the
    // block below.
    const auto at = [&](int word) { return block[word - 1]; };
    const int skins = at(w::kSkins), faces = at(w::kFaces);
    // The answer is a closed flag, a face count and three integers per face: two faces need 2 + 3
    // * 2 = 8 integers. The count is tested for a negative value before its conversion to an
    // unsigned size, where it would turn into a huge number.
    if (ints.size() < 2 || ints[1] < 0 || ints.size() < 2 + 3 * std::size_t(ints[1]) || skins < 0 || faces < 0)
        return host::fail(ier, host::post_error(host::kernel::kNotDeclared, {"ISTFAS", "a skin of faces"}));
    std::vector<std::int32_t> counts, elems, senses, ids, closed;
    // The five tables are read in full before the block is changed, so a damaged table leaves the
    // block as it was. Closed flags and face counts have one entry per skin; elements, senses and
    // identifiers have one per face.
    if (!topology_table(at(w::kFaceCount), skins, counts) || !topology_table(at(w::kClosed), skins, closed) ||
        !topology_table(at(w::kFaceElem), faces, elems) || !topology_table(at(w::kFaceSense), faces, senses) ||
        !topology_table(at(w::kFaceId), faces, ids))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {skins});
    // The new skin goes last in the per-skin tables and its faces go last in the per-face tables.
    // Faces are tied to skins only by this order and the counts, so the tables must grow together.
    closed.push_back(ints[0]);
    counts.push_back(ints[1]);
    for (int k = 0; k < ints[1]; ++k) {
        elems.push_back(ints[2 + 3 * std::size_t(k)]);
        senses.push_back(ints[3 + 3 * std::size_t(k)]);
        ids.push_back(ints[4 + 3 * std::size_t(k)]);
    }
    namespace t = host::skin_topology;
    // The totals must match the lengths of the tables stored below, because the next call reads
    // that many entries back. Adding a skin of 3 faces to 2 skins with 5 faces gives 3 and 8.
    block[w::kSkins - 1] = skins + 1;
    block[w::kFaces - 1] = faces + ints[1];
    block[w::kFaceCount - 1] = t::put_table(counts);
    block[w::kClosed - 1] = t::put_table(closed);
    block[w::kFaceElem - 1] = t::put_table(elems);
    block[w::kFaceSense - 1] = t::put_table(senses);
    block[w::kFaceId - 1] = t::put_table(ids);
    return host::kOk;
}

}  // namespace

extern "C" {

int istlar(const int* number, const int* element, int* first, int* second, int* ier) {
    *first = *second = 0;
    (void)element;
    Played p;
    if (play_topology("ISTLAR", host::kernel::key_of({*number}), p, 0, ier)) return host::kFailed;
    host::kernel::give_lists(p, {});
    // An answer of one integer fills first and leaves second at 0; an empty answer leaves both at
    // 0.
    if (p.ints.size() > 0) *first = p.ints[0];
    if (p.ints.size() > 1) *second = p.ints[1];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int istfas(const int* mode, const int* face, std::int32_t* block, int* list, int* ier) {
    *list = 0;
    Played p;
    if (play_topology("ISTFAS", host::kernel::key_of({*mode, *face}), p, 0, ier)) return host::kFailed;
    // The declared code is tested before the block is touched, so a topology failure leaves the
    // caller's skins unchanged and the list at 0.
    if (p.code) {
        host::kernel::give_lists(p, {});
        return host::fail(ier, p.code);
    }
    if (*mode == 1) {
        host::kernel::give_lists(p, {});
        // add_topology_skin fills ier on its own refusals, so only the failure is passed on. The
        // list stays 0 in this mode.
        if (add_topology_skin(block, p.ints, ier)) return host::kFailed;
        return host::succeed(ier);
    }
    if (*mode == host::kernel::kSetTopology) {
        // The first four values are the ones callers read by position, so a shorter answer is
        // refused rather than filled up with zeros.
        if (p.ints.size() < 4) {
            host::kernel::give_lists(p, {});
            return host::model::refuse(ier, host::model::err::kBadValue, {}, {*face});
        }
        // The ten words are cleared first, so an answer of six values leaves words 7 to 10 at zero
        // instead of what the block held before. Values past the tenth are dropped.
        std::fill(block, block + 10, 0);
        std::copy_n(p.ints.begin(), std::min<std::size_t>(p.ints.size(), 10), block);
    }
    // Modes other than 1 end here. Outside kSetTopology the block has not been touched and the
    // list is the only result.
    host::kernel::give_lists(p, {list});
    return host::succeed(ier);
}

int isterr(int* code, int* points, int* ier, const int* capacity) {
    *code = 0;
    *points = 0;
    Played p;
    if (play_topology("ISTERR", "", p, 1, ier)) return host::kFailed;
    host::kernel::give_lists(p, {});
    if (!p.ints.empty()) *code = p.ints[0];
    const int size = kLawPointBytes;
    // The list is created even when no point was declared, so a successful call gives the caller
    // an empty list rather than a zero handle.
    if (gusini(&size, points, ier)) return host::kFailed;
    // Only whole points count: 7 reals make 2 points and the last real is ignored. A negative
    // capacity is taken as 0.
    const std::size_t n = std::min(p.reals.size() / 3, std::size_t(std::max(*capacity, 0)));
    for (std::size_t k = 0; k < n; ++k) {
        int at = 0;
        if (guspus(points, &p.reals[3 * k], &at, ier)) {
            int dropped = 0;
            // The half-filled list is released and its handle zeroed, so the caller has nothing to
            // free. The release reports into a variable of its own, which keeps the error of the
            // append in ier.
            gusend(points, &dropped);
            *points = 0;
            return host::kFailed;
        }
    }
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int istfst(const int* place, const double* position, const double* radius, int* count, int* table, int* ier) {
    *count = 0;
    // This routine plays no declared answer. It enters the journal itself and works on the real
    // list.
    if (int e = host::journal::enter("ISTFST")) return host::fail(ier, e);
    // A position or radius that is not finite is refused before a table is created, so the refusal
    // leaves no new list behind.
    if (!std::isfinite(*position) || !std::isfinite(*radius))
        return host::model::refuse(ier, host::model::err::kBadValue, {}, {*place});
    const int size = kLawPointBytes;
    // Only a zero handle makes a new table; otherwise the point is appended to the one given. The
    // new handle reaches the caller through table even if a later step fails.
    if (*table == 0 && gusini(&size, table, ier)) return host::kFailed;
    // The place is stored as a real so that the three values make one uniform entry. isgofv reads
    // them back in this order.
    double entry[3] = {double(*place), *position, *radius};
    int at = 0, bytes = 0;
    if (gusinf(table, &bytes, count, ier)) return host::kFailed;
    if (bytes != size) return host::model::refuse(ier, host::model::err::kBadValue, {}, {bytes});
    if (guspus(table, entry, &at, ier)) return host::kFailed;
    *count = at;
    return host::succeed(ier);
}

int isgofv(const int* element, const int* sense, const int* closed, const int* table, int* law, int* ier) {
    *law = 0;
    int bytes = 0, n = 0;
    if (gusinf(table, &bytes, &n, ier)) return host::kFailed;
    if (bytes != kLawPointBytes) return host::model::refuse(ier, host::model::err::kBadValue, {}, {bytes});
    // The key spells out the whole table. Element 5, sense 1, closed 0 and one point at place 1,
    // position 0.25 with radius 3 give "5 1 0 / 1:0.25:3".
    std::string key = host::kernel::key_of({*element, *sense, *closed}) + " /";
    for (int i = 1; i <= n; ++i) {
        double e[3] = {};
        if (gusrea(table, &i, e, ier)) return host::kFailed;
        char buf[80];
        // %g keeps six significant digits, so 1.23456789 is written as 1.23457, and points that
        // differ only beyond that give the same key. Three such numbers fit the buffer with room
        // to spare.
        std::snprintf(buf, sizeof buf, " %g:%g:%g", e[0], e[1], e[2]);
        key += buf;
    }
    Played p;
    if (play_topology("ISGOFV", key, p, 1, ier)) return host::kFailed;
    host::kernel::give_lists(p, {});
    if (!p.ints.empty()) *law = p.ints[0];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int isgdou(const int* law, int* ier) {
    // No law is stored on this side, so a release is only a journal entry that carries the law's
    // number and may return an error.
    if (int e = host::journal::enter("ISGDOU", std::to_string(*law))) return host::fail(ier, e);
    return host::succeed(ier);
}

int sksero(const int* n, const int* law, const int* option, double* radius, int* ier) {
    (void)n;
    char at[32];
    // The radius is both input and output: its value on entry is part of the key, so law 3, option
    // 1 and radius 2.5 play "3 1 2.5".
    std::snprintf(at, sizeof at, " %g", *radius);
    Played p;
    if (play_topology("SKSERO", host::kernel::key_of({*law, *option}) + at, p, 0, ier)) return host::kFailed;
    host::kernel::give_lists(p, {});
    if (p.code) return host::fail(ier, p.code);
    // The kernel answers the law's radius on the side the option names; without one the radius
    // given stands.
    if (!p.reals.empty()) *radius = p.reals[0];
    return host::succeed(ier);
}

int istini(int* ier) {
    if (int e = host::journal::enter("ISTINI")) return host::fail(ier, e);
    return host::succeed(ier);
}

int istcha(const int* element, std::int32_t* block, int* ier) {
    Played p;
    if (play_topology("ISTCHA", host::kernel::key_of({*element}), p, 1, ier)) return host::kFailed;
    host::kernel::give_lists(p, {});
    // The block is cleared only after this test, so a declared refusal leaves the previous
    // topology in place.
    if (p.code) return host::fail(ier, p.code);
    // A new topology holds no skin yet: the designations add them.
    std::fill(block, block + host::skin_topology::word::kWords, 0);
    block[host::skin_topology::word::kTopology - 1] = p.ints[0];
    return host::succeed(ier);
}

int isgofc(const double* radius, int* law, int* ier) {
    *law = 0;
    // An infinite or undefined radius is refused before it could be written into a key as text.
    if (!std::isfinite(*radius)) return host::model::refuse(ier, host::model::err::kBadValue, {}, {});
    char key[32];
    std::snprintf(key, sizeof key, "%g", *radius);
    Played p;
    if (play_topology("ISGOFC", key, p, 1, ier)) return host::kFailed;
    host::kernel::give_lists(p, {});
    *law = p.ints[0];
    if (p.code) return host::fail(ier, p.code);
    return host::succeed(ier);
}

int sksepm(const int* n, const int* element, const double* position, double* parameter, int* ier) {
    (void)n;
    *parameter = 0.0;
    char at[32];
    std::snprintf(at, sizeof at, " %g", *position);
    Played p;
    if (play_topology("SKSEPM", host::kernel::key_of({*element}) + at, p, 0, ier)) return host::kFailed;
    host::kernel::give_lists(p, {});
    if (p.code) return host::fail(ier, p.code);
    // A missing real is refused here, unlike in sksero, because there is no earlier value that
    // could stand in for the parameter.
    if (p.reals.empty()) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*element});
    *parameter = p.reals[0];
    return host::succeed(ier);
}

}  // extern "C"
