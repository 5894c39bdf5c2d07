/*
 * Turns a name into its index in the dictionary's name table, then scans the kind's records up to
 * endent for it. The first match wins; on failure the output stays untouched.
 */
#include "kxelib/ddf/ddf_int.h"

KXX_CODE ddf_FindTFIField(int tfi, const char* name, const DDF_FIELD** field) {
    const DDF* dict = ddf__Current;
    if (tfi < 0 || dict == nullptr || tfi >= dict->tf_count) return KXX_STATUS_NOT_FOUND;
    int num = 0;
    if (ddf_MakeFieldNum(name, &num) != 0) return KXX_STATUS_NOT_FOUND;
    for (const DDF_FIELD* rec = dict->fld_data + dict->fld_indices[tfi]; rec->type != DDF_ENDENT;
         ++rec) {
        if (rec->name_index == num) {
            *field = rec;
            return 0;
        }
    }
    return KXX_STATUS_NOT_FOUND;
}
