// The fillet between two skins: the kernel's results given the surface standards and paired,
// through their key elements, into piece records with the free edges at their ends.
#include <array>
#include <cstdint>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::engine;

// Nine 4-byte words: 1 is the key element, 2 and 3 the results on the first and second skin, 4 and
// 5 their side values, 6 and 7 the free edges at the ends. Words 8 and 9 stay zero here.
constexpr int kPieceBytes = 36;
constexpr int kNoResult = 20007, kStopNowSkinFillet = 2997;

// Words are numbered from 1 and stored big-endian, so word 6 starts at byte 20.
int word_skin_fillet(const unsigned char* rec, int w) { return static_cast<int>(host::load_be32(rec + 4 * (w - 1))); }
void set_word(unsigned char* rec, int w, int v) { host::store_be32(rec + 4 * (w - 1), static_cast<std::uint32_t>(v)); }

// The surface standards on the faces' bases of each result, then the result registered.
int finish_results(const std::vector<int>& results, int* ier) {
    using namespace skinf::area;
    std::array<std::int32_t, 3> stand{};  // colour, layer, show
    if (read(kStacks, stacks::kColStand, stand, ier)) return 1;
    const int model = 1, colour = stand[0], layer = stand[1], show = stand[2] == -1 ? 0 : 1;
    // A result is registered only after all its faces have their standards. A failure leaves the
    // results before it registered.
    for (int r : results) {
        OwnedList faces, senses, third;
        if (gsfisk(&model, &r, faces.handle(), senses.handle(), third.handle(), ier)) return 1;
        std::vector<int> fs;
        if (list_items(faces.get(), fs, ier)) return 1;
        for (int f : fs) {
            int base = 0, type = 0;
            if (girbas(&model, &f, &base, &type, ier)) return 1;
            if (layer != -1 && giclay(&model, &base, &layer, ier)) return 1;
            if (colour != -1 && giccol(&model, &base, &colour, ier)) return 1;
            if (gicsho(&model, &base, &show, ier)) return 1;
        }
        if (skskgr(&r, ier)) return 1;
    }
    return 0;
}

// Fills in the free edges before the record is pushed, so a record whose edges could not be
// determined never reaches the list.
int append_piece(int pieces, unsigned char* rec, int* ier) {
    if (skgcdf(rec, ier)) return 1;
    int at = 0;
    return guspus(&pieces, rec, &at, ier);
}

// A result of the first skin that waits for a partner with the same key on the second.
struct Pairing {
    int key, result, value;
};

}  // namespace

extern "C" {

// Tells whether the element occurs in the mesh records of a result. *found stays 0 on failure, so
// the return value must be tested first.
int skgdia(const int* result, const int* element, int* found, int* ier) {
    skgdbg();
    *ier = 0;
    *found = 0;
    std::vector<MeshRecord> recs;
    if (mesh_records(*result, recs, ier)) return 1;
    for (const MeshRecord& r : recs)
        if (r.element == *element) {
            *found = 1;
            break;
        }
    skgdbg();
    return 0;
}

// Reads words 1 to 3 of a piece record and writes words 6 and 7, where 0 means that no free edge
// was found.
int skgcdf(void* record, int* ier) {
    skgdbg();
    *ier = 0;
    auto* rec = static_cast<unsigned char*>(record);
    const int key = word_skin_fillet(rec, 1), r1 = word_skin_fillet(rec, 2), r2 = word_skin_fillet(rec, 3), model = 1;
    // At least one result is needed, because the ends are derived from a result together with the
    // key.
    if (r1 == 0 && r2 == 0) return *ier = 4, 1;
    std::array<int, 2> ends{};
    if (skgcex(r1 ? &r1 : &r2, &key, &ends[0], &ends[1], ier)) return 1;
    // When only the second skin has a result, the two ends are exchanged, so word 6 then belongs
    // to the end that skgcex gave second.
    if (r1 == 0) std::swap(ends[0], ends[1]);
    int code = 0;
    for (int i = 0; i < 2 && code == 0; ++i) {
        set_word(rec, 6 + i, 0);
        int status = 0;
        OwnedList candidates, crossings;
        if (gswhpb(&model, &ends[std::size_t(i)], &key, &status, candidates.handle(), crossings.handle(), ier)) {
            code = *ier;
            break;
        }
        // A nonzero status is reported as code 4. If gueror answers zero, this end keeps 0 and the
        // work goes on with the other.
        if (status != 0) {
            *ier = 4;
            if (gueror(ier)) {
                code = 4;
                break;
            }
            continue;
        }
        std::vector<int> cs;
        if (list_items(crossings.get(), cs, ier)) {
            code = *ier;
            break;
        }
        for (int c : cs) {
            int linked = 0, edge = 0, last = 0, bounded = 0, in1 = 0, in2 = 0;
            const int first = 0;
            if (girnlk(&model, &c, &linked, ier)) {
                code = *ier;
                break;
            }
            if (!linked) continue;
            // The tests run left to right, so skgdia is asked only about a real edge and an
            // existing result.
            if (gisedg(&model, &c, &first, &edge, &last, &bounded, ier) ||
                (edge && r1 && skgdia(&r1, &edge, &in1, ier)) || (edge && r2 && skgdia(&r2, &edge, &in2, ier))) {
                code = *ier;
                break;
            }
            // An edge that belongs to either result is not free. If several crossings qualify, the
            // last one in the list stays in the record.
            if (edge != 0 && !bounded && !in1 && !in2 && last) set_word(rec, 6 + i, edge);
        }
    }
    // The end elements are temporary and are erased on failure too, which is why the loops above
    // keep their code and break instead of returning.
    int dropped = 0;
    for (int& e : ends)
        if (e) gieras(&model, &e, &dropped);
    if (code) return *ier = code, 1;
    skgdbg();
    return 0;
}

// Runs the fillet, gives its results their standards, and pairs results of the two skins that
// share a key element into one piece record. Results without a usable key go to the list handed
// back in *free.
int skgccp(const int* skin1, const int* side1, const int* skin2, const int* side2, const int* pieces, int* free,
           int* ier) {
    using namespace skinf::area;
    skgdbg();
    *ier = 0;
    *free = 0;
    int size = 0, n = 0;
    // The list must have been made for 36-byte records, since whole records of that size are
    // pushed to it.
    if (gusinf(pieces, &size, &n, ier) || size != kPieceBytes) return *ier = 4, 1;
    OwnedList free_list, results, on1, values1, on2, values2;
    const int four = 4, model = 1;
    std::int32_t radii = 0;
    if (gusini(&four, free_list.handle(), ier) || read(kStacks, stacks::kRadiusStack, radii, ier)) return 1;
    const int failed = gsstsk(&model, skin1, side1, skin2, side2, &radii, results.handle(), on1.handle(),
                              values1.handle(), on2.handle(), values2.handle(), ier);
    // The kernel can fail and still deliver results. Its code is kept apart because the calls
    // below write to *ier.
    const int kernel_code = failed ? *ier : 0;
    if (results.get() == 0) {
        if (kernel_code) return 1;
        *ier = kNoResult;
        // gueror gets a copy, so *ier still holds 20007 on return whatever the report does to its
        // argument.
        int reported = kNoResult;
        gueror(&reported);
        return 1;
    }
    // This code ends the work even though results exist. After other kernel codes the pieces are
    // still built, and the code is returned at the end.
    if (kernel_code == kStopNowSkinFillet) return 1;
    std::vector<int> all;
    if (list_items(results.get(), all, ier) || finish_results(all, ier)) return 1;

    std::vector<Pairing> pairings;
    const std::array<int, 2> skins{*skin1, *skin2}, sides{*side1, *side2};
    const std::array<int, 2> lists{on1.get(), on2.get()}, values{values1.get(), values2.get()};
    for (std::size_t j = 0; j < 2; ++j) {
        std::vector<int> rs, vs;
        // A zero handle counts as an empty list.
        if ((lists[j] && list_items(lists[j], rs, ier)) || (values[j] && list_items(values[j], vs, ier))) return 1;
        // A result without its side value cannot be judged.
        if (vs.size() != rs.size()) return *ier = 4, 1;
        for (std::size_t i = 0; i < rs.size(); ++i) {
            int r = rs[i];
            OwnedList keys_list;
            std::vector<int> keys;
            if (skgked(&r, keys_list.handle(), ier) || list_items(keys_list.get(), keys, ier)) return 1;
            // A result is tied if it has several key elements, or a single one that is itself a
            // result of this fillet. One without keys is therefore free.
            const bool tied = keys.size() > 1 || (keys.size() == 1 && in(all, keys[0]));
            if (!tied) {
                int at = 0;
                if (host::push_handle(*free_list.handle(), r, ier, &at)) return 1;
                continue;
            }
            // The skin itself may come first among the keys and cannot serve to pair. For skin 40,
            // both {40, 812} and {812, 40} give 812.
            const int k = keys[0] == skins[j] && keys.size() > 1 ? keys[1] : keys[0];
            const int value = vs[i] * sides[j];
            // The first skin only fills the waiting pairings, and records are written once the
            // second skin's results are known.
            if (j == 0) {
                pairings.push_back({k, r, value});
                continue;
            }
            unsigned char rec[kPieceBytes] = {};
            // If key 812 waits with result 901 and the second skin gives 905, words 1 to 3 become
            // 812, 901, 905. The match is removed so that it is not used again. Without a match,
            // words 2 and 4 stay zero.
            for (auto p = pairings.begin(); p != pairings.end(); ++p)
                if (p->key == k) {
                    set_word(rec, 2, p->result);
                    set_word(rec, 4, p->value);
                    pairings.erase(p);
                    break;
                }
            set_word(rec, 1, k);
            set_word(rec, 3, r);
            set_word(rec, 5, value);
            if (append_piece(*pieces, rec, ier)) return 1;
        }
    }
    // Results of the first skin left without a partner become pieces of their own, with words 3
    // and 5 zero, after those of the second skin.
    for (const Pairing& p : pairings) {
        unsigned char rec[kPieceBytes] = {};
        set_word(rec, 1, p.key);
        set_word(rec, 2, p.result);
        set_word(rec, 4, p.value);
        if (append_piece(*pieces, rec, ier)) return 1;
    }
    // The pieces are already in the caller's list at this point, but *free stays 0 and the free
    // list is not handed over.
    if (kernel_code) return *ier = kernel_code, 1;
    *free = free_list.release();
    skgdbg();
    return 0;
}

}  // extern "C"
