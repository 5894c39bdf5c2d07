// Extrapolation of a result piece: the planar face that leaves its end along the tangent far enough
// to cross the target skin, and the driver that intersects or fillets the skin with that face and
// keeps the new results that start at the end.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/drafting/sections.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/severity.h"
#include "host/kernel/distances.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;
using skinf::engine::OwnedList;

constexpr int kNothingReached = 20022;
constexpr int kMarkCurve = 24, kMarkFaces = 130, kPlaneKind = 4;

bool extrapolation_relimits(int code) { return code == 11 || code == 12 || code == 21; }

void put16(unsigned char* at, int v) {
    at[0] = static_cast<unsigned char>((v >> 8) & 0xff);
    at[1] = static_cast<unsigned char>(v & 0xff);
}

// The points, faces and other elements made while extrapolating: erased and deleted on every way
// out, the faces with what they are made of. The failure being reported stays the pending error:
// the elements a face took along fail to be found here.
struct ExtrapolationLeftovers {
    std::vector<int> points, faces, elements;
    ~ExtrapolationLeftovers() {
        const host::KeptError kept;
        host::SilentErrors quiet;
        const int model = 1;
        int dropped = 0;
        for (int p : points)
            if (p) gieras(&model, &p, &dropped);
        for (int f : faces)
            if (f) sksdfa(&f, &dropped);
        for (int e : elements)
            if (e && !girtps(&model, &e, &dropped, &dropped, &dropped)) gieras(&model, &e, &dropped);
    }
};

// The result record of a 1-based number, as words.
int result_record(int number, std::vector<int>& record, int* ier) {
    std::int32_t results = 0;
    std::vector<std::vector<int>> all;
    if (read(kStacks, stacks::kResultStack, results, ier) ||
        skinf::engine::stack_records(results, skinf::engine::kResultWords, all, ier))
        return 1;
    if (number < 1 || std::size_t(number) > all.size()) return *ier = 4, 1;
    record = all[std::size_t(number) - 1];
    return 0;
}

// The end point of a record's element, moved onto its limit element when a candidate there lies
// between the two tolerances. tangent: the element's tangent at the end.
int extrapolation_start(const std::vector<int>& record, int element, int end, int& point, double* tangent,
                        int* ier) {
    const int model = 1;
    OwnedList chain;
    if (skgmhn(&model, &element, chain.handle(), ier) || sksmpl(chain.handle(), &end, &point, tangent, ier))
        return 1;
    const int limit = record[end == 1 ? 5 : 6];
    if (limit != 0) {
        const int whole = 0;
        double positions[2] = {}, tol[5] = {};
        int candidates[2] = {}, flags[2] = {};
        if (gslimp(&model, &limit, &whole, positions, candidates, flags, ier)) return 1;
        // The candidates not taken are erased on every way out.
        skinf::engine::DroppedElement first(&gieras, candidates[0]), second(&gieras, candidates[1]);
        if (girtol(&model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return 1;
        int chosen = -1;
        for (int k = 0; k < 2 && chosen < 0; ++k) {
            double d = 0;
            if (gsoioo(&model, &point, &candidates[k], &d, ier)) return 1;
            if (d > tol[1] && d < tol[0]) chosen = k;
        }
        if (chosen >= 0) {
            if (gieras(&model, &point, ier)) return 1;
            point = candidates[chosen];
            (chosen == 0 ? first : second).elem = 0;
        }
        for (skinf::engine::DroppedElement* other : {&first, &second}) {
            if (other->elem == 0) continue;
            const int e = other->elem;
            other->elem = 0;
            if (gieras(&model, &e, ier)) return 1;
        }
    }
    const int one = 1;
    return giitns(&model, &point, &one, ier);
}

// The coordinates of a point element in the axes of system 0.
int extrapolation_coordinates(int point, std::array<double, 3>& p, int* ier) {
    const int model = 1, words = 3;
    std::array<unsigned char, 24> b{};
    if (girmat(&model, &point, &words, b.data(), ier)) return 1;
    for (std::size_t i = 0; i < 3; ++i) p[i] = host::load_be_f64(&b[8 * i]);
    return 0;
}

int build_face(int number, int end, int target, int* face, int* start, int* ier) {
    const int model = 1, one = 1;
    std::int32_t command = 0, kind = 0, elem1 = 0, elem2 = 0;
    if (read(kSettings, settings::kCommandCode, command, ier) || read(kSelection, selection::kType2, kind, ier) ||
        read(kSelection, selection::kElem1, elem1, ier) || read(kSelection, selection::kElem2, elem2, ier))
        return 1;
    std::vector<int> record;
    if (result_record(number, record, ier)) return 1;
    int element = 0, selector = end;
    if (extrapolation_relimits(command)) element = record[0];
    else if (target != 1) element = record[1];
    else element = record[2], selector = 3 - end;
    ExtrapolationLeftovers made;
    made.points.assign(3, 0);  // the start point, then the two corners of the box
    int& point = made.points[0];
    double tangent[3] = {};
    if (extrapolation_start(record, element, selector, point, tangent, ier)) return 1;
    int own = elem1, reached = elem2;
    const bool mark = kind == kMarkCurve || kind == kMarkFaces;
    if (mark) reached = elem1;
    else if (target == 1) own = elem2, reached = elem1;
    else if (kind == kPlaneKind) reached = elem1;
    double first[3] = {}, second[3] = {}, normal[3] = {};
    if (sksbnm(&own, &point, normal, ier)) return 1;
    if (mark) {
        std::copy(normal, normal + 3, first);
        std::copy(tangent, tangent + 3, second);
    } else {
        int tangent_skins = 0;
        if (skgwtg(&number, &selector, &tangent_skins, ier)) return 1;
        if (tangent_skins) {
            for (int i = 0; i < 3; ++i) first[i] = target != 1 ? -normal[i] : normal[i];
            std::copy(tangent, tangent + 3, second);
        } else {
            gumve2(tangent, normal, first);
            gumve2(normal, first, second);
        }
    }
    // Large enough to cross the whole target skin: the farthest reach of its box from the point.
    double low[3] = {}, high[3] = {};
    if (gcwbox(&model, &reached, &one, low, high, ier)) return 1;
    for (std::size_t k = 1; k <= 2; ++k) {
        int& p = made.points[k];
        if (giwpt(&model, k == 1 ? low : high, &p, ier) || giitns(&model, &p, &one, ier)) return 1;
    }
    const int world = 0;
    std::array<double, 3> at{};
    if (gicaxm(&model, &world, ier) || extrapolation_coordinates(point, at, ier) || gicaxm(&model, &one, ier))
        return 1;
    double reach = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const double d = std::max(at[i] - low[i], high[i] - at[i]);
        reach += d * d;
    }
    double r = std::sqrt(reach);
    if (selector == 1) r = -r;
    int plane = 0;
    if (extrapolation_coordinates(point, at, ier) || gcwpln(&model, at.data(), first, second, &plane, ier))
        return 1;
    made.elements.push_back(plane);
    if (giitns(&model, &plane, &one, ier)) return 1;
    const double corners[5][2] = {{r, 0}, {r, r}, {-r, r}, {-r, 0}, {r, 0}};
    std::array<int, 4> curves{};
    for (std::size_t k = 0; k < 4; ++k) {
        int edge = 0;
        if (sksisp(&plane, corners[k], corners[k + 1], &edge, &curves[k], ier)) return 1;
        made.elements.push_back(edge);
        made.elements.push_back(curves[k]);
    }
    const int four = 4;
    if (gcwfac(&model, &one, &four, curves.data(), face, ier)) return 1;
    made.faces.push_back(*face);
    if (giitns(&model, face, &one, ier)) return 1;
    // The plane and the edges stay with the face, whose deletion takes them along.
    *start = point;
    point = 0;
    made.faces.clear();
    made.elements.clear();
    return 0;
}

// The new result records of one end: the face's crossing (relimit, break) or fillet (fillet) with
// the skin reached; kept records go to the results with their extrapolation record. stop: the
// kernel's error ends the extrapolation.
int extrapolate_end(int order, int index, int end, int reached, bool& kept, bool& stop, int* ier) {
    std::int32_t command = 0, elem1 = 0, elem2 = 0, side1 = 0, side2 = 0, results = 0, done = 0;
    if (read(kSettings, settings::kCommandCode, command, ier) || read(kSelection, selection::kElem1, elem1, ier) ||
        read(kSelection, selection::kElem2, elem2, ier) || read(kSelection, selection::kSide1, side1, ier) ||
        read(kSelection, selection::kSide2, side2, ier) || read(kStacks, stacks::kResultStack, results, ier) ||
        read(kStacks, stacks::kExtrapDone, done, ier))
        return 1;
    ExtrapolationLeftovers made;
    int face = 0, point = 0;
    const int built = skgex2(&index, &end, &reached, &face, &point, ier);
    made.faces.push_back(face);
    made.points.push_back(point);
    if (built) return 1;
    const int a = reached == 1 ? elem1 : face, b = reached == 1 ? face : elem2;
    OwnedList work, free_results;
    const int bytes = 4 * skinf::engine::kResultWords;
    if (gusini(&bytes, work.handle(), ier)) return 1;
    int error = 0;
    if (extrapolation_relimits(command)) skgrcp(&a, &side1, &b, &side2, work.handle(), &error);
    else skgccp(&a, &side1, &b, &side2, work.handle(), free_results.handle(), &error);
    int count = 0;
    if (skinf::engine::count_records(work.get(), bytes, count, ier)) return 1;
    if (error != 0) {
        if (count == 0) {
            *ier = kNothingReached;
            gueror(ier);
            *ier = 0;
        } else {
            // Lines of 70 characters, as many as the host fills at most.
            char lines[kHostMessageLines][kHostMessageWidth];
            int n = 0, level = 0;
            guerlm(&error, lines[0], &n, &level, kHostMessageWidth);
            if (level <= 2 || extrapolation_relimits(command)) {
                int shown = error;
                gueror(&shown);
            }
            // An error above level 2 ends the extrapolation, successfully.
            if (level > 2) return stop = true, 0;
        }
    }
    std::vector<unsigned char> piece(static_cast<std::size_t>(bytes));
    for (int i = 1; i <= count; ++i) {
        unsigned char keep = 0;
        if (gusrea(work.handle(), &i, piece.data(), ier) ||
            skgex3(piece.data(), &command, &reached, &point, &keep, ier))
            return 1;
        if (!keep) {
            if (skgdbl(piece.data(), ier)) return 1;
            continue;
        }
        int at = 0;
        if (guspus(&results, piece.data(), &at, ier)) return 1;
        std::array<unsigned char, 16> extrap{};
        for (std::size_t w = 0; w < 4; ++w)
            host::store_be32(&extrap[4 * w], std::uint32_t(std::array<int, 4>{order, at, reached, end}[w]));
        int pos = 0;
        if (guspus(&done, extrap.data(), &pos, ier)) return 1;
        kept = true;
    }
    return 0;
}

}  // namespace

extern "C" {

int sksisp(const int* plane, const double* first, const double* second, int* edge, int* curve, int* ier) {
    *ier = 0;
    std::array<unsigned char, 80> r{};
    put16(&r[0], 1);
    put16(&r[2], 1);
    host::store_be_f64(&r[8], 0.0);
    host::store_be_f64(&r[16], 1.0);
    put16(&r[24], 1);
    put16(&r[32], 6);
    put16(&r[34], 2);
    put16(&r[40], 1);
    put16(&r[42], 1);
    host::store_be_f64(&r[48], first[0]);
    host::store_be_f64(&r[56], second[0] - first[0]);
    host::store_be_f64(&r[64], first[1]);
    host::store_be_f64(&r[72], second[1] - first[1]);
    const int model = 1;
    return gcwedg(&model, r.data(), plane, edge, curve, ier);
}

int skgex2(const int* record, const int* end, const int* target, int* face, int* point, int* ier) {
    *ier = 0;
    *face = *point = 0;
    return build_face(*record, *end, *target, face, point, ier);
}

int skgex1(const int* order, int* ier) {
    *ier = 0;
    std::int32_t orders = 0;
    std::vector<std::vector<int>> all;
    if (read(kStacks, stacks::kOrderStack, orders, ier) ||
        skinf::engine::stack_records(orders, skinf::engine::kOrderWords, all, ier))
        return 1;
    if (*order < 1 || std::size_t(*order) > all.size()) return *ier = 4, 1;
    const std::vector<int>& rec = all[std::size_t(*order) - 1];
    // Each end names skin 1 or 2 to reach, or none.
    for (std::size_t w = 1; w <= 2; ++w)
        if (rec[w] < 0 || rec[w] > 2) return *ier = 4, 1;
    bool kept = false, stop = false;
    for (int end = 1; end <= 2 && !stop; ++end) {
        const int reached = rec[std::size_t(end)];
        if (reached == 0) continue;
        if (extrapolate_end(*order, rec[0], end, reached, kept, stop, ier)) return 1;
    }
    if (stop) return 0;
    if (!kept) {
        *ier = kNothingReached;
        gueror(ier);
        *ier = 0;
    }
    return 0;
}

}  // extern "C"
