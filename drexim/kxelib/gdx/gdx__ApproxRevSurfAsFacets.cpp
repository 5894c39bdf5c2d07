/*
 * Builds a grid of points on a surface of revolution, each row a circle and neighbouring rows
 * joined by gdx__ApproxJoinRow. A workspace of its own first yields the u values of the rows and,
 * under the chord method, the point count of the circles. It is freed before the caller's
 * workspace is filled, and that one is switched for the while to a fixed count.
 */
#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

namespace {
// Keeps the caller's method and number of points and puts them back when it goes.
class RevMethodGuard {
  public:
    explicit RevMethodGuard(gdx_approx_data* ws)
        : ws_(ws), method_(ws->method), num_(ws->settings->num_of_pnts),
          num_v_(ws->settings->v_num_of_pnts) {}
    RevMethodGuard(const RevMethodGuard&) = delete;
    RevMethodGuard& operator=(const RevMethodGuard&) = delete;
    // Runs on every way out of the row loop, early error returns included. If another workspace
    // has become current, the kept pointer is left alone.
    ~RevMethodGuard() {
        if (gdx__ApproxData != ws_) return;
        ws_->method = method_;
        ws_->settings->num_of_pnts = num_;
        ws_->settings->v_num_of_pnts = num_v_;
    }

  private:
    gdx_approx_data* ws_;
    int method_, num_, num_v_;
};
}  // namespace

// One row per point of the generating line at the start angle: the circle through it, every
// circle forced to the same count so that the rows pair point for point.
KXX_CODE gdx__ApproxRevSurfAsFacets(int /*options*/, const gdx_rev_surf* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (const KXX_CODE rc = gdx__AllocateNewApproxFromLast()) return rc;
    gdx_approx_data* own = gdx__ApproxData;
    own->attr_proc = 0;
    KXX_CODE rc = gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (rc == 0) rc = gdx__ApproxIsoParmRevSurf(0, s, 1, 0.0, 0.0, 1.0);
    if (gdx__ApproxData != own) return rc;
    if (rc != 0) {
        gdx__FreeApprox();
        return rc;
    }
    const int nr = own->num_of_pnts;
    std::vector<double> ul(nr);
    for (int i = 0; i < nr; ++i) ul[i] = own->parm(i)[0];
    int nc = 0;
    if (ws->method == GDX_APPROX_CHORD) {
        // The most points any circle needs.
        for (int i = 0; i < nr; ++i) {
            // Resetting the counts lets each trial circle reuse the same workspace, so num_of_pnts
            // afterwards is that circle's own count. The u values were copied to ul beforehand
            // because this overwrites them.
            own->num_of_pnts = own->num_of_segs = own->run_start = 0;
            rc = gdx__ApproxIsoParmRevSurf(0, s, 0, ul[i], 0.0, 1.0);
            if (gdx__ApproxData != own) return rc;
            if (rc != 0) {
                gdx__FreeApprox();
                return rc;
            }
            nc = std::max(nc, own->num_of_pnts);
        }
        gdx__FreeApprox();
    } else {
        gdx__FreeApprox();
        if (ws->method == GDX_APPROX_PER_SEG) {
            const int p = ws->settings->v_pnts_per_seg;
            const double d = s->end_angle - s->start_angle, a = gdx_Tol(ANGLE_TOL);
            constexpr double pi = std::numbers::pi;
            // One run of p points per quarter turn begun, with neighbouring runs sharing a point.
            // For p = 5 the counts are 5, 9, 13 and 17. The angle tolerance keeps an exact quarter
            // turn from rounding up into the next case.
            nc = d < pi / 2 + a ? p : d < pi + a ? 2 * p - 1 : d < 1.5 * pi + a ? 3 * p - 2 : 4 * p - 3;
        } else {
            nc = ws->settings->v_num_of_pnts;
        }
    }
    nc = std::max(nc, 2);
    if (const KXX_CODE grc = gdx__ApproxReserve(ws, static_cast<long long>(nr) * nc)) return grc;
    if (const KXX_CODE grc = gdx__ApproxReserveEdges(ws, static_cast<long long>(nr - 1) * nc))
        return grc;
    // Must be set up before the method and counts below are changed, since it records them on
    // construction.
    const RevMethodGuard keep(ws);
    ws->method = GDX_APPROX_NUM_PNTS;
    ws->settings->num_of_pnts = ws->settings->v_num_of_pnts = nc;
    int prev = -1;
    for (int i = 0; i < nr; ++i) {
        ws->run_start = ws->num_of_pnts;
        const int row = ws->num_of_pnts;
        if (const KXX_CODE crc = gdx__ApproxIsoParmRevSurf(0, s, 0, ul[i], 0.0, 1.0)) return crc;
        if (const KXX_CODE erc = gdx__ApproxEndSeg(ws)) return erc;
        // The first row has nothing to pair with, so nr rows give nr - 1 joins.
        if (prev >= 0)
            if (const KXX_CODE jrc = gdx__ApproxJoinRow(ws, prev, row)) return jrc;
        prev = row;
    }
    return 0;
}
