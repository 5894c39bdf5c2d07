#include "kxelib/cfg/cfg.h"
#include "kxelib/ddf/ddf.h"
#include "kxelib/dof/dof.h"
#include "kxelib/eam/eam.h"
#include "kxelib/evm/evm.h"
#include "kxelib/fmt/fmt.h"
#include "kxelib/hdb/hdb.h"
#include "kxelib/kxx/kxx_int.h"
#include "kxelib/map/map.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"
#include "kxelib/olm/olm.h"
#include "kxelib/oqm/oqm.h"
#include "kxelib/osm/osm.h"
#include "kxelib/otm/otm.h"
#include "kxelib/ugn/ugn.h"

KXX_CODE kxx_Initialize() {
    kxx_ResetElapsedTime(0);
    for (KXX_MODULE& slot : kxx__Table) slot = KXX_MODULE{};
    kxx__Register(kxx);

    // ugn before mpm: the message manager's lists and trees need olm and otm only; fmt after
    // mpm: it registers its directives in the message manager's table.
    hdb_Initialize();
    olm_Initialize();
    oqm_Initialize();
    osm_Initialize();
    otm_Initialize();
    ugn_Initialize();
    mpm_Initialize();
    ddf_Initialize();
    mda_Initialize();
    evm_Initialize();
    eam_Initialize();
    mth_Initialize();
    fmt_Initialize();
    cfg_Initialize();
    dof_Initialize();
    map_Initialize();
    return 0;
}
