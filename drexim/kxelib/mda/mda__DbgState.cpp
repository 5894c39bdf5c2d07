// Process-wide state of the store's debugging entry points.
#include "kxelib/mda/mda_dbg_int.h"

int mda__EditMode = MDA_EDIT_EDITING;
std::FILE* mda__DbgInFile = nullptr;
MDA_DBGSUBS mda__DbgSubs = {};
int mda__DbgCallNum = 0;
