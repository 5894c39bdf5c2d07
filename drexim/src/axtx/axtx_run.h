#pragma once
// The run state of a translation and its start and end.
#include "axtx/axtx.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

extern int axtx_DXFModel;
extern int axtx_VELKAModel;
extern int axtx_GDXModel;
extern char axtx_ConfigFile[256];
extern double axtx_TOLCV, axtx_TOLPT, axtx_TOLIN, axtx_SAG, axtx_DIST, axtx_MDLDIM,
    axtx_MinArcRad, axtx_MinArcLen;
extern OLM_LIST* axtx_EntityList;
extern OLM_LIST* axtx_ModelEntityList;
extern OLM_LIST* axtx_ModelLeaderList;
extern OLM_LIST* axtx_PaperEntityList;
extern OLM_LIST* axtx_ViewportList;
extern OLM_LIST* axtx_LayerList;
extern OLM_LIST* axtx_MapInfo;
extern OTM_TREE* axtx_BlockTree;

// Resets the run state: no records, tables, lists or trees, the model numbers -1.
void axtx__InitGlobalVars();
// Starts a run from its argument vector; 0, a trapped class's status (1 file I/O, 2 memory,
// 3 file, 4 setup) or the code of a failing step.
KXX_CODE axtx_Initialize(int argc, const char* const* argv);
// Releases everything the run made; 0 or the code of its first failure.
KXX_CODE axtx_Terminate();
