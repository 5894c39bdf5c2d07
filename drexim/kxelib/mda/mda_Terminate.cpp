#include <algorithm>
#include <iterator>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_Terminate() {
    for (int m = 1; m <= kMdaMaxModels; ++m) {
        if (!mda__Model[m].in_use) continue;
        if (mda_FreeModel(0, m) != 0) return mpm__LastError;
    }
    if (mda__AppDataList != nullptr) {
        olm_DeleteList(0, mda__AppDataList);
        mda__AppDataList = nullptr;
        std::fill(std::begin(mda__AppTables), std::end(mda__AppTables), 0);
    }
    mda__FreeSpareBlocks();
    return 0;
}
