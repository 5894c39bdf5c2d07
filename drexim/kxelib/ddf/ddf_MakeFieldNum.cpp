/*
 * Binary search of the current dictionary's field names, which must be sorted in strcmp order. The
 * index found is the number that field records keep in name_index; on failure the output is not
 * written.
 */
#include <cstring>

#include "kxelib/ddf/ddf_int.h"

KXX_CODE ddf_MakeFieldNum(const char* name, int* field_num) {
    const DDF* dict = ddf__Current;
    if (dict == nullptr || name == nullptr) return KXX_STATUS_NOT_FOUND;
    int low = 0;
    int high = dict->fld_name_count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int cmp = std::strcmp(name, dict->fld_names[middle]);
        if (cmp == 0) {
            *field_num = middle;
            return 0;
        }
        if (cmp > 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return KXX_STATUS_NOT_FOUND;
}
