#include "kxelib/mda/mda_int.h"

KXX_CODE mda_ModifyPtr(MDA_PTR parent, MDA_PTR child, MDA_PTR* field) {
    if (KXX_CODE rc = mda_DeletePtr(parent, *field); rc != 0) return rc;
    return mda_AddPtr(parent, child, field);
}
