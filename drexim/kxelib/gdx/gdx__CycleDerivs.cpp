#include "kxelib/gdx/gdx_kernel_int.h"

// Derivatives of (a cos t, b sin t): they repeat every four orders.
void gdx__CycleDerivs(double a, double b, double s, double c, int nder, double* der) {
    for (int k = 1; k <= nder; ++k) {
        double* e = der + 3 * k;
        switch (k % 4) {
            case 1:
                e[0] = -a * s, e[1] = b * c;
                break;
            case 2:
                e[0] = -a * c, e[1] = -b * s;
                break;
            case 3:
                e[0] = a * s, e[1] = -b * c;
                break;
            default:
                e[0] = a * c, e[1] = b * s;
                break;
        }
        e[2] = 0.0;
    }
}
