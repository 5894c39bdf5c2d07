/*
 * A fixed string's length is its last dimension, so dimensions 10 and 81 mean ten strings of 81
 * bytes. Types outside the table give 0.
 */
#include "kxelib/ddf/ddf_int.h"

std::size_t ddf__ElementSize(const DDF_FIELD* field) {
    if (field->type == DDF_FSTRING) {
        const int last = field->ndims > 0 ? field->ndims - 1 : 0;
        return static_cast<std::size_t>(field->dims[last].a);
    }
    if (field->type == DDF_STRUCT) return static_cast<std::size_t>(field->key);
    if (field->type < 0 || field->type >= DDF_NUM_TYPES) return 0;
    return static_cast<std::size_t>(ddf__FldData[field->type].size);
}
