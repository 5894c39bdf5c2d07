#include "dxf/dxfi.h"
#include "kxelib/mda/mda_int.h"

// Entities of this layer are laid out by its own dictionary only: another model kind may hold a
// kind of the same type and form with a smaller record.
bool dxfi__IsDxfModel(int model) {
    return model >= 1 && model <= kMdaMaxModels && mda__Model[model].in_use &&
           mda__Model[model].ddf == &dxfi_ddf;
}
