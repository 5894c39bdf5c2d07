/*
 * Merges separate surface and parameter-curve arrays into one face array and hands it to
 * gcr_EdgeCurve, which owns it from then on, failure included.
 */
#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr_EdgeCurve2(int options, MDA_PTR orig, MDA_PTR mod_curve, int num_surfs,
                        const MDA_PTR* surfs, int num_parms, const MDA_PTR* parms,
                        int mod_pref_flag, int model, MDA_PTR* out) {
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    if (!(options & GCR_NO_CHECKS)) {
        // A num_parms of 0 or less means no parameter curves and passes; otherwise the counts must
        // match. For 2 surfaces, 0 or 2 passes and 1 or 3 fails.
        if (num_surfs < 1 || (num_parms >= 1 && num_parms != num_surfs))
            return gcr__Fail(GCR_EDGE_CURVE_SURF_PTRS);
        if (mod_pref_flag != 0 && mod_pref_flag != 1) return gcr__Fail(GCR_EDGE_CURVE_MOD_PREF);
    }
    // The face array is built from the caller's arrays, which it reads.
    const bool with_parms = num_parms > 0;
    if (num_surfs > 0 && (surfs == nullptr || (with_parms && parms == nullptr)))
        return gcr__Fail(GCR_NULL_MEMPTR);
    // Without checks the parameter curves are read only as far as both arrays go.
    const int paired = with_parms && num_parms < num_surfs ? num_parms : num_surfs;
    gdx_edge_curve_face* faces = nullptr;
    if (num_surfs > 0) {
        const std::size_t bytes = sizeof(gdx_edge_curve_face) * static_cast<std::size_t>(num_surfs);
        if (const KXX_CODE rc = mda_Malloc(0, nullptr, bytes, &faces)) return rc;
        for (int k = 0; k < num_surfs; ++k) {
            faces[k].surf = surfs[k];
            // Faces beyond the paired range get 0: without checks, 3 surfaces and 2 parameter
            // curves leave the third face with none.
            faces[k].parm = with_parms && k < paired ? parms[k] : 0;
        }
    }
    return gcr_EdgeCurve(options, orig, mod_curve, num_surfs, faces, mod_pref_flag, model, out);
}
