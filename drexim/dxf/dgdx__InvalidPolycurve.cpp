/*
 * Raises the DGDX_INVALID_POLYCURVE error with the entity's type name, looked up by type and form
 * in the dictionary of the entity's own model.
 */
#include "dxf/dgdx.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dgdx__InvalidPolycurve(MDA_PTR entity) {
    int type = 0, form = 0;
    mda_ReadTypeForm(entity, &type, &form);
    const DDF* dict = mda__Model[mda_PtrModel(entity)].ddf;
    const int tfi = dict != nullptr ? ddf_FindTF(dict->typeforms, dict->tf_count,
                                                 ddf_MakeTF(static_cast<unsigned>(type),
                                                            static_cast<unsigned>(form)))
                                    : -1;
    // Without a dictionary or a matching entry the message shows a question mark.
    const char* name = tfi >= 0 ? dict->ent_names[tfi] : "?";
    return mpm__IssueError(0, DGDX_INVALID_POLYCURVE, MPM_ERROR, name);
}
