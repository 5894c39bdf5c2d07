#include "kxelib/mda/mda_int.h"

KXX_CODE mda__ZeroAppData(int options, MDA_PTR ptr) {
    return mda__ClearAppRecords(options, ptr);
}
