// Result generation of the skin fillet: the connection surfaces where two extrapolations of one
// fillet meet, with their faces and the fillet skins; the curves of the results, the pick symbols
// of the orders, and how the two ends of a piece meet the skins.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/endian.h"

#include "host/errors/errors.h"
#include "host/kernel/distances.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/vectors.h"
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

int push(int list, int v, int* ier) {
    int at = 0;
    return host::push_handle(list, v, ier, &at);
}

// The connection surface between the limits a and b (erased after), given the standards; their
// edges go to the link curves, the elements linked to the edges to the generated list.
int connect(int a, int b, int hgen, const std::array<int, 3>& stand, std::vector<int>& links,
            std::vector<int>& surfaces, int* ier) {
    const int model = 1, first = 0;
    std::array<int, 2> bases{};
    // Each limit gives its edge x, and x gives its base and its first linked element. All this has
    // to be read before the limits and bases are erased below.
    for (std::size_t k = 0; k < 2; ++k) {
        int x = 0, last = 0, flag = 0, type = 0, linked = 0;
        const int limit = k == 0 ? a : b;
        if (gisedg(&model, &limit, &first, &x, &last, &flag, ier) || girbas(&model, &x, &bases[k], &type, ier) ||
            gislnk(&model, &x, &first, &linked, ier) || push(hgen, linked, ier))
            return 1;
        // skgmge leaves these edges out when it collects the boundary of a face.
        links.push_back(x);
    }
    int surface = 0;
    const int colour = stand[0], layer = stand[1], show = stand[2] == -1 ? 0 : 1;
    if (gsccsr(&model, &bases[0], &bases[1], &surface, ier)) return 1;
    surfaces.push_back(surface);
    // A standard of -1 leaves the layer or colour as the surface was made; for show, -1 gives 0
    // and any other value 1.
    if ((layer != -1 && giclay(&model, &surface, &layer, ier)) || (colour != -1 && giccol(&model, &surface, &colour, ier)) ||
        gicsho(&model, &surface, &show, ier))
        return 1;
    int dropped = 0;
    // A base can itself be a connection surface still waiting for its face. It is taken off the
    // list as well, or skgmge would try to build a face on an erased element. Erase errors go to
    // dropped and are ignored.
    for (int base : bases) {
        gieras(&model, &base, &dropped);
        std::erase(surfaces, base);
    }
    for (int limit : {a, b}) gieras(&model, &limit, &dropped);
    return 0;
}

}  // namespace

extern "C" {

// Walks the orders record by record: joins the limits where an extrapolation belongs to the
// record, turns the connection surfaces into faces, then makes one skin of the fillets gathered
// for it. Skins and faces are added to the caller's lists, and a failure part way leaves there
// what was already added.
int skgmge(const int* hgen, const int* skins, const int* faces, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    std::array<std::int32_t, 3> stand{};
    std::int32_t concat = 0, result_mode = 0, command = 0, hord = 0, hext = 0, hres = 0;
    if (read(kStacks, stacks::kColStand, stand, ier) || read(kSettings, settings::kConcatMode, concat, ier) ||
        read(kSettings, settings::kResultMode, result_mode, ier) ||
        read(kSettings, settings::kCommandCode, command, ier) || read(kStacks, stacks::kOrderStack, hord, ier) ||
        read(kStacks, stacks::kExtrapDone, hext, ier) || read(kStacks, stacks::kResultStack, hres, ier))
        return 1;
    std::vector<std::vector<int>> orders, extraps, results;
    if (stack_records(hord, kOrderWords, orders, ier) || stack_records(hext, kExtrapWords, extraps, ier) ||
        stack_records(hres, kResultWords, results, ier))
        return 1;
    if (orders.empty() || extraps.empty()) return 0;
    const std::array<int, 3> standards{stand[0], stand[1], stand[2]};
    // Concatenated results of a trimming fillet are made into skins by the relimit, not here.
    const bool concatenated = concat == 1 && result_mode == 3 && command != 33;
    // Record numbers count from 1: 1 gives results[0], while 0 or a number past the end gives
    // null, answered with ier 4 below.
    const auto record = [&](int r) -> const std::vector<int>* {
        return r >= 1 && static_cast<std::size_t>(r) <= results.size() ? &results[std::size_t(r) - 1] : nullptr;
    };
    std::vector<int> done, elements, surfaces, links, generated;
    if (list_items(*hgen, generated, ier)) return 1;
    const int model = 1;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const int r = orders[i][0];
        // A record named by two orders is handled whole at the first of them.
        if (in(done, r)) continue;
        done.push_back(r);
        // j is the number of the next order for the same record, counted from 1, or 0 if there is
        // none. With orders 1 and 3 on one record, i is 0 and j is 3, so the extrapolations of
        // either order are taken in this pass.
        int j = 0;
        for (std::size_t k = i + 1; k < orders.size() && j == 0; ++k)
            if (orders[k][0] == r) j = static_cast<int>(k) + 1;
        for (const auto& d : extraps) {
            if (d[0] != static_cast<int>(i) + 1 && (j == 0 || d[0] != j)) continue;
            const int n = d[1], end = d[3];
            const auto *rr = record(r), *nr = record(n);
            if (!rr || !nr) return *ier = 4, 1;
            // Opposite ends meet: end 1 joins the limit at index 5 of this record to the one at
            // index 6 of the neighbour, the other end joins 6 to 5.
            const int a = end == 1 ? (*rr)[5] : (*rr)[6], b = end == 1 ? (*nr)[6] : (*nr)[5];
            if (connect(a, b, *hgen, standards, links, surfaces, ier)) return 1;
            // connect adds linked elements to hgen, so the copy is read again before the fillets
            // are tested against it.
            if (list_items(*hgen, generated, ier)) return 1;
            if (concatenated) continue;
            // A fillet enters the generated list and the coming skin once; one already on hgen is
            // left out of this skin as well.
            for (int f : {(*rr)[0], (*nr)[0]}) {
                if (in(generated, f)) continue;
                if (push(*hgen, f, ier)) return 1;
                generated.push_back(f);
                elements.push_back(f);
            }
        }
        // Each surface gets the face bounded by its linked elements other than the link curves.
        while (!surfaces.empty()) {
            int s = surfaces.back(), count = 0;
            surfaces.pop_back();
            if (girnlk(&model, &s, &count, ier)) return 1;
            OwnedList boundary;
            const int four = 4;
            if (gusini(&four, boundary.handle(), ier)) return 1;
            for (int k = 1; k <= count; ++k) {
                int e = 0;
                if (gislnk(&model, &s, &k, &e, ier)) return 1;
                if (!in(links, e) && push(boundary.get(), e, ier)) return 1;
            }
            int face = 0;
            if (sksfac(boundary.handle(), &face, ier) || push(*faces, face, ier)) return 1;
        }
        if (!elements.empty() && !concatenated) {
            OwnedList list, stops;
            const int four = 4, eight = 8;
            int skin = 0, nfaces = 0;
            if (gusini(&four, list.handle(), ier) || gusini(&eight, stops.handle(), ier)) return 1;
            for (int e : elements)
                if (push(list.get(), e, ier)) return 1;
            if (count(*faces, nfaces, ier)) return 1;
            // With faces on hand the skin is made from the fillets and the faces together, else
            // from the fillets alone. stops goes in as an empty list of 8-byte entries.
            if (nfaces > 0 ? skssk2(list.handle(), stops.handle(), faces, &skin, ier) : sksski(list.handle(), &skin, ier))
                return 1;
            if (push(*skins, skin, ier)) return 1;
            elements.clear();
        }
    }
    return 0;
}

// Makes the pick symbol of one order by following the order to its record. Trims and breaks use
// the curve chain of the record's element, a fillet with one end asked uses the limit of that end,
// and a fillet with both or neither goes to sksbsy with the element itself.
int skgcsy(const int* order, int* symbol, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    std::int32_t command = 0, hord = 0, hres = 0;
    if (read(kSettings, settings::kCommandCode, command, ier) || read(kStacks, stacks::kOrderStack, hord, ier) ||
        read(kStacks, stacks::kResultStack, hres, ier))
        return 1;
    std::vector<std::vector<int>> orders, results;
    if (stack_records(hord, kOrderWords, orders, ier) || stack_records(hres, kResultWords, results, ier)) return 1;
    if (*order < 1 || static_cast<std::size_t>(*order) > orders.size()) return *ier = 4, 1;
    const auto& q = orders[std::size_t(*order) - 1];
    if (q[0] < 1 || static_cast<std::size_t>(q[0]) > results.size()) return *ier = 4, 1;
    const auto& rec = results[std::size_t(q[0]) - 1];
    const int model = 1, kind = 3;
    OwnedList list;
    if (command == 11 || command == 12 || command == 21) {
        return skgmhn(&model, &rec[0], list.handle(), ier) || sksmsy(list.handle(), order, &kind, symbol, ier);
    }
    // One end asked: the symbol of its limit element alone.
    if ((q[1] != 0) != (q[2] != 0)) {
        const int limit = q[1] != 0 ? rec[5] : rec[6];
        // No limit element means no symbol: the call succeeds and symbol stays as the caller had
        // it.
        if (limit == 0) return 0;
        const int eight = 8;
        // The handle goes big-endian into the first four bytes, and the other four stay zero.
        unsigned char entry[8] = {};
        host::store_be32(entry, static_cast<std::uint32_t>(limit));
        int at = 0;
        if (gusini(&eight, list.handle(), ier) || guspus(list.handle(), entry, &at, ier)) return 1;
        return sksmsy(list.handle(), order, &kind, symbol, ier);
    }
    return sksbsy(&rec[0], order, symbol, ier);
}

// The elements are chosen from the records first, then each is asked for its curves by command
// code: skgcas for 31 to 33, the kernel's chain for 11, 12 and 21. Another code adds nothing.
int skgmcv(int* list, int* ier) {
    using namespace skinf::area;
    using namespace skinf::engine;
    *ier = 0;
    const auto failed = [&] { return trace(*ier, "SKGMCV;"); };
    std::int32_t kind = 0, command = 0, hres = 0, hext = 0;
    if (read(kSelection, selection::kType2, kind, ier) || read(kSettings, settings::kCommandCode, command, ier) ||
        read(kStacks, stacks::kResultStack, hres, ier) || read(kStacks, stacks::kExtrapDone, hext, ier))
        return failed();
    std::vector<std::vector<int>> results, extraps;
    if (stack_records(hres, kResultWords, results, ier) || stack_records(hext, kExtrapWords, extraps, ier))
        return failed();
    // With a skin as second element every record gives its curves, else only the extrapolated.
    std::vector<int> elements;
    if (kind == 13) {
        for (const auto& r : results) elements.push_back(r[0]);
    } else {
        for (const auto& x : extraps)
            if (x[1] >= 1 && static_cast<std::size_t>(x[1]) <= results.size())
                elements.push_back(results[std::size_t(x[1]) - 1][0]);
    }
    if (elements.empty()) return 0;
    const int four = 4, model = 1;
    // A list the caller already has is extended; a new one is made only once an element is known.
    if (*list == 0 && gusini(&four, list, ier)) return failed();
    for (int e : elements) {
        if (command == 31 || command == 32 || command == 33) {
            OwnedList curves;
            const int mode = 2;
            if (skgcas(&model, &e, &mode, curves.handle(), ier) || skgapb(list, curves.handle(), ier)) return failed();
        } else if (command == 11 || command == 12 || command == 21) {
            int chain = 0, chain_error = 0;
            {
                host::SilentErrors quiet;
                gsamhn(&model, &e, &chain, &chain_error);
            }
            if (chain_error != 0) continue;
            // The chain is read as the kernel gave it, then released.
            int size = 0, count = 0;
            // From here errors go through code, since returning at once would leave the chain
            // unreleased.
            int code = gusinf(&chain, &size, &count, ier) ? *ier : 0;
            for (int i = 1; code == 0 && i <= count; ++i) {
                unsigned char rec[host::kernel::kMeshRecordBytes];
                int at = 0;
                if (gusrea(&chain, &i, rec, ier)) code = *ier;
                else {
                    int curve = static_cast<int>(host::load_be32(rec));
                    if (host::push_handle(*list, curve, ier, &at)) code = *ier;
                }
            }
            int released = 0;
            if (skgend(&chain, &released) && code == 0) code = released;
            if (code) return *ier = code, failed();
        }
    }
    return 0;
}

// Builds code as a sum: 2 when the two end points touch, 4 when the normals there are nearly
// parallel, 8 when both points give a crossings list with their skins. All three make 14; a
// missing curve on either side leaves 0.
int skgana(const void* record, const int* end, int* code, int* ier) {
    using namespace skinf::area;
    *ier = 0;
    *code = 0;
    std::array<std::int32_t, 2> skins{};
    if (read(kSelection, selection::kElem1, skins[0], ier) || read(kSelection, selection::kElem2, skins[1], ier))
        return 1;
    const auto* rec = static_cast<const unsigned char*>(record);
    const std::array<int, 2> curves{static_cast<int>(host::load_be32(rec + 4)),
                                    static_cast<int>(host::load_be32(rec + 8))};
    // The given end on the first skin faces the other end on the second.
    const std::array<int, 2> ends{*end, 3 - *end};
    const int model = 1;
    std::array<int, 2> points{};
    std::array<std::array<double, 3>, 2> normals{};
    // A flag is used instead of returns, so that the points made so far are erased at the end even
    // on failure.
    int failed = 0;
    // ends is {1, 2} for end 1 and {2, 1} for end 2. A zero curve leaves its point at 0, which
    // skips the tests below.
    for (std::size_t k = 0; k < 2 && !failed; ++k) {
        if (curves[k] == 0) continue;
        OwnedList chain;
        double tangent[3] = {};
        if (skgmhn(&model, &curves[k], chain.handle(), ier) ||
            sksmpl(chain.handle(), &ends[k], &points[k], tangent, ier) ||
            sksbnm(&skins[k], &points[k], normals[k].data(), ier))
            failed = 1;
    }
    if (!failed && points[0] != 0 && points[1] != 0) {
        const int three = 3;
        int touching = 0;
        double scalar = 0.0;
        if (gsoiee(&model, &points[0], &points[1], &touching, ier)) failed = 1;
        else {
            if (touching == 1) *code += 2;
            gumsca(normals[0].data(), normals[1].data(), &three, &scalar);
            // The absolute value lets opposite normals count too: with unit normals a product of
            // -0.9995 leaves 0.0005 and passes, while 0.99 leaves 0.01 and does not.
            if (1.0 - std::fabs(scalar) < 0.001) *code += 4;
        }
        bool both = true;
        // Stops at the first point without a crossings list, since the 8 needs both.
        for (std::size_t k = 0; k < 2 && !failed && both; ++k) {
            OwnedList candidates, crossings;
            int status = 0;
            if (gswhpb(&model, &points[k], &skins[k], &status, candidates.handle(), crossings.handle(), ier))
                failed = 1;
            else both = crossings.get() != 0;
        }
        if (!failed && both) *code += 8;
    }
    int dropped = 0;
    // Erase errors go to dropped, so an earlier error in ier survives.
    for (int& p : points)
        if (p) gieras(&model, &p, &dropped);
    return failed;
}

}  // extern "C"
