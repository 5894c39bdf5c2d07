// The OSM catalogue; the module registers it and nothing else.
#include "kxelib/osm/osm.h"

const char* const osm___Text[] = {
    " Out of memory\n",
    " NULL pointer\n",
    " No objects in stack\n",
};

const KXX_MESSAGE osm___Message[] = {
    {"NOMEMORY", KXX_EXC_NONE, 0},
    {"NULLPOINTER", KXX_EXC_NONE, 1},
    {"NOOBJECTS", KXX_EXC_NONE, 2},
};

extern const KXX_MODULE osm = kxx_Catalogue(OSM_ID, "OSM", osm___Text, osm___Message);

KXX_CODE osm_Initialize() {
    kxx__Register(osm);
    return 0;
}
