// The boundary edge that two patch surfaces have in common: on which side of each it lies, how the
// two sides run, and both side curves in the caller's array.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/drafting/profiles.h"
#include "host/kernel/surface_sides.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/strings/strings.h"
#include "hulgmt/hulgmt.h"

namespace {

namespace hk = host::kernel;
namespace ua = host::kernel::utilit_at;

// Finds the side shared by two four-cornered patches and publishes its codes, relative position
// and both side curves through the shared utilit area. CommonEdge::run reads the corners and takes
// one of two paths: exactly two matching corner pairs name the side directly, while collapsed
// sides or more matches require the side curves to be written and compared. Both paths meet at the
// side codes; the two-corner path then writes its two curves and verifies them. Spaces frees what
// was allocated unless run succeeds and keeps the result.
constexpr int kTooFewCorners = 39, kNoCommonSide = 15, kNoIsoSide = 14, kNoExtremities = 100, kNoSpace = 36;
constexpr int kReals = 3;

// The area is addressed in bytes, so values are moved with memcpy and no alignment is assumed.
int utilit_int(std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, hk::utilit().data() + at, sizeof v);
    return v;
}
void set_utilit_int(std::size_t at, int v) {
    const std::int32_t w = v;
    std::memcpy(hk::utilit().data() + at, &w, sizeof w);
}

struct Side {
    int a, b;  // corners, 1-based
    int direction;
};
// Sides by number: corners and iso direction; the index is 1 or the last, the parameter 0 or 1.
constexpr Side kSides[5] = {{0, 0, 0}, {1, 2, 0}, {1, 4, 1}, {4, 3, 0}, {2, 3, 1}};

struct Surface {
    int position = 0;
    int last[2] = {1, 1};  // last iso indices in the two directions
    std::array<std::array<double, 3>, 4> corner{};
    // The per-side arrays have five elements for the same reason: the index is the side number.
    bool degenerate[5] = {};
    int place[5] = {}, length[5] = {}, descriptor[5][hk::kDescriptorInts] = {};
    int handle = 0, first = 0;
};

// Sides 1 and 2 lie at the low border, index 1 with parameter 0. Sides 3 and 4 lie at the high
// border, the last index of their direction with parameter 1.
int side_index(const Surface& s, int side) { return side <= 2 ? 1 : s.last[kSides[side].direction]; }
int side_parameter(int side) { return side <= 2 ? 0 : 1; }

double gap(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    const int three = 3;
    double squared = 0;
    // cadis returns the squared distance, while the tolerance is a plain length.
    cadis(&three, a.data(), b.data(), &squared);
    return std::sqrt(squared);
}

// Spaces of the caller's array that this call allocated, freed when it fails.
class Spaces {
public:
    explicit Spaces(const void* base) : base_(base) {}
    ~Spaces() {
        int scratch = 0;
        for (int h : handles_)
            if (h) detes(&h, &scratch);
    }
    // A copy would free the same handles a second time.
    Spaces(const Spaces&) = delete;
    Spaces& operator=(const Spaces&) = delete;
    // A new space of n reals: its first item and handle; false when it cannot be had.
    bool allocate(int n, int& first, int& handle) {
        // The host's code stays local; callers report kNoSpace instead.
        int ier = 0;
        handle = 0;
        if (altes(base_, &kReals, &n, &first, &handle, &ier)) return false;
        handles_.push_back(handle);
        return true;
    }
    // Frees at once and zeroes the entry, so the destructor skips it. keep zeroes it without
    // freeing, which passes the space on to the caller.
    void release(int handle) {
        int scratch = 0;
        for (int& h : handles_)
            if (h == handle) {
                detes(&h, &scratch);
                h = 0;
            }
    }
    void keep(int handle) {
        for (int& h : handles_)
            if (h == handle) h = 0;
    }

private:
    const void* base_;
    std::vector<int> handles_;
};

class CommonEdge {
public:
    CommonEdge(const void* array, int* ier) : array_(array), spaces_(array), ier_(ier) {}

    int run(int first, int second);

private:
    // Stores the code and yields 1, so run can report and return in one statement.
    int fail(int code) { return *ier_ = code, 1; }
    bool read(Surface& s, int position);
    int write_side(Surface& s, int side, int place);
    int write_sides(Surface& s, bool compare);
    int place_pair(int k, int l);

    const void* array_;
    Spaces spaces_;
    int* ier_;
    double tol_ = 0;
    // s_[0] is the first surface and s_[1] the second; the pair_ members hold the best match found
    // between their sides.
    Surface s_[2];
    int pair_side_[2] = {0, 0}, pair_same_ = 0;
    double pair_score_ = 0;
    int curves_place_ = 0, curves_length_ = 0, curves_handle_ = 0;
};

// Needs tol_ to be set already, because sides are tested for collapse here.
bool CommonEdge::read(Surface& s, int position) {
    s.position = position;
    double c[12];
    if (surext(&position, c, ier_)) return false;
    for (std::size_t k = 0; k < 4; ++k) s.corner[k] = {c[3 * k], c[3 * k + 1], c[3 * k + 2]};
    // The record's first two 16-bit numbers: the last iso indices.
    const auto area = host::model::data_area();
    // The address counts from 1, hence the - 1 below. Outside the data area both last indices keep
    // their default of 1.
    const long long at = static_cast<long long>(position) + host::model::decale(17);
    if (at >= 1 && at <= static_cast<long long>(area.size())) {
        s.last[0] = host::model::get16(area[std::size_t(at) - 1], 0);
        s.last[1] = host::model::get16(area[std::size_t(at) - 1], 2);
    }
    // Each row holds two corners and the number of the side between them, so corners 2 and 3 mark
    // side 4.
    const int pairs[4][3] = {{1, 2, 1}, {1, 4, 2}, {2, 3, 4}, {3, 4, 3}};
    for (const auto& p : pairs)
        if (gap(s.corner[std::size_t(p[0] - 1)], s.corner[std::size_t(p[1] - 1)]) <= tol_) s.degenerate[p[2]] = true;
    return true;
}

int CommonEdge::write_side(Surface& s, int side, int place) {
    int degenerate = 0, direction = kSides[side].direction, index = side_index(s, side), parameter = side_parameter(side);
    if (int code = perif(&s.position, &direction, &index, &parameter, array_, &place, s.descriptor[side], &degenerate, ier_))
        return code;
    s.place[side] = place;
    // Coinciding corners are only a first sign, since a closed side also ends where it starts. The
    // side stays marked only if perif reports it as degenerate too.
    s.degenerate[side] = s.degenerate[side] && degenerate;
    return 0;
}

// The four side curves of a surface in a new space; with compare, each side of the first surface
// is compared with the second's as soon as it is written.
int CommonEdge::write_sides(Surface& s, bool compare) {
    // The lengths are summed first so that one space can hold all four curves, each starting where
    // the previous one ends.
    int total = 0;
    for (int side = 1; side <= 4; ++side) {
        int direction = kSides[side].direction, index = side_index(s, side), parameter = side_parameter(side);
        if (loniso(&s.position, &direction, &index, &parameter, &s.length[side], ier_)) return *ier_;
        total += s.length[side];
    }
    if (!spaces_.allocate(total, s.first, s.handle)) return kNoSpace;
    int place = s.first;
    for (int k = 1; k <= 4; ++k) {
        if (int code = write_side(s, k, place)) return code;
        place += s.length[k];
        // The second surface must have been written before a comparing call, because its
        // descriptors and final degenerate marks are used below.
        if (!compare || s.degenerate[k]) continue;
        for (int l = 1; l <= 4; ++l) {
            if (s_[1].degenerate[l]) continue;
            int same = 0;
            if (comcrv(array_, s.descriptor[k], s_[1].descriptor[l], &tol_, &same, ier_)) return *ier_;
            if (same == 0) continue;
            double ek[6], el[6];
            const int kind = hk::kSideCurveKind, zero = 0;
            int scratch = 0;
            if (mnpext(&kind, array_, s.descriptor[k], &zero, &zero, ek, &scratch) ||
                mnpext(&kind, array_, s_[1].descriptor[l], &zero, &zero, el, &scratch))
                return kNoExtremities;
            const std::array<double, 3> ks{ek[0], ek[1], ek[2]}, ke{ek[3], ek[4], ek[5]};
            const std::array<double, 3> ls{el[0], el[1], el[2]}, le{el[3], el[4], el[5]};
            // A value of 1 pairs start with start and end with end; otherwise the ends are
            // crossed. The score is the sum of both distances, so 0.001 and 0.002 give 0.003, and
            // the lowest score wins. On a tie the first pair found stays.
            const double score = same == 1 ? gap(ks, ls) + gap(ke, le) : gap(ks, le) + gap(ke, ls);
            if (pair_side_[0] == 0 || score < pair_score_) {
                pair_side_[0] = k;
                pair_side_[1] = l;
                pair_same_ = same;
                pair_score_ = score;
            }
        }
    }
    return 0;
}

// Both side curves, the first surface's first, copied into one space of the caller's array.
int CommonEdge::place_pair(int k, int l) {
    // Lengths count reals of 8 bytes: with 20 and 30 the space holds 50, and the second curve
    // starts at byte 160.
    const int n = s_[0].length[k] + s_[1].length[l];
    if (!spaces_.allocate(n, curves_place_, curves_handle_)) return kNoSpace;
    curves_length_ = n;
    const int bytes[2] = {8 * s_[0].length[k], 8 * s_[1].length[l]};
    char* to = host::table_at<char>(array_, curves_place_, 8);
    crccop(host::table_at<char>(array_, s_[0].place[k], 8), &bytes[0], to, std::size_t(bytes[0]), std::size_t(bytes[0]));
    crccop(host::table_at<char>(array_, s_[1].place[l], 8), &bytes[1], to + bytes[0], std::size_t(bytes[1]),
           std::size_t(bytes[1]));
    return 0;
}

int CommonEdge::run(int first, int second) {
    *ier_ = 0;
    // Comes before the reads, which compare corners against it.
    std::memcpy(&tol_, hk::utilit().data() + ua::kTolerance, sizeof tol_);
    if (!read(s_[0], first) || !read(s_[1], second)) return 1;
    bool any_degenerate = false;
    for (const Surface& s : s_)
        for (int k = 1; k <= 4; ++k) any_degenerate = any_degenerate || s.degenerate[k];
    int pair[2][2] = {};  // per surface, the corners of its side
    bool placed = false;
    int matches = 0;
    if (!any_degenerate) {
        int match[4] = {0, 0, 0, 0};
        double d[4][4];
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t j = 0; j < 4; ++j) {
                d[i][j] = gap(s_[0].corner[i], s_[1].corner[j]);
                // Takes the nearest corner of the second surface within the tolerance, stored from
                // 1 so that 0 can mean no match.
                if (d[i][j] <= tol_ && (match[i] == 0 || d[i][j] <= d[i][std::size_t(match[i] - 1)])) match[i] = int(j) + 1;
            }
            if (match[i] == 0 || i == 0) continue;
            const std::size_t m = std::size_t(match[i] - 1);
            // A corner of the second surface may serve only one corner of the first. If corners 1
            // and 2 both match corner 3, at 0.001 and 0.002, corner 1 keeps it and corner 2 is
            // left without a match. Equal distances favour the earlier corner.
            for (std::size_t k = 0; k < i && match[i]; ++k)
                if (match[k] == match[i]) {
                    if (d[k][m] <= d[i][m]) match[i] = 0;
                    else match[k] = 0;
                }
        }
        int found = 0;
        for (std::size_t i = 0; i < 4; ++i)
            if (match[i]) {
                // Two matches define a side. With more, the corners cannot tell which side is
                // shared, and the pair is replaced below after comparing the curves.
                if (found < 2) {
                    pair[0][found] = int(i) + 1;
                    pair[1][found] = match[i];
                }
                ++found;
            }
        matches = found;
        if (matches < 2) return fail(kTooFewCorners);
    }
    if (any_degenerate || matches > 2) {
        // The second surface goes first, because writing the first one compares against it.
        if (int code = write_sides(s_[1], false)) return fail(code);
        if (int code = write_sides(s_[0], true)) return fail(code);
        if (pair_side_[0] == 0) return fail(kNoCommonSide);
        const int k = pair_side_[0], l = pair_side_[1];
        pair[0][0] = kSides[k].a;
        pair[0][1] = kSides[k].b;
        // With a reversed match the corners are swapped, so that entries at the same position in
        // both rows belong together.
        pair[1][0] = pair_same_ == 2 ? kSides[l].b : kSides[l].a;
        pair[1][1] = pair_same_ == 2 ? kSides[l].a : kSides[l].b;
        if (int code = place_pair(k, l)) return fail(code);
        // The chosen curves are already copied by place_pair, so the spaces holding all the sides
        // can go.
        spaces_.release(s_[0].handle);
        spaces_.release(s_[1].handle);
        placed = true;
    }
    // Side check and side codes from the corner tables and the corners' parameters.
    int code[2] = {0, 0};
    for (int s = 0; s < 2; ++s) {
        // The tables hold the second surface's corners after the first's, so its corner 2 is entry
        // 6. They are only read here and must be filled for both surfaces by now.
        const int a = pair[s][0] + 4 * s, b = pair[s][1] + 4 * s;
        const bool first_differs = utilit_int(ua::kFirstIndices + 4 * std::size_t(a - 1)) !=
                                   utilit_int(ua::kFirstIndices + 4 * std::size_t(b - 1));
        const bool second_differs = utilit_int(ua::kSecondIndices + 4 * std::size_t(a - 1)) !=
                                    utilit_int(ua::kSecondIndices + 4 * std::size_t(b - 1));
        // Along a side exactly one of the two indices changes. If both change the corners are
        // diagonal; if neither does they are the same.
        if (first_differs == second_differs) return fail(kNoCommonSide);
        // These give each corner's two parameters: 1 is (0,0), 2 is (0,1), 3 is (1,1) and 4 is
        // (1,0). The parameter both corners share fixes the side: 4 and 3 share a first value of
        // 1, which gives code 3.
        auto p1 = [](int c) { return c == 3 || c == 4 ? 1 : 0; };
        auto p2 = [](int c) { return c == 2 || c == 3 ? 1 : 0; };
        if (p1(pair[s][0]) == p1(pair[s][1])) code[s] = p1(pair[s][0]) ? 3 : 1;
        else if (p2(pair[s][0]) == p2(pair[s][1])) code[s] = p2(pair[s][0]) ? 4 : 2;
        else return fail(kNoIsoSide);
    }
    // Odd and even codes run in different directions, so 1 with 2 is crossed. 1 with 3 is
    // opposite, and 2 with 2 is neither.
    const bool crossed = code[0] % 2 != code[1] % 2, opposite = !crossed && code[0] != code[1];
    if (!placed) {
        for (int s = 0; s < 2; ++s) {
            int direction = kSides[code[s]].direction, index = side_index(s_[s], code[s]), parameter = side_parameter(code[s]);
            if (loniso(&s_[s].position, &direction, &index, &parameter, &s_[s].length[code[s]], ier_)) return 1;
        }
        // Only the two sides named by the corners are written here, straight into the space that
        // is returned.
        const int n = s_[0].length[code[0]] + s_[1].length[code[1]];
        if (!spaces_.allocate(n, curves_place_, curves_handle_)) return fail(kNoSpace);
        curves_length_ = n;
        if (int c = write_side(s_[0], code[0], curves_place_)) return fail(c);
        if (int c = write_side(s_[1], code[1], curves_place_ + s_[0].length[code[0]])) return fail(c);
        if (s_[0].degenerate[code[0]] || s_[1].degenerate[code[1]]) return fail(kNoCommonSide);
        int same = 0;
        // Two shared corners do not prove a shared edge, since the curves between them can differ.
        if (comcrv(array_, s_[0].descriptor[code[0]], s_[1].descriptor[code[1]], &tol_, &same, ier_)) return 1;
        if (same == 0) return fail(kNoCommonSide);
    }
    // No failure can follow, so the space is handed over here. The results below are written only
    // now, and a failed run does not publish a partial set.
    spaces_.keep(curves_handle_);
    set_utilit_int(ua::kSideCodes, code[0]);
    set_utilit_int(ua::kSideCodes + 4, code[1]);
    hk::utilit()[ua::kCrossed] = crossed;
    hk::utilit()[ua::kOpposite] = opposite;
    hk::utilit()[ua::kThird] = 0;
    // Odd codes give 2 and even codes 1, which is not the 0 and 1 numbering of kSides.
    set_utilit_int(ua::kDirection, code[0] % 2 + 1);
    set_utilit_int(ua::kCurvesPlace, curves_place_);
    set_utilit_int(ua::kCurvesLength, curves_length_);
    set_utilit_int(ua::kCurvesHandle, curves_handle_);
    return 0;
}

}  // namespace

extern "C" {

int cctest(const int* first, const int*, const int* second, const int*, const void* array, int* ier) {
    // The object lives for this call alone, so spaces not kept are freed before control returns.
    // The two unnamed arguments are ignored.
    CommonEdge edge(array, ier);
    return edge.run(*first, *second);
}

}  // extern "C"
