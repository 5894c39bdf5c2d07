#include "kxelib/cfg/cfg.h"
#include "kxelib/ddf/ddf.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/map/map.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/ugn/ugn.h"

// The catalogue table stays as it is: texts are still looked up after the stop.
KXX_CODE kxx_Terminate() {
    map_Terminate();
    cfg_Terminate();
    ugn_Terminate();
    mda_Terminate();
    ddf_Terminate(0);
    mpm_Terminate();
    return 0;
}
