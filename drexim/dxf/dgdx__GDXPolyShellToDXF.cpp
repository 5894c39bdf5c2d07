// A polygon shell as a 3DFACE when it is one polygon of at most four corners, else as a
// polyface mesh.
#include <vector>

#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__GDXPolyShellToDXF(int options, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* shell = lock.as<gdx_poly_shell>();
    const MDA_PTR orig = shell->hdr.orig_db_ptr;
    // A lone polygon without corners goes to the polyface mesh instead, because the padding below
    // would read its corner -1.
    if (shell->num_polygons == 1 && shell->polygons[0].num_polygon_pnts >= 1 &&
        shell->polygons[0].num_polygon_pnts <= 4) {
        // Corners after the polygon's last repeat it.
        const gdx_polygon& p = shell->polygons[0];
        double corners[12];
        // A triangle with corners 4, 7, 9 is written as 4, 7, 9, 9, since a 3DFACE holds four.
        for (int k = 0; k < 4; ++k) {
            const int index = p.polygon_pnts[k < p.num_polygon_pnts ? k : p.num_polygon_pnts - 1];
            // Corner numbers count from 0, so the highest one allowed is num_points - 1; the test
            // comes before the points are read.
            if (index < 0 || index >= shell->num_points) return lock.close(dxcr__InvalidArg());
            for (int c = 0; c < 3; ++c) corners[3 * k + c] = shell->points[3 * index + c];
        }
        return lock.close(dxcr_3DFace(options, orig, corners, model, out));
    }
    // The rows point into the shell's own corner arrays, so the shell has to stay locked until the
    // mesh call returns.
    std::vector<int> counts(static_cast<std::size_t>(shell->num_polygons));
    std::vector<const int*> rows(counts.size());
    for (std::size_t f = 0; f < counts.size(); ++f) {
        counts[f] = shell->polygons[f].num_polygon_pnts;
        rows[f] = shell->polygons[f].polygon_pnts;
    }
    return lock.close(dxcr_PolyfaceMesh(options, orig, shell->num_points, shell->points,
                                        shell->num_polygons, counts.data(), rows.data(), model,
                                        out));
}
