/*
 * Finds the kind in the current dictionary and dumps its field records in order; an unknown kind
 * prints nothing and still returns 0.
 */
#include "kxelib/ddf/ddf_dbg.h"

KXX_CODE ddf_DbgDumpEntityFields(int /*options*/, MDA_TF tf) {
    const DDF* dict = ddf__Current;
    if (tf == DDF_NO_TF || dict == nullptr) return 0;
    const int tfi = ddf__LookupTFI(dict, tf, true);
    if (tfi < 0) return 0;
    const DDF_FIELD* first = dict->fld_data + dict->fld_indices[tfi];
    for (int i = 0; i < dict->ent_fldcnts[tfi]; ++i) ddf_DbgDumpField(0, first + i);
    return 0;
}
