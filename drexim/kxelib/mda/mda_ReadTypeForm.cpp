#include "kxelib/mda/mda_int.h"

KXX_CODE mda_ReadTypeForm(MDA_PTR ptr, int* type, int* form) {
    const MDA_TF tf = mda__IsIssued(ptr) ? mda__Entry(ptr)->TF : DDF_NO_TF;
    *type = static_cast<std::int16_t>(tf >> 16);
    *form = static_cast<std::int16_t>(tf & 0xFFFF);
    return 0;
}
