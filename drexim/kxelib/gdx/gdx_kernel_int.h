#pragma once
// Private helpers of the curve kernel.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"

inline constexpr double kGdxEpsilon = 2.220446049250313e-16;

// Triangle of basis values (upper, [r][j]: degree j) and knot differences (lower).
using GdxBasisTable = double[GDX_MAX_ORDER][GDX_MAX_ORDER];
void gdx__BuildBasisTable(const double* U, int s, int p, double t, GdxBasisTable& T);

// Maps a normalised parameter onto [a, b], exact at both ends.
inline double gdx__FromNormalised(double t, double a, double b) {
    if (t <= kGdxEpsilon) return a;
    if (t >= 1.0 + -kGdxEpsilon) return b;
    return a + t * (b - a);
}

// Range check and normalisation shared by the evaluators of one entity.
inline KXX_CODE gdx__CheckAndMap(int options, double* t, double a, double b) {
    if (const KXX_CODE rc = gdx__CheckParmRange(options, t, a, b)) return rc;
    if (options & GDX_EVAL_NORMALISED) *t = gdx__FromNormalised(*t, a, b);
    return 0;
}

// Posts CLEANUP_ERR for a failed release in a routine's clean-up and returns its code.
inline KXX_CODE gdx__CleanupError(const char* routine, int line) {
    return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, routine, line);
}

// Negates the odd derivatives: the curve runs the other way.
inline void gdx__ReverseDerivs(int nder, double* der) {
    for (int k = 1; k <= nder; k += 2)
        for (int c = 0; c < 3; ++c) der[3 * k + c] = -der[3 * k + c];
}

inline MDA_TF gdx__EntityTF(const void* entity) {
    return static_cast<const MDA_ENTITY_HEADER*>(entity)->TF;
}

// A new NURBS curve in memory of the model with its knot and point arrays (zeroed).
KXX_CODE gdx__NewNurbCurve(int model, int degree, int num_ctrl_pts, gdx_nurb_curve** curve);
// Frees the owner's block that a new one replaces (none: the field was empty) and chains the new
// one through the owner's field, where paging and copies look for it. An independent block of the
// store attaches without fail; fresh is cleared.
template <class T>
void gdx__AdoptBlock(void* owner, T*& fresh, T*& field, bool array) {
    if (fresh == nullptr) return;
    if (field != nullptr) mda_Free(array ? MDA_FREE_ARRAY : 0, owner, field);
    mda_AddMemory(array ? MDA_ADD_ARRAY : 0, owner, fresh, &field);
    fresh = nullptr;
}
// Replaces the knot and point arrays of a curve by copies of the given ones; the new blocks are
// had before either replaces its old one, so that a failure leaves the curve as it was.
KXX_CODE gdx__SetNurbArrays(gdx_nurb_curve* curve, int num_knots, const double* knots,
                            int num_ctrl_pts, const double* ctrl_pts);
// Hands a new curve in memory to the caller: entered (GDX_CONVERT_ENTER) or as it is. A failed
// entry frees the curve.
KXX_CODE gdx__Deliver(int options, void* entity, GDX_OUT* out);
// Hands an entity of the store to the caller: its db_ptr with GDX_CONVERT_ENTER, else its memory
// taken out of the store. A failure deletes it.
KXX_CODE gdx__DeliverStored(int options, MDA_PTR ptr, GDX_OUT* out);
// The piece of a NURBS curve in memory between a trim's ends, in the curve's direction; reverse
// says whether the trim runs the other way.
KXX_CODE gdx__TrimNurbPiece(const gdx_nurb_curve* base, int closed, double t0, double t1, int sense,
                            int model, gdx_nurb_curve** piece, bool* reverse);
// A trim of a closed angular base (arc, ellipse) over its seam: the end is moved on by a full
// turn (the start for a trim against the base), except for the whole turn from 0.
inline void gdx__UnwrapTrimAngles(double& t0, double& t1, int sense) {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    if (sense != 0 && t0 >= t1)
        t1 += kTurn;
    else if (sense == 0 && t0 <= t1 && !(t0 == 0.0 && t1 == kTurn))
        t0 += kTurn;
}
// Delivers a trimmed piece, turned round first when reverse is set.
KXX_CODE gdx__DeliverTrimPiece(int options, void* piece, bool reverse, int model, GDX_OUT* out);
// A block of the system allocator, as routines hand out their lists, freed with its holder.
struct GdxFreeBlock {
    void operator()(void* p) const { std::free(p); }
};
using GdxDoubles = std::unique_ptr<double, GdxFreeBlock>;

// Frees a curve in memory that was never entered.
inline void gdx__Discard(void* entity) {
    if (entity != nullptr) mda_FreeEntity(0, entity);
}
// A NURBS curve in memory, freed with its blocks unless handed on.
struct GdxFreeCurve {
    void operator()(gdx_nurb_curve* c) const { mda_FreeEntity(0, c); }
};
using GdxCurvePtr = std::unique_ptr<gdx_nurb_curve, GdxFreeCurve>;
// An entity entered in the model for the length of a call and deleted (by del) on every way
// out; a failed deletion becomes CLEANUP_ERR of the routine named, at the line given.
class GdxTempEntity {
  public:
    using Deleter = KXX_CODE (*)(MDA_PTR);
    GdxTempEntity(const char* routine, Deleter del) : routine_(routine), del_(del) {}
    GdxTempEntity(const GdxTempEntity&) = delete;
    GdxTempEntity& operator=(const GdxTempEntity&) = delete;
    ~GdxTempEntity() { Delete(0); }
    MDA_PTR* slot() { return &ptr_; }
    MDA_PTR get() const { return ptr_; }
    KXX_CODE Delete(int line) {
        if (ptr_ == 0) return 0;
        const MDA_PTR p = ptr_;
        ptr_ = 0;
        return del_(p) != 0 ? gdx__CleanupError(routine_, line) : 0;
    }

  private:
    const char* routine_;
    Deleter del_;
    MDA_PTR ptr_ = 0;
};

// The store's release behind every clean-up of this component; replaceable so that a test can
// make a release fail.
using GDX_UNLOCK = KXX_CODE (*)(int options, MDA_PTR ptr);
extern GDX_UNLOCK gdx__Unlock;

// The routine a source file holds: its name without folder and extension.
std::string_view gdx__SourceName(std::string_view file);

// Where a guard was declared: the caller's file and line, taken by default arguments (the form
// every compiler of the build has).
class GdxWhere {
  public:
    static constexpr GdxWhere current(const char* file = __builtin_FILE(),
                                      std::uint_least32_t line = __builtin_LINE()) noexcept {
        return GdxWhere(file, line);
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }

  private:
    constexpr GdxWhere(const char* file, std::uint_least32_t line) noexcept
        : file_(file), line_(line) {}
    const char* file_;
    std::uint_least32_t line_;
};

// Locks an entity for reading; its release belongs to the clean-up of the routine that declares
// the guard. A release that fails posts CLEANUP_ERR with that routine's source name and the
// guard's line (or the line given), and its code replaces the routine's status: the routine
// returns through close(), or takes the code from release() when it lets go early.
class GdxLock {
  public:
    explicit GdxLock(GdxWhere where = GdxWhere::current()) : where_(where) {}
    GdxLock(const GdxLock&) = delete;
    GdxLock& operator=(const GdxLock&) = delete;
    ~GdxLock() { release(); }
    KXX_CODE lock(int options, MDA_PTR ptr) {
        ptr_ = ptr;
        return mda_LockEntity(options, ptr, &entity_);
    }
    // Releases now: 0, or the code of CLEANUP_ERR when the store fails the release.
    KXX_CODE release(int options = 0, int line = 0);
    // The routine's status once the entity is released.
    KXX_CODE close(KXX_CODE status, int options = 0, int line = 0) {
        const KXX_CODE rc = release(options, line);
        return rc != 0 ? rc : status;
    }
    template <class T>
    T* as() const {
        return static_cast<T*>(entity_);
    }
    void* get() const { return entity_; }
    MDA_TF tf() const { return gdx__EntityTF(entity_); }

  private:
    GdxWhere where_;
    MDA_PTR ptr_ = 0;
    void* entity_ = nullptr;
};

// The bracket of a routine that reads one entity: locked while body(lock) runs and released on
// every way out of it.
template <class F>
KXX_CODE gdx__WithLock(MDA_PTR ptr, F&& body, GdxWhere where = GdxWhere::current()) {
    GdxLock lock(where);
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    return lock.close(body(lock));
}

// Entries 1..nder of (a cos t, b sin t, 0) with s, c the sine and cosine of t.
void gdx__CycleDerivs(double a, double b, double s, double c, int nder, double* der);
void gdx__EvalCoefForm(const double* coeffs, int n, double t, double* point, double* tangent,
                       int kind);
// The trim step of the evaluation entry.
KXX_CODE gdx__EvalTrimCurveDerivs(int options, const gdx_trim_curve* trim, double t, int nder,
                                  double* der);
// With `range`, a member measured by its own span also gives that span's ends there; left
// untouched when parm_range gives the length.
KXX_CODE gdx__CompMemberLength(const gdx_comp_curve* curve, int i, double* length,
                               double* range = nullptr);
// Whether an entity's array (a block of the store, or none) has room for n entries of esize
// bytes: a count that claims more would be read past the array's end.
inline bool gdx__ArrayHolds(const void* array, std::size_t esize, std::int64_t n) {
    std::size_t bytes = 0;
    mda_GetArraySize(MDA_GETSIZE_PLAIN, array, &bytes);
    return n <= 0 || bytes / esize >= static_cast<std::uint64_t>(n);
}
// Whether each array of a composite has an entry for every member its count claims.
bool gdx__CompArraysHoldCount(const gdx_comp_curve* curve);
// 1 when member i of a composite runs against it.
inline bool gdx__CompMemberReversed(const gdx_comp_curve* curve, int i) {
    return curve->sense != nullptr && curve->sense[i] == 0;
}
void gdx__ScanContinuity(int options, const double* tol, const double* A, const double* B,
                         int* level);
// Knot insertion: snaps u onto a knot within KNOT_TOL (the upper neighbour first), sets k to the
// span that takes it and answers the multiplicity u already has there.
int gdx__SnapInsertKnot(const double* U, int num_of_knots, int order, double* u, int* k);
// The n + 1 + r points of a control line (n + 1 points P of four doubles over the knots of
// `line`) after u is inserted r times at span k.
void gdx__InsertKnotLine(const gdx_nurb_curve* line, double u, int k, int r, double* out);
// The ends of a knot vector (nk knots, degree p) against bounds [t0, t1]: first, the last index
// with a knot <= t0; last, the first with a knot >= t1; cs and ce, the copies of t0 among the knots
// up to first and of t1 from last on; whether each end needs cleaning. BADDATA (not posted) when
// a bound lies more than one span outside the knots.
struct GdxEndKnots {
    int first, last, cs, ce;
    bool dirty_start, dirty_end;
};
KXX_CODE gdx__AnalyseEndKnots(const double* K, int nk, int p, double t0, double t1, GdxEndKnots* e);
// Surplus knot copies of a direction (groups of nearly equal knots longer than the order): the
// first surplus copies of each group and the control lines at the same positions are marked to
// go; broken answers whether an interior group reaches the order.
KXX_CODE gdx__SurplusKnots(const double* knots, int nk, int order, int lines,
                           std::vector<char>* drop_knot, std::vector<char>* drop_line,
                           bool* broken);
// Removes up to `tries` copies of the knot u (r the index of its last copy, s its multiplicity,
// m + 1 knots, degree p) from `lines` control lines of n + 1 homogeneous points each, line l at
// P + l * stride: a copy goes only when every line closes within the squared deviation D and, on
// rational lines, keeps its new weights above wlimit. The knots after r and every line's points
// move down; answers the number of copies removed.
int gdx__RemoveKnotFromLines(double* U, int m, int p, double u, int r, int s, int tries, double D,
                             bool rational, double wlimit, int lines, int n, std::size_t stride,
                             double* P);
// Joins the breaks of a direction of degree p (runs of more than p exactly equal interior
// knots): U loses one copy per join, and joins answers, in order, the line a to be averaged with
// line a + 1, which then goes. Applied alike to every control line.
void gdx__JoinBreaks(int p, int lines, std::vector<double>* U, std::vector<int>* joins);
