/*
 * Reduces runs lying wholly on a seam to two points; a list with a single run is left alone.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__ShortenSeamRuns(gdx_parm_run* head, const double* b, int u_closed, int v_closed) {
    if (head == nullptr || head->next == nullptr) return 0;
    for (gdx_parm_run* r = head; r != nullptr; r = r->next) {
        const int cnt = r->num_of_pnts;
        for (int c = 0; c < 2 && cnt > 2; ++c) {
            if (!(c == 0 ? u_closed : v_closed)) continue;
            const double x = r->uv_pnts[c];
            // The comparison is exact, so only points snapped to the bound beforehand qualify.
            if (x != b[2 * c] && x != b[2 * c + 1]) continue;
            bool along = true;
            for (int i = 1; i < cnt && along; ++i) along = r->uv_pnts[2 * i + c] == x;
            if (!along) continue;
            r->uv_pnts[2 + c] = x;
            // The second point becomes the run's last: with c = 0 it is (x, last v).
            r->uv_pnts[2 + 1 - c] = r->uv_pnts[2 * (cnt - 1) + 1 - c];
            r->num_of_pnts = 2;
            break;
        }
    }
    return 0;
}
