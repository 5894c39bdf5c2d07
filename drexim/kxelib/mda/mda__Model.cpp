// Process-wide state of the entity store.
#include "kxelib/mda/mda_int.h"

MDA_MODEL mda__Model[kMdaModelSlots];
MDA_MODEL* mda__CurModel = nullptr;
int mda__CurModelNum = 0;
std::uint32_t mda__DefCacheStat = 0;
std::int32_t mda__CacheCursor = 0;
OLM_LIST* mda__AppDataList = nullptr;
std::int32_t mda__AppTables[kMdaModelSlots] = {};
std::FILE* mda__DbgFile = nullptr;
MDA_SPARE_BLOCKS mda__Spare = {};
void* mda__TraverseAddr = nullptr;

// The save or restore of a saved model file in progress.
std::FILE* mda__SMFile = nullptr;
char* mda__SMBuf = nullptr;
char* mda__SMBufPtr = nullptr;
int mda__SMCurCol = 0;
int mda__SMNumFields = 0;
int mda__SMModels[1] = {};
int mda__SMNumModels = 0;
OTM_TREE* mda__SMTree = nullptr;
const char* mda__SMName = nullptr;
KXX_CODE mda__SMError = 0;
MDA_SMLEVEL mda__SMStack[kMdaSMStack] = {};
int mda__SMStackPtr = 0;
