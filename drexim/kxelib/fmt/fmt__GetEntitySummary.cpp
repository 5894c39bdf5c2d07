#include "kxelib/fmt/fmt_int.h"

// As ModelList, kinds by their description, and the header only above the first kind shown.
int fmt__GetEntitySummary(int /*options*/, MPM_CONVERSION* conv, va_list* /*args*/) {
    fmt__AppendModelList(conv, {ZFMT__NOMODEL, ZFMT__ENTITYHEADER, ZFMT__ENTITYCOUNT,
                                ZFMT__ENTITYTOTAL, true, true});
    return 0;
}
