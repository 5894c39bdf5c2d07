#include "kxelib/mda/mda_int.h"

KXX_CODE mda__AllocatePtr(int model, MDA_PTR* ptr) {
    return mda__NewNumber(model, ptr);
}
