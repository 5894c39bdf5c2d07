/*
 * Finds the count field that sizes a counted array: both records hold the same counter number in
 * their first dimension. An unknown kind, or one with no such count field, posts
 * DDF_FIELD_NOT_FOUND.
 */
#include "kxelib/ddf/ddf_int.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE ddf_GetPFixedCount(MDA_TF tf, const DDF_FIELD* array_field,
                            const DDF_FIELD** count_field) {
    const DDF* dict = ddf__Current;
    const int tfi = dict == nullptr ? -1 : ddf__LookupTFI(dict, tf, true);
    if (tfi >= 0) {
        for (const DDF_FIELD* rec = dict->fld_data + dict->fld_indices[tfi];
             rec->type != DDF_ENDENT; ++rec) {
            if (rec->type == DDF_COUNT && rec->dims[0].a == array_field->dims[0].a) {
                *count_field = rec;
                return 0;
            }
        }
    }
    return mpm__SetError(0, DDF_FIELD_NOT_FOUND, kDdfSeverityError);
}
