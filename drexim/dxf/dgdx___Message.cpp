// The DGDX message family.
#include "dxf/dgdx.h"

// The position of a text is its identity: dgdx___Message refers to it by index from 0, so a text
// inserted or removed in the middle shifts every later one and the indexes there must follow. The
// parenthesised pair of literals is a single text, number 15, joined by the compiler.
extern const char* const dgdx___Text[] = {
    " Unexpected NULL memory pointer.\n",
    " Error allocating memory.\n",
    " Error reallocating memory.\n",
    " Invalid argument.\n",
    " Invalid entity form.\n",
    " Invalid combination of options.\n",
    " The GDX entity does not have a DXF entity representation.\n",
    " The GDX model specified is not a valid GDX model.\n",
    " Invalid model number specified.\n",
    " Invalid database pointer.\n",
    " The DXF entity does not have a GDX entity representation.\n",
    " The specified entity is not a DXF curve entity as required.\n",
    " The specified entity is not a DXF surface entity as required.\n",
    " The specified entity is not a GDX curve entity as required.\n",
    " The specified entity is not a GDX surface entity as required.\n",
    (" The GDX Composite Curve entity is discontinuous and, therefore, the corresponding DXF "
     "entity cannot be created.\n"),
    " The mapping of the GDX entity to/from the DXF entity is not currently supported.\n",
    " A DXF polyline having fewer than 2 vertices was found and ignored.\n",
    " Data for DXF curve type %s is invalid.  GDX nurb curve not created.\n",
};
// Each row gives a message's name, its exception class and the index of its text, so INVALID_FORM
// with 4 yields " Invalid entity form.". Only the two allocation failures carry KXX_EXC_MEMORY.
// INVALID_POLYCURVE uses text 18, whose %s needs a string argument.
extern const KXX_MESSAGE dgdx___Message[] = {
    {"NULL_MEMPTR", KXX_EXC_NONE, 0},
    {"MALLOC_ERR", KXX_EXC_MEMORY, 1},
    {"REALLOC_ERR", KXX_EXC_MEMORY, 2},
    {"INVALID_ARG", KXX_EXC_NONE, 3},
    {"INVALID_FORM", KXX_EXC_NONE, 4},
    {"INVALID_OPTIONS", KXX_EXC_NONE, 5},
    {"NO_DXF_ENTITY", KXX_EXC_NONE, 6},
    {"INVALID_GDX_MODEL", KXX_EXC_NONE, 7},
    {"INVALID_MODEL", KXX_EXC_NONE, 8},
    {"INVALID_PTR", KXX_EXC_NONE, 9},
    {"NO_GDX_ENTITY", KXX_EXC_NONE, 10},
    {"NOT_DXF_CURVE", KXX_EXC_NONE, 11},
    {"NOT_DXF_SURFACE", KXX_EXC_NONE, 12},
    {"NOT_GDX_CURVE", KXX_EXC_NONE, 13},
    {"NOT_GDX_SURFACE", KXX_EXC_NONE, 14},
    {"DISCONTINUOUS_COMP_CRV", KXX_EXC_NONE, 15},
    {"GDX_ENTITY_NOT_SUPPORTED", KXX_EXC_NONE, 16},
    {"INVALID_DXF_POLYLINE", KXX_EXC_NONE, 17},
    {"INVALID_POLYCURVE", KXX_EXC_NONE, 18},
};
// Binds the id, the name and both tables into the object that stands for the family.
extern const KXX_MODULE dgdx = kxx_Catalogue(DGDX_ID, "DGDX", dgdx___Text, dgdx___Message);
