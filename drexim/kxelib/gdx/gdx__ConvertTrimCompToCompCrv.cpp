#include <algorithm>
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
// The members of the piece being built: whole members are shared with the composite, cut ones
// are trim curves on them entered in the model.
struct PieceMembers {
    std::vector<MDA_PTR> curves;
    std::vector<char> sense;
    std::vector<double> widths;
    std::vector<MDA_PTR> made;  // entities of this call, deleted again on failure
    ~PieceMembers() {
        for (MDA_PTR ptr : made) gdx_DeleteEntity(GDX_KEEP_CHILDREN, ptr);
    }
};

KXX_CODE AddTrimMember(MDA_PTR member, double u0, double u1, bool reversed, const double* range,
                       int model, PieceMembers& piece) {
    void* memory = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_TRIM_CURVE_TF, &memory)) return rc;
    auto* trim = static_cast<gdx_trim_curve*>(memory);
    trim->curve = member;
    // u counts in the composite's direction; a backward member is trimmed against itself.
    const double flip = range[0] + range[1];
    trim->t0 = reversed ? flip - u0 : u0;
    trim->t1 = reversed ? flip - u1 : u1;
    trim->sense = reversed ? 0 : 1;
    MDA_PTR ptr = 0;
    if (const KXX_CODE rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, trim, &ptr)) {
        mda_FreeEntity(0, trim);
        return rc;
    }
    piece.made.push_back(ptr);
    piece.curves.push_back(ptr);
    piece.sense.push_back(1);
    return 0;
}

// Appends the members of the composite between the composite parameters ts < te. A member cut
// to less than PARM_SPACE_PNT_TOL at an end of the range contributes nothing.
KXX_CODE AddRange(const gdx_comp_curve* comp, double ts, double te, int model,
                  PieceMembers& piece) {
    MDA_PTR m0 = 0, m1 = 0;
    double u0 = 0.0, u1 = 0.0;
    if (const KXX_CODE rc = gdx__FindCompositeCurveParm(0, comp, ts, &m0, &u0)) return rc;
    if (const KXX_CODE rc = gdx__FindCompositeCurveParm(0, comp, te, &m1, &u1)) return rc;
    const int n = comp->num_of_curves;
    int i0 = 0;
    while (i0 < n - 1 && comp->curves[i0] != m0) ++i0;
    int i1 = i0;
    while (i1 < n - 1 && comp->curves[i1] != m1) ++i1;
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    double start = 0.0;  // composite parameter at the start of member k
    for (int k = 0; k < i0; ++k) {
        double width = 0.0;
        if (const KXX_CODE rc = gdx__CompMemberLength(comp, k, &width)) return rc;
        start += width;
    }
    for (int k = i0; k <= i1; ++k) {
        double range[2], width = 0.0;
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, comp->curves[k], range)) return rc;
        if (const KXX_CODE rc = gdx__CompMemberLength(comp, k, &width)) return rc;
        const double lo = k == i0 ? u0 : range[0], hi = k == i1 ? u1 : range[1];
        const double from = std::max(ts, start), to = std::min(te, start + width);
        start += width;
        if (hi - lo <= ptol) continue;
        const bool reversed = gdx__CompMemberReversed(comp, k);
        if (lo - range[0] <= ptol && range[1] - hi <= ptol) {
            piece.curves.push_back(comp->curves[k]);
            piece.sense.push_back(reversed ? 0 : 1);
        } else if (const KXX_CODE rc =
                       AddTrimMember(comp->curves[k], lo, hi, reversed, range, model, piece)) {
            return rc;
        }
        piece.widths.push_back(to - from);
    }
    return 0;
}

// A cut between two member ends keeps only the chord between its end points.
KXX_CODE AddChord(const gdx_comp_curve* comp, double ts, double te, int model,
                  PieceMembers& piece) {
    double points[6];
    if (const KXX_CODE rc = gdx__EvalCompositeDerivs(0, comp, ts, 0, points)) return rc;
    if (const KXX_CODE rc = gdx__EvalCompositeDerivs(0, comp, te, 0, points + 3)) return rc;
    MDA_PTR ptr = 0;
    if (const KXX_CODE rc = gcr_Polyline2(0, 0, 2, points, model, &ptr)) return rc;
    piece.made.push_back(ptr);
    piece.curves.push_back(ptr);
    piece.sense.push_back(1);
    piece.widths.push_back(te - ts);
    return 0;
}

template <class T>
KXX_CODE CopyArray(gdx_comp_curve* owner, T*& slot, const std::vector<T>& values) {
    if (const KXX_CODE rc = mda_Malloc(0, owner, sizeof(T) * values.size(), &slot)) return rc;
    std::copy(values.begin(), values.end(), slot);
    return 0;
}
}  // namespace

// The piece of a composite curve from t0 to t1 in the trim's direction, as a new composite curve.
// On a closed composite a trim over the seam runs on from the end into the start.
KXX_CODE gdx__ConvertTrimCompToCompCrv(int options, MDA_PTR base, double t0, double t1, int sense,
                                       int model, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, base)) return rc;
    const auto* comp = lock.as<gdx_comp_curve>();
    double range[2];
    KXX_CODE rc = gdx__GetCompCurvePBounds(0, comp, range);
    PieceMembers piece;
    bool reverse = false;
    if (rc == 0) {
        const bool forward_over = sense != 0 && t0 >= t1;
        if (comp->closed && (forward_over || (sense == 0 && t0 <= t1))) {
            const double a = forward_over ? t0 : t1, b = forward_over ? t1 : t0;
            if (a < range[1]) rc = AddRange(comp, a, range[1], model, piece);
            if (rc == 0 && b > range[0]) rc = AddRange(comp, range[0], b, model, piece);
            if (rc == 0 && a >= range[1] && b <= range[0])
                rc = AddRange(comp, range[0], range[1], model, piece);
            reverse = sense == 0;
        } else {
            reverse = sense == 0 || t0 > t1;
            const double lo = std::min(t0, t1), hi = std::max(t0, t1);
            if (hi <= lo || lo < range[0] || hi > range[1])
                rc = mpm__SetError(0, GDX_BADSUBPARMS, MPM_ERROR, base);
            else
                rc = AddRange(comp, lo, hi, model, piece);
            if (rc == 0 && piece.curves.empty()) rc = AddChord(comp, lo, hi, model, piece);
        }
    }
    if (rc == 0 && reverse) {
        // Running the other way: members in reverse order, each turned round.
        std::reverse(piece.curves.begin(), piece.curves.end());
        std::reverse(piece.sense.begin(), piece.sense.end());
        std::reverse(piece.widths.begin(), piece.widths.end());
        for (char& s : piece.sense) s = s == 0 ? 1 : 0;
    }
    gdx_comp_curve* result = nullptr;
    if (rc == 0) {
        void* memory = nullptr;
        rc = mda_MallocEntity2(0, model, GDX_COMP_CURVE_TF, &memory);
        result = static_cast<gdx_comp_curve*>(memory);
    }
    if (rc == 0) {
        mda_SetOrigDbptr(0, result, comp->hdr.orig_db_ptr);
        result->num_of_curves = static_cast<int>(piece.curves.size());
        rc = CopyArray(result, result->curves, piece.curves);
        if (rc == 0) rc = CopyArray(result, result->sense, piece.sense);
        if (rc == 0 && comp->parm_range != nullptr)
            rc = CopyArray(result, result->parm_range, piece.widths);
    }
    rc = lock.close(rc, 0, 213);
    if (rc == 0 && (options & GDX_CONVERT_ENTER)) {
        rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, result, &out->db_ptr);
    } else if (rc == 0) {
        out->entity = result;
    }
    if (rc != 0) {
        gdx_FreeEntity(GDX_KEEP_CHILDREN, result);
    } else {
        piece.made.clear();  // the members belong to the result now
    }
    return rc;
}
