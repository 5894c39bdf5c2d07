#include "kxelib/gdx/gdx_kernel_int.h"

// Lowers the level to just below the first level at which the two sides disagree.
void gdx__ScanContinuity(int options, const double* tol, const double* A, const double* B,
                         int* level) {
    for (int l = 0; l <= *level; ++l) {
        if (!gdx_TestCurveContinuity(options, tol, l, A, B)) {
            *level = l - 1;
            return;
        }
    }
}
