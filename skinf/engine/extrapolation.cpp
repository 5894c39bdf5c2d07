// Extrapolation of relimiting elements: whether a new result record starts at the end reached,
// the deletion of a record's elements, and the face points of the skins worked on.
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/endian.h"
#include "host/kernel/distances.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::engine;

// Words count from 1 and are big-endian: word 3 is bytes 8 to 11. Reading by bytes puts no
// alignment demand on the record.
int word(const void* rec, int w) {
    return static_cast<int>(host::load_be32(static_cast<const unsigned char*>(rec) + 4 * (w - 1)));
}
// For these commands the curve of a record is in its word 1; the callers below choose their layout
// by this test.
bool relimit_or_break(int code) { return code == 11 || code == 12 || code == 21; }

// Whether a point lies within the first tolerance of one of two end elements, which are erased.
int near_an_end(int point, int (&ends)[2], double tolerance, bool& near, int* ier) {
    const int model = 1;
    int code = 0;
    near = false;
    for (int e : ends) {
        double d = 0.0;
        // Once one end is near, the other is not measured, so a distant second end cannot undo the
        // answer.
        if (near || e == 0) continue;
        if (gsoioo(&model, &point, &e, &d, ier)) {
            code = *ier;
            // Leaves the loop rather than the function, so that both ends are still erased below.
            break;
        }
        // The test is strict: a distance equal to the tolerance does not count as near.
        near = d < tolerance;
    }
    // The erases report into a separate word, so the code kept from the distance is what the
    // caller gets. The caller's handles are set to 0, as the elements are gone.
    int dropped = 0;
    for (int& e : ends)
        if (e) gieras(&model, &e, &dropped), e = 0;
    if (code) return *ier = code, 1;
    return 0;
}

}  // namespace

extern "C" {

int skgex3(const void* record, const int* command, const int* target, const int* point, unsigned char* keep,
           int* ier) {
    *ier = 0;
    *keep = 0;
    const int model = 1;
    double tol[5] = {};
    if (girtol(&model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return 1;
    // In the other records, the curve is in word 3 for target 1 and in word 2 for any other
    // target. A 0 there sends the search to the limit elements.
    const int curve = relimit_or_break(*command) ? word(record, 1) : word(record, *target == 1 ? 3 : 2);
    bool near = false;
    if (relimit_or_break(*command) || curve != 0) {
        int ends[2] = {};
        const int whole = 0;
        if (skgcex(&curve, &whole, &ends[0], &ends[1], ier) || near_an_end(*point, ends, tol[0], near, ier)) return 1;
    } else {
        // A fillet record without curve: the ends of its limit elements, the first one first.
        for (int w : {6, 7}) {
            const int limit = word(record, w), mode = 0;
            // The second limit is looked at only if the first gave no near end; a limit of 0 is
            // absent.
            if (near || limit == 0) continue;
            double positions[2];
            int ends[2] = {}, flags[2];
            if (gslimp(&model, &limit, &mode, positions, ends, flags, ier) ||
                near_an_end(*point, ends, tol[0], near, ier))
                return 1;
        }
    }
    *keep = near ? 1 : 0;
    return 0;
}

int skgwtg(const int* record, const int* end, int* flag, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    *flag = 0;
    std::int32_t command = 0, kind = 0, hres = 0, elem1 = 0, elem2 = 0;
    if (read(kSettings, settings::kCommandCode, command, ier) || read(kSelection, selection::kType2, kind, ier))
        return 1;
    // Other commands and these two kinds return with the flag at 0, before any element is made.
    if (!relimit_or_break(command) || kind == 24 || kind == 130) return 0;
    std::vector<std::vector<int>> results;
    if (read(kStacks, stacks::kResultStack, hres, ier) || read(kSelection, selection::kElem1, elem1, ier) ||
        read(kSelection, selection::kElem2, elem2, ier) || stack_records(hres, kResultWords, results, ier))
        return 1;
    // Record numbers count from 1, so both bounds are checked before 1 is subtracted for the
    // index.
    if (*record < 1 || static_cast<std::size_t>(*record) > results.size()) return *ier = 4, 1;
    const int model = 1, three = 3, curve = results[std::size_t(*record) - 1][0];
    OwnedList chain;
    int point = 0, code = 0;
    double tangent[3], n1[3], n2[3], product = 0.0;
    if (skgmhn(&model, &curve, chain.handle(), ier) || sksmpl(chain.handle(), end, &point, tangent, ier) ||
        sksbnm(&elem1, &point, n1, ier) || sksbnm(&elem2, &point, n2, ier))
        code = *ier;
    else {
        // The absolute value lets normals that point opposite ways count as parallel. Normals 2
        // degrees apart give 1 - 0.9994 = 0.0006 and set the flag; 3 degrees give 0.0014 and do
        // not.
        gumsca(n1, n2, &three, &product);
        // Tangent skins: their unit normals are parallel at the point.
        *flag = 1.0 - std::fabs(product) < 0.001 ? 1 : 0;
    }
    // Runs after success and failure alike, since the point may exist when a later call of the
    // chain has failed.
    int dropped = 0;
    if (point) gieras(&model, &point, &dropped);
    if (code) return *ier = code, 1;
    return 0;
}

int skgdbl(const void* record, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    std::int32_t command = 0, kind = 0;
    if (read(kSettings, settings::kCommandCode, command, ier) || read(kSelection, selection::kType2, kind, ier))
        return 1;
    const int model = 1, first = word(record, 1);
    if (command == 21 || command == 11 || command == 12) {
        // Kind 130 keeps the element for all three commands, kind 24 only for 11 and 12: command
        // 21 with kind 24 still deletes it.
        const bool mark_kept = kind == 130 || (command != 21 && kind == 24);
        if (!mark_kept && skgdmh(&model, &first, ier)) return 1;
    } else if (command == 31 || command == 32 || command == 33) {
        // The contacts in words 2 and 3 go before the element of word 1; a 0 means that there is
        // none.
        for (int w : {2, 3}) {
            const int contact = word(record, w);
            if (contact != 0 && gsdmhn(&model, &contact, ier)) return 1;
        }
        if (gicdte(&model, &first, ier)) return 1;
    }
    return 0;
}

int skgext(const int* face_number, int* pair, int* ier) {
    using namespace skinf::area;
    namespace t = host::skin_topology;
    *ier = 0;
    pair[0] = pair[1] = 0;
    OwnedList faces;
    // Step and host error are packed into one number: ier 4 at step 6 is traced as 60004. A check
    // that fails without a host error leaves ier at 0, so the caller must test the returned value.
    const auto failed = [&](int point) { return trace(point * 10000 + *ier, "SKGEXT;"); };
    if (*face_number < 1) return failed(1);
    std::int32_t points = 0, closed_flag = 0;
    int count = 0, skin = 0;
    if (read(kStacks, stacks::kEndPts, points, ier)) return failed(2);
    // The record size is checked here because record_at reads into a buffer of exactly that size.
    if (skinf::engine::count_records(points, kEndPointBytes, count, ier)) return failed(3);
    if (skqasa(face_number, &skin, ier)) return failed(4);
    if (!t::table_int(t::get(t::word::kClosed), skin, closed_flag)) return failed(5);
    const bool closed = closed_flag == 1;
    if (skqsaa(&skin, faces.handle(), ier)) return failed(6);
    std::vector<int> fs;
    if (list_items(faces.get(), fs, ier)) return failed(7);
    if (fs.empty()) return failed(8);
    // The skin's records run from the record of its first face.
    const auto record_at = [&](int i, int w[2]) {
        unsigned char r[kEndPointBytes];
        if (gusrea(&points, &i, r, ier)) return false;
        w[0] = static_cast<int>(host::load_be32(r));
        w[1] = static_cast<int>(host::load_be32(r + 4));
        return true;
    };
    int start = 0;
    for (int i = 1; i <= count && start == 0; ++i) {
        int w[2];
        if (!record_at(i, w)) return failed(9);
        if (w[1] == fs.front()) start = i;
    }
    if (start == 0) return failed(10);
    // An open skin of 3 faces has 4 end points, so its records run from 5 to 8 if they start at 5.
    // A closed one has only 5 to 7, because its last face ends where the first began.
    const int run = static_cast<int>(fs.size()) + (closed ? 0 : 1);
    // The whole run must lie within the stack, so the reads below cannot pass its end.
    if (start + run - 1 > count) return failed(11);
    for (int k = 0; k < run; ++k) {
        int w[2];
        std::int32_t id = 0;
        if (!record_at(start + k, w)) return failed(12);
        if (!t::table_int(t::get(t::word::kFaceId), w[1], id)) continue;
        // The stored number may be negative and is compared without its sign. It is widened before
        // negation, because the smallest 32-bit value has no positive counterpart in 32 bits.
        if ((id < 0 ? -static_cast<std::int64_t>(id) : id) != *face_number) continue;
        int next[2];
        // A face's second point is the first point of the next record. With records 5 to 7 of a
        // closed skin, the third face pairs record 7 with record 5; in an open skin the last
        // record has no follower.
        const int following = k + 1 < run ? start + k + 1 : closed ? start : 0;
        if (following == 0) return failed(13);
        if (!record_at(following, next)) return failed(14);
        pair[0] = w[0];
        pair[1] = next[0];
        return 0;
    }
    // No record of the run carries the face number; the pair is still 0, 0.
    return failed(16);
}

}  // extern "C"
