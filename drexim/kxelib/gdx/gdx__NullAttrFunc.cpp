#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__NullAttrFunc(int /*options*/, void* /*stack*/, void* /*destination*/) {
    return 0;
}
