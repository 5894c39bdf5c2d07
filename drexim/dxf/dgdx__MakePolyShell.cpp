/*
 * Copies points and polygons from vectors into separately allocated arrays and builds a polygon
 * shell from them. If an allocation fails, all arrays made so far are freed here; once
 * gcr_PolyShell is called, this function frees nothing.
 */
#include <cstring>

#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"

KXX_CODE dgdx__MakePolyShell(MDA_PTR orig, const std::vector<double>& points,
                             const std::vector<std::vector<int>>& polygons, int model,
                             MDA_PTR* out) {
    *out = 0;
    const std::size_t np = points.size() / 3, nf = polygons.size();
    double* xyz = nullptr;
    double* parms = nullptr;
    gdx_polygon* faces = nullptr;
    // Corner arrays go before faces, which holds their pointers. A polygon not reached yet is
    // skipped by its null pointer, so this relies on faces being allocated zeroed.
    const auto free_all = [&](KXX_CODE rc) {
        if (faces != nullptr) {
            for (std::size_t f = 0; f < nf; ++f)
                if (faces[f].polygon_pnts != nullptr) mda_Free(0, nullptr, faces[f].polygon_pnts);
            mda_Free(0, nullptr, faces);
        }
        if (xyz != nullptr) mda_Free(0, nullptr, xyz);
        if (parms != nullptr) mda_Free(0, nullptr, parms);
        return rc;
    };
    KXX_CODE rc = 0;
    // Without points both xyz and parms stay null.
    if (np > 0) {
        rc = mda_Malloc(0, nullptr, np * 3 * sizeof(double), &xyz);
        if (rc == 0) rc = mda_Malloc(0, nullptr, np * 2 * sizeof(double), &parms);  // zeroed
        if (rc == 0) std::memcpy(xyz, points.data(), np * 3 * sizeof(double));
    }
    if (rc == 0 && nf > 0) rc = mda_Malloc(0, nullptr, nf * sizeof(gdx_polygon), &faces);
    for (std::size_t f = 0; rc == 0 && f < nf; ++f) {
        const std::vector<int>& corners = polygons[f];
        faces[f].num_polygon_pnts = static_cast<MDA_COUNT>(corners.size());
        // An empty polygon stays in the list with a count of 0 and a null corner array, so later
        // polygons keep their positions.
        if (corners.empty()) continue;
        rc = mda_Malloc(0, nullptr, corners.size() * sizeof(std::int32_t), &faces[f].polygon_pnts);
        for (std::size_t k = 0; rc == 0 && k < corners.size(); ++k)
            faces[f].polygon_pnts[k] = corners[k];
    }
    if (rc != 0) return free_all(rc);
    return gcr_PolyShell(0, orig, static_cast<int>(np), xyz, parms, static_cast<int>(nf), faces,
                         model, out);
}
