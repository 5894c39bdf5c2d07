#include "kxelib/gdx/gdx_kernel.h"

const double gdx__IdentityMatrix[12] = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0};
