#include "kxelib/mda/mda_int.h"

int mda_IsValidDbptr(MDA_PTR ptr) {
    return mda__LiveEntry(ptr) != nullptr ? 1 : 0;
}
