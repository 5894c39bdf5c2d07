#pragma once
// The export mapping (module AOMP, id 206): host elements read into host-entity records and made
// into DXF entities, with the attribute mapping every routine ends with.
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

inline constexpr int AOMP_ID = 206;
enum : KXX_CODE {
    AOMP_MEMORY_ERR = 0xce0001,
    AOMP_VLKGEO_GET_DITTO = 0xce0002,
    AOMP_VLKGEO_GENERIC_ERROR = 0xce0003,
    AOMP_VLKGEO_OLD_TEXT_WARNING = 0xce0004,
    AOMP_CONVERTED_3D_ELLIPSE = 0xce0005,
    AOMP_KATAKANA_TOO_LONG = 0xce0006,
};
extern const KXX_MODULE aomp;
extern OTM_TREE* aomp_DittoStackTree;

KXX_CODE aomp_Initialize();
void aomp_Terminate();
KXX_CODE aomp_MapAttributes(int options, int model, int element, MDA_PTR entity);
KXX_CODE aomp_SetSpaceFlag();
KXX_CODE aomp_MatrixToDXFExtVect(const double* matrix, double* extrusion);
MDA_PTR aomp_IsDuplicateEntity(int element);

// Mapping routines: (host element, mapping information record) -> message code.
KXX_CODE aomp_DrawPointToDXFPoint(int element, OLM_LIST* map_info);
KXX_CODE aomp_DrawLineToDXF(int element, OLM_LIST* map_info);
KXX_CODE aomp_SpacePointToDXFPoint(int element, OLM_LIST* map_info);
KXX_CODE aomp_SpaceLineToDXF(int element, OLM_LIST* map_info);
// The associated texts of a space element; none are exported yet.
KXX_CODE aomp_ProcessAssocText(int element, const double* matrix, OLM_LIST* map_info);
