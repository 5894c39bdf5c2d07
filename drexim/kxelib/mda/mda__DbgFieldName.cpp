#include "kxelib/mda/mda_dbg_int.h"

const char* mda__DbgFieldName(const DDF_FIELD* field, const char* none) {
    const DDF* dict = ddf__Current;
    if (field == nullptr || dict == nullptr || field->name_index < 0 ||
        field->name_index >= dict->fld_name_count)
        return none;
    return dict->fld_names[field->name_index];
}
