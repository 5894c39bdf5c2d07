#include "kxelib/mda/mda_int.h"

KXX_CODE mda_GetParentsByTF(int /*options*/, MDA_PTR ptr, MDA_TF tf, std::int32_t* count,
                            MDA_PTR** parents) {
    return mda__ParentArray(ptr, tf, true, count, parents);
}
