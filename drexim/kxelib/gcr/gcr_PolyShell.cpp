#include "kxelib/gcr/gcr_int.h"

namespace {
// Takes each given block into the shell; what is not taken is freed on failure.
struct ShellArrays {
    double* points;
    double* parms;
    gdx_polygon* polygons;
    int num_polygons;
    bool polygons_taken = false;
    int first_untaken_polygon = 0;  // point-index blocks before it belong to the shell

    // Runs before the shell is freed: the point-index blocks are found through the polygon
    // array, which may already be the shell's.
    void Free() {
        gcr__FreeBlock(points);
        gcr__FreeBlock(parms);
        if (polygons == nullptr) return;
        for (int k = first_untaken_polygon; k < num_polygons; ++k)
            gcr__FreeBlock(polygons[k].polygon_pnts);
        if (!polygons_taken) gcr__FreeBlock(polygons);
    }
};
}  // namespace

KXX_CODE gcr_PolyShell(int options, MDA_PTR orig, int num_points, double* points, double* parms,
                       int num_polygons, gdx_polygon* polygons, int model, MDA_PTR* out) {
    static constexpr const char* kName = "gcr_PolyShell";
    *out = 0;
    ShellArrays handed{points, parms, polygons, num_polygons};
    KXX_CODE rc = gcr__CheckTwoCounts(options, model, num_points, GCR_POLY_SHELL_NUM_POINTS,
                                      num_polygons, GCR_POLY_SHELL_NUM_POLYGONS);
    gdx_poly_shell* shell = nullptr;
    if (rc == 0) rc = gcr__New(model, GDX_POLY_SHELL_TF, &shell);
    if (rc == 0 && points != nullptr) {
        rc = mda_AddMemory(0, shell, points, &shell->points);
        if (rc == 0) handed.points = nullptr;
    }
    if (rc == 0 && parms != nullptr) {
        rc = mda_AddMemory(0, shell, parms, &shell->parms);
        if (rc == 0) handed.parms = nullptr;
    }
    if (rc == 0 && polygons != nullptr) {
        rc = mda_AddMemory(0, shell, polygons, &shell->polygons);
        if (rc == 0) handed.polygons_taken = true;
        for (int k = 0; rc == 0 && k < num_polygons; ++k) {
            std::int32_t* pnts = polygons[k].polygon_pnts;
            if (pnts != nullptr) rc = mda_AddMemory(0, shell, pnts, &polygons[k].polygon_pnts);
            if (rc == 0) handed.first_untaken_polygon = k + 1;
        }
    }
    if (rc != 0) {
        handed.Free();
        return gcr__Discard(shell, rc, kName, __LINE__);
    }
    shell->num_points = num_points;
    shell->num_polygons = num_polygons;
    return gcr__Enter(0, shell, orig, kName, out);
}
