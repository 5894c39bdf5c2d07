#include "kxelib/gdx/gdx_int.h"

void* gdx__NullAttrFunc(int /*options*/, OLM_LIST* /*stack*/, void* /*argument*/) {
    return nullptr;
}
