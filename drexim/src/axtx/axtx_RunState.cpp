// The run state that the section checks read.
#include "axtx/axtx.h"

VLKCFG_INITIALIZE* axtx_CfgInitialize = nullptr;
VLKCFG_GENERAL* axtx_CfgGeneral = nullptr;
VLKCFG_IMPORT* axtx_CfgInput = nullptr;
VLKCFG_EXPORT* axtx_CfgOutput = nullptr;
int axtx_Deallocate = 0;
