// The AITX message family of the import driver, its xref tree and its option tests.
#include <cstring>

#include "aitx/aitx.h"
#include "axtx/axtx.h"

// Pairs the import's message texts with the names and severities that refer to them, and answers
// yes/no questions about the run's options. The two tables are joined into one module record at
// the end of the message part. The option tests share two small helpers and read the global
// configuration anew at each call, so an answer follows the configuration as it stands. A missing
// configuration or an unset option counts as "not set", giving 0.
extern const char* const aitx___Text[] = {
    " Error allocating memory.\n",
    " The DXF/DWG entity, %s, is not supported.\n",
    "+%<VLKGEOError>An error occurred while creating the VELKA model.\n",
    "+%<VLKGEOError>An error occurred while writing the VELKA model.\n",
    "+%<VLKGEOError>An error occurred while retrieving the VELKA DDNAME.\n",
    "+%<VLKGEOError>An error  occurred while retrieving the VELKA current draft.\n",
    "+%<VLKGEOError>An error occurred while creating a VELKA draft.\n",
    "+%<VLKGEOError>An error occurred while assigning the VELKA current draft.\n",
    "+%<VLKGEOError>This VLKGEO error occurred while calling the routine '%s' from the "
    "translator function '%s'.\n",
    "+%<VLKGEOError>There were problems creating the Velka model. Processing must be stopped.\n",
    " The DXF/DWG hatch entity is not supported in shape mode.\n",
    " The VLKGEO function used to read the dimension standard from the start model failed.  The "
    "ISO standard will be used.\n",
    " The VLKGEO function used to read the model units from the start model failed.  Millimeters "
    "will be used.\n",
    " The DXF model space dimension entity is not supported if the model space parameter is set to "
    "SPACE mode. The model space parameter must be set to DRAFT or VIEW to translate DXF model "
    "space dimension entities to VELKA.\n",
    " The DXF/DWG entity %s, handle %s, was left out.\n",
    " The DXF/DWG block %s, handle %s, is used by no insert and was left out.\n",
    " The DXF/DWG entity %s, handle %s, holds a real that cannot be read (\"%s\", group %d) and "
    "was left out.\n",
    " The owner (group 330) of the DXF/DWG entity %s, handle %s, is %s, handle %s, not the %s "
    "it lies in: it was read as an entity of the %s.\n",
    " The %d entities of the DXF/DWG layout %s were left out: %s.\n",
    " \nDXF/DWG Entities of the Spaces:\n\n"
    "Description                                  Imported   Left Out\n"
    "-----------------------------------------------------------------\n%s",
    " %-42s %10d %10d\n",
    " -----------------------------------------------------------------\n"
    "                                     Total %10d %10d\n",
    " \nDXF/DWG Entities Left Out:\n\n%s",
    " The DXF/DWG block %s lies %d blocks deep, deeper than the import nests details: its "
    "entities and those of the blocks it inserts were left out.\n",
};
// The last number is the position of the text in aitx___Text, counted by entries and not by source
// lines, because adjacent literals join into one. REAL_NOT_READ, 16, takes three strings and then
// an integer. A text put in the middle shifts the ones after it, so their numbers here must move
// too.
extern const KXX_MESSAGE aitx___Message[] = {
    {"MEMORY_ERR", KXX_EXC_MEMORY, 0},
    {"UNSUPPORTED_DXF_ENTITY", KXX_EXC_NONE, 1},
    {"VELKA_CREATE_ERR", KXX_EXC_NONE, 2},
    {"VELKA_WRITE_ERR", KXX_EXC_NONE, 3},
    {"VELKA_DDNAME_ERR", KXX_EXC_NONE, 4},
    {"VELKA_GET_CUR_DRAFT", KXX_EXC_NONE, 5},
    {"VELKA_CREATE_DRAFT", KXX_EXC_NONE, 6},
    {"VELKA_SET_CUR_DRAFT", KXX_EXC_NONE, 7},
    {"VLKGEO_GENERIC_ERROR", KXX_EXC_NONE, 8},
    {"VELKA_MODEL_CREATION", AXTX_EXC_SETUP, 9},
    {"DXF_HATCH_UNSUPPORTED_IN_SPACE", KXX_EXC_NONE, 10},
    {"VELKA_GET_DIM_STD", KXX_EXC_NONE, 11},
    {"VELKA_GET_UNITS", KXX_EXC_NONE, 12},
    {"DIMENSION_UNSUPPORTED_IN_SPACE", KXX_EXC_NONE, 13},
    {"ENTITY_LEFT_OUT", KXX_EXC_NONE, 14},
    {"UNUSED_BLOCK_LEFT_OUT", KXX_EXC_NONE, 15},
    {"REAL_NOT_READ", KXX_EXC_NONE, 16},
    {"OWNER_NOT_ITS_SPACE", KXX_EXC_NONE, 17},
    {"LAYOUT_LEFT_OUT", KXX_EXC_NONE, 18},
    {"SPACES_SUMMARY", KXX_EXC_NONE, 19},
    {"SPACES_COUNT", KXX_EXC_NONE, 20},
    {"SPACES_TOTAL", KXX_EXC_NONE, 21},
    {"LEFT_OUT_SUMMARY", KXX_EXC_NONE, 22},
    {"NESTING_CUT", KXX_EXC_NONE, 23},
};
// Without extern, a const at namespace scope would be local to this source file, and the module
// record could not be linked from elsewhere.
extern const KXX_MODULE aitx = kxx_Catalogue(AITX_ID, "AITX", aitx___Text, aitx___Message);

// Null until it is assigned. The getter hands out the pointer as it stands and builds no tree.
OTM_TREE* aitx_XrefTree = nullptr;
OTM_TREE* aitx__GetXrefTree() { return aitx_XrefTree; }

// Orders records by an unsigned 32-bit key in their first four bytes, copied out so that the
// record needs no alignment. The comparison avoids subtraction, which would wrap: 1 against
// 0xFFFFFFFF gives -1 here, while the difference would come out as 2.
int aitx_CmpXref(const void* a, const void* b) {
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y ? 0 : (x > y ? 1 : -1);
}

namespace {
// A null value matches nothing. The comparison is exact, so "SPACE" is not "space".
bool Equals(const char* value, const char* word) {
    return value != nullptr && std::strcmp(value, word) == 0;
}
// Taking the field as a member pointer keeps the null check of the import configuration in one
// place; the null it gives back becomes a plain "no" in Equals.
const char* Import(char* VLKCFG_IMPORT::*field) {
    return axtx_CfgInput != nullptr ? axtx_CfgInput->*field : nullptr;
}
}  // namespace

int aitx__IsSpaceOptionSet() { return Equals(Import(&VLKCFG_IMPORT::model_space), "space"); }
// Reads the same field as the space test, so at most one of the two holds; with another value
// neither does.
int aitx_IsViewOptionSet() { return Equals(Import(&VLKCFG_IMPORT::model_space), "view"); }
int aitx__IsCompositeOptionSet() {
    return Equals(Import(&VLKCFG_IMPORT::polyline_mapping), "composite");
}
int aitx_IsConceptOptionSet() {
    // The mode lies in the general configuration, which Import does not reach, hence the null
    // check of its own.
    return axtx_CfgGeneral != nullptr && Equals(axtx_CfgGeneral->mode, "concept");
}
int aitx__IsOutOfScaleOptionSet() {
    return axtx_CfgGeneral != nullptr && Equals(axtx_CfgGeneral->mode, "out_of_scale");
}
int aitx__IsFreeTextOptionSet() { return Equals(Import(&VLKCFG_IMPORT::text_scale_link), "free"); }
// Not the opposite of the free-text test: an unset or different value answers 0 to both.
int aitx__IsTextScaleLinkOptionSet() {
    return Equals(Import(&VLKCFG_IMPORT::text_scale_link), "link");
}
