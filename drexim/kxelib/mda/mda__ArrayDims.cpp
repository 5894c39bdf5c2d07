#include "kxelib/mda/mda_int.h"

int mda__ArrayDims(const DDF_FIELD* field) {
    return field->ndims - (field->type == DDF_FSTRING ? 1 : 0);
}
