// Sides of patch surfaces: corners, side curves in a caller's array, their comparison and ends.
#include "host/kernel/surface_sides.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/patch_surfaces.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/model.h"

namespace {

namespace hm = host::model;
namespace hk = host::kernel;
using P3 = std::array<double, 3>;

// One static block that every caller of utilit() shares, so what one service writes stays there
// for the next. It starts zeroed, and the alignment of 8 lets the double at offset 0 be read in
// place.
alignas(8) unsigned char utilit_area[hk::kUtilitBytes];

// A patch of a record: its pole grid.
struct Grid {
    int per_row = 0, rows = 0;
    std::vector<P3> poles;  // row by row
    // i runs along a row (first parameter) and j picks the row, both from 0: with per_row 4, at(1,
    // 2) is poles[9].
    const P3& at(int i, int j) const { return poles[std::size_t(j) * std::size_t(per_row) + std::size_t(i)]; }
};

// A view into the model's data area, not a copy. rec points at the record's first word, words
// bounds what may be read from it, and nu and nv are its patch counts in the two parameters.
struct Record {
    const hm::Word* rec = nullptr;
    std::size_t words = 0;
    int nu = 0, nv = 0;
};

// Turns a caller's data index into a checked record. The error is posted and stored in ier here,
// so callers only have to return when it gives false.
bool record_at(int position, Record& r, int* ier) {
    const auto area = hm::data_area();
    // The sum is a 1-based index into the area, formed in 64 bits so that a large position cannot
    // overflow before the range test.
    const long long first = static_cast<long long>(position) + hm::decale(17);
    if (first < 1 || first > static_cast<long long>(area.size()))
        return *ier = host::post_error(hk::kNotPatchSurface, {}, {0}), false;
    r.rec = &area[std::size_t(first) - 1];
    r.words = area.size() - std::size_t(first) + 1;
    // The counts and patches are checked against all that remains of the area; only then is the
    // length that the record states for itself used to narrow words.
    if (!hk::record_counts(r.rec, r.words, r.nu, r.nv) || !hk::record_patches_fit(r.rec, r.words))
        return *ier = host::post_error(hk::kNotPatchSurface, {}, {0}), false;
    r.words = std::min<std::size_t>(r.words, std::size_t(hm::get32(r.rec[1], 0)));
    return true;
}

// Unpacks patch (iu, iv), both from 1. It posts no error itself: false only says that the patch
// was not found, and the caller chooses the code.
bool grid(const Record& r, int iu, int iv, Grid& g) {
    // The place is 1-based within the record and 0 means none, hence the place - 1 below.
    const std::size_t place = hk::patch_place(r.rec, r.words, iu, iv);
    if (place == 0) return false;
    const hm::Word& h = r.rec[place - 1];
    g.per_row = hm::get16(h, 2);
    g.rows = hm::get16(h, 4);
    const std::size_t m = std::size_t(g.per_row) * std::size_t(g.rows);
    const std::size_t first = place - 1 + hk::kPatchHeadWords;
    g.poles.assign(m, {});
    // The reals are stored by coordinate: all x, then all y, then all z. In a patch of 4 x 3
    // poles, m is 12 and the y of pole 5 is at first + 17.
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t i = 0; i < m; ++i) g.poles[i][k] = hm::get_real(r.rec[first + k * m + i]);
    return true;
}

// The pieces of a side: per patch along it, its boundary poles.
bool side_pieces(const Record& r, int direction, int index, int parameter, std::vector<std::vector<P3>>& out,
                 int* ier) {
    // A side of direction 0 fixes a patch column and runs through the nv rows; direction 1 does
    // the reverse. With nu 2 and nv 3, direction 0 accepts index 1 or 2 and gives three pieces.
    const int along = direction == 0 ? r.nv : r.nu, limit = direction == 0 ? r.nu : r.nv;
    if ((direction != 0 && direction != 1) || index < 1 || index > limit || (parameter != 0 && parameter != 1))
        return *ier = host::post_error(hm::err::kBadValue, {}, {direction, index, parameter}), false;
    for (int k = 1; k <= along; ++k) {
        Grid g;
        if (!grid(r, direction == 0 ? index : k, direction == 0 ? k : index, g))
            return *ier = host::post_error(hk::kNotPatchSurface, {}, {0}), false;
        std::vector<P3> piece;
        // Direction 0 takes one pole from each row, the first or last by parameter; direction 1
        // takes a whole first or last row. Poles at the joint of two patches appear in both
        // pieces.
        if (direction == 0)
            for (int j = 0; j < g.rows; ++j) piece.push_back(g.at(parameter ? g.per_row - 1 : 0, j));
        else
            for (int i = 0; i < g.per_row; ++i) piece.push_back(g.at(i, parameter ? g.rows - 1 : 0));
        out.push_back(std::move(piece));
    }
    return true;
}

double distance(const P3& a, const P3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// The points of a side curve in the array, the joints of its pieces once; false for a damaged one.
bool curve_points(const void* base, const int* d, std::vector<P3>& out) {
    // d is a descriptor as perif fills it: place, length in items, count of pieces. The direction,
    // index and parameter that follow are not read here.
    if (d[0] < 1 || d[1] < 1 || d[2] < 1) return false;
    const double* v = host::table_at<double>(base, d[0], 8);
    std::size_t at = 0;
    const std::size_t len = std::size_t(d[1]);
    for (int p = 0; p < d[2]; ++p) {
        if (at >= len) return false;
        const double count = v[at++];
        // Written as a negation so that a NaN count is refused too. The second test keeps the
        // piece's poles inside the length the descriptor gives.
        if (!(count >= 1) || at + 3 * std::size_t(count) > len) return false;
        for (std::size_t i = 0; i < std::size_t(count); ++i, at += 3) {
            const P3 q{v[at], v[at + 1], v[at + 2]};
            // Only the first point of a piece can be dropped, and only when it equals the previous
            // point exactly. Two pieces of 4 poles with a common joint take 26 items and give 7
            // points.
            if (!out.empty() && i == 0 && distance(out.back(), q) == 0) continue;
            out.push_back(q);
        }
    }
    return true;
}

}  // namespace

namespace host::kernel {
std::span<unsigned char> utilit() noexcept { return utilit_area; }
}  // namespace host::kernel

extern "C" {

int surext(const int* position, double* corners, int* ier) {
    if (int e = host::journal::enter("SUREXT")) return host::fail(ier, e);
    Record r;
    if (!record_at(*position, r, ier)) return host::kFailed;
    // The corner patches in the order of the result: (0, 0), (0, 1), (1, 1), (1, 0). Corner 1, for
    // example, is in patch (1, nv), at the first pole of its last row.
    const int iu[4] = {1, 1, r.nu, r.nu}, iv[4] = {1, r.nv, r.nv, 1};
    for (int c = 0; c < 4; ++c) {
        Grid g;
        // Corners are written as they are found, so a failure here can leave the earlier ones
        // filled.
        if (!grid(r, iu[c], iv[c], g)) return host::fail(ier, host::post_error(hk::kNotPatchSurface, {}, {0}));
        const bool far_u = c >= 2, far_v = c == 1 || c == 2;
        const P3& p = g.at(far_u ? g.per_row - 1 : 0, far_v ? g.rows - 1 : 0);
        std::copy(p.begin(), p.end(), corners + 3 * c);
    }
    return host::succeed(ier);
}

int loniso(const int* position, const int* direction, const int* index, const int* parameter, int* length,
           int* ier) {
    *length = 0;
    if (int e = host::journal::enter("LONISO")) return host::fail(ier, e);
    Record r;
    std::vector<std::vector<P3>> pieces;
    if (!record_at(*position, r, ier) || !side_pieces(r, *direction, *index, *parameter, pieces, ier))
        return host::kFailed;
    // Each piece takes one item for its count and three per pole, the layout perif writes, so this
    // is the room perif needs from its place. Two pieces of 4 poles give 26.
    for (const auto& p : pieces) *length += 1 + 3 * static_cast<int>(p.size());
    return host::succeed(ier);
}

// Unlike its neighbours it returns the error code itself, not kFailed. The descriptor and the flag
// are cleared first, so a refused side leaves zeros. The array must have room from place for the
// length loniso gives.
int perif(const int* position, const int* direction, const int* index, const int* parameter, const void* base,
          const int* place, int* descriptor, int* degenerate, int* ier) {
    *degenerate = 0;
    std::fill(descriptor, descriptor + hk::kDescriptorInts, 0);
    if (int e = host::journal::enter("PERIF")) return host::fail(ier, e), e;
    Record r;
    std::vector<std::vector<P3>> pieces;
    if (!record_at(*position, r, ier) || !side_pieces(r, *direction, *index, *parameter, pieces, ier))
        return *ier;
    double* v = host::table_at<double>(base, *place, 8);
    std::size_t at = 0;
    // size is the largest absolute coordinate and run the length of the polyline through the
    // poles. The side is degenerate when run is at most 1e-9 times size, with size taken as at
    // least 1: for coordinates up to 1000 the limit is 1e-6.
    double size = 0, run = 0;
    // Kept across pieces, so a gap between two patches counts in run as well. It points into
    // pieces, which must not change during the loop.
    const P3* previous = nullptr;
    for (const auto& p : pieces) {
        v[at++] = static_cast<double>(p.size());
        for (const P3& q : p) {
            std::copy(q.begin(), q.end(), v + at);
            at += 3;
            size = std::max({size, std::abs(q[0]), std::abs(q[1]), std::abs(q[2])});
            if (previous) run += distance(*previous, q);
            previous = &q;
        }
    }
    // The length is the number of items actually written, which curve_points later uses as its
    // bound.
    const int d[hk::kDescriptorInts] = {*place, static_cast<int>(at), static_cast<int>(pieces.size()), *direction,
                                    *index, *parameter};
    std::copy(d, d + hk::kDescriptorInts, descriptor);
    *degenerate = run <= 1e-9 * std::max(1.0, size) ? 1 : 0;
    *ier = 0;
    return 0;
}

int comcrv(const void* base, const int* first, const int* second, const double* tolerance, int* same, int* ier) {
    *same = 0;
    if (int e = host::journal::enter("COMCRV")) return host::fail(ier, e);
    std::vector<P3> a, b;
    if (!curve_points(base, first, a) || !curve_points(base, second, b))
        return host::fail(ier, host::post_error(hm::err::kBadValue));
    // Curves with different numbers of points count as different, which is an answer and not an
    // error: same stays 0. Poles are compared one to one, not the shapes they describe.
    if (a.size() != b.size()) return host::succeed(ier);
    // Reversed pairs the first point of a with the last of b: with 7 points, a[0] goes with b[6].
    // The forward test comes first, so a curve that matches both ways gives 1.
    auto matches = [&](bool reversed) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (distance(a[i], b[reversed ? b.size() - 1 - i : i]) > *tolerance) return false;
        return true;
    };
    *same = matches(false) ? 1 : matches(true) ? 2 : 0;
    return host::succeed(ier);
}

int mnpext(const int* kind, const void* data, const void* descriptor, const int*, const int*, double* ends,
           int* ier) {
    if (int e = host::journal::enter("MNPEXT")) return host::fail(ier, e);
    if (*kind == hk::kSideCurveKind) {
        std::vector<P3> pts;
        // The ends are the first and last poles after the pieces are joined, x, y, z each.
        if (!curve_points(data, static_cast<const int*>(descriptor), pts) || pts.empty())
            return host::fail(ier, host::post_error(hm::err::kBadValue));
        std::copy(pts.front().begin(), pts.front().end(), ends);
        std::copy(pts.back().begin(), pts.back().end(), ends + 3);
        return host::succeed(ier);
    }
    // For this kind only the presence of both blocks is tested, and ends keeps what the caller had
    // in it.
    if (*kind == 247 && data && descriptor) return host::succeed(ier);
    return host::fail(ier, host::post_error(hm::err::kBadValue, {}, {*kind}));
}

}  // extern "C"
