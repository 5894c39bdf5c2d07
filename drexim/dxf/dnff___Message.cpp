// The DNFF message family.
#include "dxf/dnff.h"

// The texts are found by position, so a new one belongs at the end, together with its entry in
// dnff___Message; one put in the middle would shift the texts of the messages after it. The %
// fields have to agree with the arguments given where a message is raised.
extern const char* const dnff___Text[] = {
    " Unexpected NULL memory pointer.\n",
    " Error allocating memory.\n",
    " Error reallocating memory.\n",
    " Invalid argument.\n",
    " Invalid combination of options.\n",
    " Error using OTM tree.\n",
    " Error opening the file '%s'.\n",
    " No entities were found.  'ENTITIES' section will be empty.\n",
    " No tables were found.  'TABLES' section will be empty.\n",
    " The %s Table name %s was not found.  Defaulting to the first entry.\n",
    " There was an error traversing the name tree... \n...The name values may be incorrect.\n",
    " Error creating the entity lists.\n",
    " Couldn't add the entity #%ld.  Type:Form = (%ld:%ld).\n",
    " Couldn't find the entity #%ld.  Type:Form = (%ld:%ld).\nEntry not removed from list.\n",
    " More than 1 system variable entities (DXF_HEADER) were found.\n",
    " Invalid entry (%ld:%ld) was found and was not processed.\n",
    " A DXF version 13 entity was found and was not processed.\n(db_ptr #%ld, type %ld, form %ld)\n",
    "+There were problem formatting Entity %<PTR>.\n",
    " There were problems formatting the file %s.\n",
    "+Error in Hatch %<PTR>. Boundary Path cannot contain both Polyline and\nSegment data.\n",
    " Could not resolve the header variable %s.\nFormatting halted.\n",
};
// The last number of each entry is the index of its text: TREE_ERR has 5, the OTM tree text, which
// is the error raised when a new handle cannot be kept.
extern const KXX_MESSAGE dnff___Message[] = {
    {"NULL_MEMPTR", KXX_EXC_NONE, 0},
    {"MALLOC_ERR", KXX_EXC_MEMORY, 1},
    {"REALLOC_ERR", KXX_EXC_MEMORY, 2},
    {"INVALID_ARG", KXX_EXC_NONE, 3},
    {"INVALID_OPTIONS", KXX_EXC_NONE, 4},
    {"TREE_ERR", KXX_EXC_NONE, 5},
    {"OPEN_ERROR", KXX_EXC_NONE, 6},
    {"NO_ENTITY_FOUND", KXX_EXC_NONE, 7},
    {"NO_TABLES_FOUND", KXX_EXC_NONE, 8},
    {"NAME_NOT_FOUND", KXX_EXC_NONE, 9},
    {"NAME_TRAVERSAL_ERROR", KXX_EXC_NONE, 10},
    {"LIST_ERROR", KXX_EXC_NONE, 11},
    {"ADD_ERROR", KXX_EXC_NONE, 12},
    {"REMOVE_ERROR", KXX_EXC_NONE, 13},
    {"TOO_MANY_HEADERS", KXX_EXC_NONE, 14},
    {"INVALID_ENTRY", KXX_EXC_NONE, 15},
    {"VERSION_13_ENTITY_FOUND", KXX_EXC_NONE, 16},
    {"ENT_WRITE_ERR", KXX_EXC_NONE, 17},
    {"FILE_ERR", KXX_EXC_NONE, 18},
    {"BAD_HATCH", KXX_EXC_NONE, 19},
    {"HEADER_RESOLUTION", KXX_EXC_NONE, 20},
};
// `extern` gives these constants external linkage, which a const at namespace scope would
// otherwise lack.
extern const KXX_MODULE dnff = kxx_Catalogue(DNFF_ID, "DNFF", dnff___Text, dnff___Message);

// The drawing and the kit records that the format functions fill in turn. They are shared, so one
// item must be stored before the next is filled.
DNFF_STATE dnff_g{};
// While this is null, handles of entities outside the first model met are neither found nor kept.
OTM_TREE* dnff__EntHandleTree = nullptr;
// The handle given out for a null entity pointer.
AdHandle dnff__ZeroHandle{};
MDA_ENTITY_LIST* dnff__EntityList = nullptr;
DXFI_ENTITY_FUNC dnff__Link = nullptr;
// At 1, viewports keep their stored status flags instead of having them rebuilt.
int dnff__VportFlags = 0;
int dnff__MultiPspaces = 0;
// Non-zero lets viewports that belong to a block be formatted; at 0 they are passed over.
int dnff__processing_blocks = 0;
int dnff__default_viewport_created = 0;
int dnff__HeaderCount = 0;
