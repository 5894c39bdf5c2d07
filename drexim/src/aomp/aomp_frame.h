#pragma once
// The frame every geometric mapping routine runs: a host-entity record of the element's kind is
// allocated and read, the DXF entity made from it, its attributes mapped and its handle listed;
// the record is entered in the host-entity model whatever happened, so the element is counted.
#include "aomp/aomp.h"

using AOMP_READER = KXX_CODE (*)(int element, void* entity);
// Makes the DXF entity of a read record into *made; 0 or the failing code.
using AOMP_MAKER = KXX_CODE (*)(void* record, const double* matrix, MDA_PTR* made);

// `source` names the routine for the cleanup report (such as src/aomp/aomp_DrawLineToDXF).
// Without `count_failed` an element whose entity was not made is not counted.
KXX_CODE aomp__MapElement(int element, OLM_LIST* map_info, MDA_TF kind, AOMP_READER reader,
                          AOMP_MAKER maker, bool space, const char* source,
                          bool count_failed = true);
// As aomp__MapElement for the entities that record the host element they come from.
using AOMP_ORIGIN_MAKER = KXX_CODE (*)(void* record, const double* matrix, int element,
                                       MDA_PTR* made);
KXX_CODE aomp__MapElement(int element, OLM_LIST* map_info, MDA_TF kind, AOMP_READER reader,
                          AOMP_ORIGIN_MAKER maker, bool space, const char* source);
// As aomp__MapElement for the kinds whose data the counting record does not hold: `maker` reads
// the element itself.
using AOMP_ELEMENT_MAKER = KXX_CODE (*)(int element, OLM_LIST* map_info, MDA_PTR* made);
KXX_CODE aomp__MapElementData(int element, OLM_LIST* map_info, MDA_TF kind,
                              AOMP_ELEMENT_MAKER maker, bool space, const char* source);
// The placement matrix of the element being mapped (the mapping record's 96-byte buffer).
const double* aomp__Placement(OLM_LIST* map_info);

// The frame of circles and conics in space: their texts come after the entity, mapped through the
// matrix the maker leaves in `texts`, and the default attributes the maker pushed are popped at
// the end whatever happened.
struct AOMP_PLANE_STATE {
    int element = 0;
    bool pushed = false;
    double texts[12];
};
using AOMP_PLANE_MAKER = KXX_CODE (*)(void* record, AOMP_PLANE_STATE* state, MDA_PTR* made);
KXX_CODE aomp__MapPlaneElement(int element, OLM_LIST* map_info, MDA_TF kind, AOMP_READER reader,
                               AOMP_PLANE_MAKER maker, const char* source);
// The extrusion direction and world-to-object matrix of the element's plane
// (aomp_PlaneToDXFExtVect); a plane without a normal is named in the run log.
KXX_CODE aomp__PlaneExtrusion(const double* plane, const AOMP_PLANE_STATE* state, double* matrix,
                              double* extrusion);
// Pushes a copy of the front default-attribute record carrying an extrusion direction; 0 or the
// code of a failing copy or push.
KXX_CODE aomp__PushExtrusion(const double* extrusion, AOMP_PLANE_STATE* state);
