#include "kxelib/gdx/gdx_surface_int.h"

void gdx__CommitSurfArrays(gdx_nurb_surf* s, GdxSurfArrays* a) {
    const auto adopt = [s](auto*& fresh, auto*& field, bool array) {
        if (fresh == nullptr) return;
        if (field != nullptr) mda_Free(array ? MDA_FREE_ARRAY : 0, s, field);
        // An independent block of the store attaches without fail.
        mda_AddMemory(array ? MDA_ADD_ARRAY : 0, s, fresh, &field);
        fresh = nullptr;
    };
    adopt(a->u_knots, s->u_knots, false);
    adopt(a->v_knots, s->v_knots, false);
    adopt(a->ctrl_pts, s->ctrl_pts, true);
}
