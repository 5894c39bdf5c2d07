// Process-wide state of the entity store.
#include "kxelib/mda/mda_int.h"

MDA_MODEL mda__Model[kMdaModelSlots];
MDA_MODEL* mda__CurModel = nullptr;
int mda__CurModelNum = 0;
std::uint32_t mda__DefCacheStat = 0;
std::int32_t mda__CacheCursor = 0;
OLM_LIST* mda__AppDataList = nullptr;
std::FILE* mda__DbgFile = nullptr;
void* mda__TraverseAddr = nullptr;
