/*
 * Runs the shared gdx__CBSImproveCECCont with selector 0, for model curves.
 */
#include "kxelib/gdx/gdx_cbs.h"

KXX_CODE gdx_CBSImproveModelCECCont(int options, MDA_PTR* cbs, int* all_closed) {
    return gdx__CBSImproveCECCont(options, cbs, 0, all_closed);
}
