/*
 * Cuts a composite curve to the range of a trim. A plain range takes one extraction; a trim over
 * the seam takes up to two, whose members gdx__PieceMembers lists and gdx__CopyArrayTo stores in a
 * newly built composite. The base stays locked until both paths have finished reading it. The
 * result is built in the base's direction, and sense 0 only asks gdx__DeliverOfBaseKind to reverse
 * it at the end.
 */
#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
// The members of a piece: the members of a composite, or the piece itself.
KXX_CODE gdx__PieceMembers(MDA_PTR piece, std::vector<MDA_PTR>& curves, std::vector<char>& sense,
                           std::vector<std::int32_t>& codes, std::vector<double>& widths,
                           bool* composite, bool* has_sense, bool* has_codes, bool* has_widths) {
    int type = 0, form = 0;
    mda_ReadTypeForm(piece, &type, &form);
    *composite = ddf_MakeTF(type, form) == GDX_COMP_CURVE_TF;
    if (!*composite) {
        // A simple piece is listed under its own pointer and becomes a member of the new
        // composite, so it has to outlive the join; the caller deletes it only on failure.
        curves.push_back(piece);
        *has_sense = *has_codes = *has_widths = false;
        return 0;
    }
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, piece)) return rc;
    // The three arrays beside the curves are optional. A null one is reported through its flag and
    // its vector stays empty, so the caller can tell a missing array from one with values.
    const auto* c = lock.as<gdx_comp_curve>();
    *has_sense = c->sense != nullptr, *has_codes = c->trans_code != nullptr;
    *has_widths = c->parm_range != nullptr;
    for (int i = 0; i < c->num_of_curves; ++i) {
        curves.push_back(c->curves[i]);
        if (*has_sense) sense.push_back(c->sense[i]);
        if (*has_codes) codes.push_back(c->trans_code[i]);
        if (*has_widths) widths.push_back(c->parm_range[i]);
    }
    return lock.close(0);
}

// Fills an array allocated under owner, so that the entity does not point into the caller's
// vectors, which end with their block.
template <class T>
KXX_CODE gdx__CopyArrayTo(gdx_comp_curve* owner, T*& slot, const std::vector<T>& values) {
    if (const KXX_CODE rc = mda_Malloc(0, owner, sizeof(T) * values.size(), &slot)) return rc;
    std::copy(values.begin(), values.end(), slot);
    return 0;
}
}  // namespace

// The piece of a composite curve from t0 to t1 in the trim's direction; over the seam of a closed
// composite the tail and the head are joined into one composite.
KXX_CODE gdx__ConvertTrimCompToCompCrv(int options, MDA_PTR base, double t0, double t1, int sense,
                                       int model, GDX_OUT* out) {
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, base, range)) return rc;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, base)) return rc;
    const auto* comp = lock.as<gdx_comp_curve>();
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    void* result = nullptr;
    KXX_CODE rc = 0;
    // Equal ends count as running over the seam, so on a closed composite they give the whole loop
    // and not an empty piece.
    const bool forward_over = sense != 0 && t0 >= t1;
    if (comp->closed && (forward_over || (sense == 0 && t0 <= t1))) {
        // Both senses come down to the same tail [a, end] and head [start, b]. With range [0, 4],
        // sense 1 from 3 to 1 and sense 0 from 1 to 3 both give a = 3 and b = 1, so the pieces are
        // [3, 4] and [0, 1].
        const double a = forward_over ? t0 : t1, b = forward_over ? t1 : t0;
        GDX_OUT p1{}, p2{};
        std::vector<MDA_PTR> pieces;
        // A trim that begins right at the seam has no tail, and one that ends there has no head;
        // such a piece is left out, so pieces may hold only one entry.
        if (a < range[1]) {
            // The pieces are entered in the database because the new composite refers to its
            // members by database pointer.
            rc = gdx__ExtractCompCurveSubCurve(GDX_CONVERT_ENTER, comp, model, a, range[1], tol, &p1);
            if (rc == 0) pieces.push_back(p1.db_ptr);
        }
        if (rc == 0 && b > range[0]) {
            rc = gdx__ExtractCompCurveSubCurve(GDX_CONVERT_ENTER, comp, model, range[0], b, tol, &p2);
            if (rc == 0) pieces.push_back(p2.db_ptr);
        }
        std::vector<MDA_PTR> curves;
        std::vector<char> senses[2];
        std::vector<std::int32_t> codes[2];
        std::vector<double> widths[2];
        bool composite[2] = {false, false}, hs[2] = {}, hc[2] = {}, hw[2] = {};
        // Tail members go into curves before head members, which is the order of travel. The other
        // arrays are kept apart for each piece because they may be joined only if both pieces have
        // them.
        for (std::size_t k = 0; rc == 0 && k < pieces.size(); ++k)
            rc = gdx__PieceMembers(pieces[k], curves, senses[k], codes[k], widths[k], &composite[k],
                                   &hs[k], &hc[k], &hw[k]);
        gdx_comp_curve* cc = nullptr;
        if (rc == 0) {
            rc = mda_MallocEntity2(0, model, GDX_COMP_CURVE_TF, &result);
            cc = static_cast<gdx_comp_curve*>(result);
        }
        if (rc == 0) {
            // This composite is built from nothing, so the base's original pointer has to be set
            // by hand.
            mda_SetOrigDbptr(0, cc, comp->hdr.orig_db_ptr);
            cc->num_of_curves = static_cast<int>(curves.size());
            rc = gdx__CopyArrayTo(cc, cc->curves, curves);
            // The arrays of two composite pieces are joined only when both have them.
            const bool both = pieces.size() == 2 && composite[0] && composite[1];
            // Joins in the same order as curves, so that index i means the same member in each
            // array: senses {1, 0} and {1} become {1, 0, 1}. Otherwise the slot is left untouched.
            const auto join = [&](auto& parts, bool h0, bool h1, auto*& slot) -> KXX_CODE {
                if (!both || !h0 || !h1) return 0;
                auto all = parts[0];
                all.insert(all.end(), parts[1].begin(), parts[1].end());
                return gdx__CopyArrayTo(cc, slot, all);
            };
            if (rc == 0) rc = join(senses, hs[0], hs[1], cc->sense);
            if (rc == 0) rc = join(codes, hc[0], hc[1], cc->trans_code);
            if (rc == 0) rc = join(widths, hw[0], hw[1], cc->parm_range);
        }
        // A composite piece goes; its members now belong to the new composite.
        for (std::size_t k = 0; k < pieces.size(); ++k)
            if (composite[k] || rc != 0) gdx_DeleteEntity(rc == 0 ? GDX_KEEP_CHILDREN : 0, pieces[k]);
    } else {
        // A falling range is turned round for the extraction and remembered as sense 0: 5 to 2 on
        // an open composite becomes [2, 5], reversed on delivery.
        if (t0 > t1) std::swap(t0, t1), sense = 0;
        GDX_OUT piece{};
        rc = gdx__ExtractCompCurveSubCurve(0, comp, model, t0, t1, tol, &piece);
        result = piece.entity;
    }
    rc = lock.close(rc, 0, 213);
    if (rc != 0) {
        // The result has not been entered yet, so it is freed as memory and not deleted through a
        // pointer.
        if (result != nullptr) gdx_FreeEntity(0, result);
        return rc;
    }
    return gdx__DeliverOfBaseKind(options, result, sense == 0, out, MDA_CREATE_BACKPTRS);
}
