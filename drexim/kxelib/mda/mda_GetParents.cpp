#include "kxelib/mda/mda_int.h"

KXX_CODE mda_GetParents(int /*options*/, MDA_PTR ptr, std::int32_t* count, MDA_PTR** parents) {
    return mda__ParentArray(ptr, 0, false, count, parents);
}
