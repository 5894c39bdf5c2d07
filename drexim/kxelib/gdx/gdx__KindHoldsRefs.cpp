/*
 * Looks the kind up in the dictionary; an unknown kind answers false.
 */
#include "kxelib/gdx/gdx_int.h"

bool gdx__KindHoldsRefs(MDA_TF tf) {
    const int tfi = ddf_FindTF(gdx_ddf.typeforms, gdx_ddf.tf_count, tf);
    return tfi >= 0 && (gdx_ddf.ent_info[tfi] & DDF_INFO_HASPTRS) != 0;
}
