/*
 * Lists the entity counts with kinds by name, using the FMT texts.
 */
#include "kxelib/fmt/fmt_int.h"

int fmt__GetModelList(int /*options*/, MPM_CONVERSION* conv, va_list* /*args*/) {
    fmt__AppendModelList(
        conv, {FMT_NOMODEL, FMT_ENTITYHEADER, FMT_ENTITYCOUNT, FMT_ENTITYTOTAL, false, false});
    return 0;
}
