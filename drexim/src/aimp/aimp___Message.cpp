// The AIMP and AICR message families of the import mapping, their start and stop, and the trees
// and mapping record the mapping routines share.
#include <cstring>

#include "aimp/aimp.h"
#include "aitx/aitx.h"

// Supplies two message catalogues and the shared state that lives between start and stop of the
// import mapping. Each message entry points to its text by index, and each catalogue is registered
// by its own initialize routine. The AIMP start also creates three trees, which the stop deletes
// and sets back to null, so the tree getters give null outside that span. The attribute stack
// travels separately, as a pointer stored in the user area of a mapping list. Adjacent literals
// join into one text, so a lost comma would merge two messages and shift every later index.
extern const char* const aimp___Text[] = {
    " Error allocating memory.\n",
    " The current form of the polyline (%d) is not supported in this mapping.\n",
    " The current polyline is has not been mapped due to a lack of point data.\n",
    "+%<VLKGEOError>This VLKGEO error occurred while calling the routine '%s' from the "
    "translator function '%s'.\n",
    " DXF text contains only blanks.  The entity will not be processed.\n",
    " DXF text that is not parallel to the XY plane cannot be processed.\n",
    " DXF curves that are not parallel to the XY plane cannot be processed.\n",
    " DXF layer %s cannot be added to the general filter.\n",
    " The DXF block, %s, is empty.\n",
    " A color pattern for color, %d, could not be found. The default pattern, %d, has been used "
    "instead.\n",
    " No color patterns were found in this project file.\n",
    " The block name, %s, is already in use as, %s.\nThis block name has been changed to %s.\nA "
    "Velka detail name can only be 16 characters long. If you want to preserve the block name, "
    "make it unique within the first 16 characters.\n",
    " Data for DXF curve type %s is invalid.  GDX nurb curve not created.\n",
    " This DXF viewport entity is not normal to the xy plane and is unsupported if the model "
    "space parameter is set to VIEW. The model space parameter must be set to SPACE to translate "
    "this DXF viewport to VELKA.\n",
    " The DXF block, %s, inserts itself. The insert has been left out.\n",
    " The DXF block, %s, is nested more than %d blocks deep. The insert has been left out.\n",
    " The DXF insert %s refers to no block of the file. The insert has been left out.\n",
    " The DXF insert %s has an array of %d rows and %d columns, more than %d copies. The insert "
    "has been left out.\n",
    " The DXF leader %s has %d vertices, fewer than the 2 a leader needs. The leader has been left "
    "out.\n",
    " The DXF tolerance %s holds no geometric characteristic symbol. The tolerance has been left "
    "out.\n",
    " The DXF dimension %s refers to no block of the file. The dimension has been left out.\n",
    " A text of the DXF dimension %s is %d characters long, more than Velka holds. Only its first "
    "%d characters have been kept.\n",
    " The fill %s of the DXF hatch %s is no pattern of the Velka model. Only the boundary of the "
    "hatch has been kept.\n",
};
// The last number is the position in the text array, so a text inserted in the middle means
// renumbering every entry after it. For example, VIEWPORT_UNSUPPORTED has 13 and takes the
// fourteenth text.
extern const KXX_MESSAGE aimp___Message[] = {
    {"MEMORY_ERR", KXX_EXC_MEMORY, 0},
    {"POLYLINE_NOT_MAPPED", KXX_EXC_NONE, 1},
    {"INVALID_POLYLINE", KXX_EXC_NONE, 2},
    {"VLKGEO_GENERIC_ERROR", KXX_EXC_NONE, 3},
    {"BLANK_DXF_TEXT", KXX_EXC_NONE, 4},
    {"TEXT_ON_SKEWED_PLANE", KXX_EXC_NONE, 5},
    {"CURVE_ON_SKEWED_PLANE", KXX_EXC_NONE, 6},
    {"LAYER_NOT_IN_FILTER", KXX_EXC_NONE, 7},
    {"EMPTY_BLOCK", KXX_EXC_NONE, 8},
    {"PATTERN_NOT_FOUND", KXX_EXC_NONE, 9},
    {"NO_COLOR_PATTERNS_FOUND", KXX_EXC_NONE, 10},
    {"IDENTICAL_BLOCK_NAME", KXX_EXC_NONE, 11},
    {"INVALID_POLYCURVE", KXX_EXC_NONE, 12},
    {"VIEWPORT_UNSUPPORTED", KXX_EXC_NONE, 13},
    {"RECURSIVE_BLOCK", KXX_EXC_NONE, 14},
    {"BLOCK_TOO_DEEP", KXX_EXC_NONE, 15},
    {"MISSING_BLOCK", KXX_EXC_NONE, 16},
    {"ARRAY_TOO_LARGE", KXX_EXC_NONE, 17},
    {"INVALID_LEADER", KXX_EXC_NONE, 18},
    {"TOLERANCE_WITHOUT_SYMBOL", KXX_EXC_NONE, 19},
    {"DIMENSION_WITHOUT_BLOCK", KXX_EXC_NONE, 20},
    {"DIMENSION_TEXT_TOO_LONG", KXX_EXC_NONE, 21},
    {"HATCH_FILL_LEFT_OUT", KXX_EXC_NONE, 22},
};
extern const KXX_MODULE aimp = kxx_Catalogue(AIMP_ID, "AIMP", aimp___Text, aimp___Message);

// The placeholders fix the number, type and order of the values a caller passes; TEXT_CUT, for
// instance, takes a handle and then three integers.
extern const char* const aicr___Text[] = {
    " Error allocating memory.\n",
    "+%<VLKGEOError>This VLKGEO error occurred while calling the routine '%s' from the "
    "translator function '%s'.\n",
    " A line with coincident endpoints was encountered and will not be translated.\n",
    " The specified graphism, %s, was not found or there was a problem retrieving this graphism "
    "from the current project file. Please make sure that this graphism exists in the current "
    "project file and there aren't any project file conflicts.\n",
    " The minimum text height in Velka is 0.2mm. The resulting text in Velka will have this "
    "minimum height. The offending text is : %s\n",
    " DXFVLK is unable to create the geometry for an AutoCAD hatching boundry. The hatching "
    "pattern will be omitted.\n",
    " A line of the text of the DXF/DWG entity with handle %s holds %d characters, more than the "
    "%d of a Velka text line: it goes on in the lines after it.\n",
    " The text of the DXF/DWG entity with handle %s has %d lines, more than the %d of a Velka "
    "text: its last %d lines were left out.\n",
    " The text of the DXF/DWG entity with handle %s holds %d characters that the Velka character "
    "set cannot hold, the first U+%04X: each became \"_\".\n",
};
// The indexes count from 0 again and are independent of the AIMP ones: VLKGEO_GENERIC_ERROR is 1
// here but 3 there, so an error must be posted with the identifier of its own family.
extern const KXX_MESSAGE aicr___Message[] = {
    {"MEMORY_ERR", KXX_EXC_MEMORY, 0},
    {"VLKGEO_GENERIC_ERROR", KXX_EXC_NONE, 1},
    {"COINCIDENT_POINT_LINE", KXX_EXC_NONE, 2},
    {"GRAPHISM_NOT_FOUND", KXX_EXC_NONE, 3},
    {"MINIMUM_TEXT_HEIGHT", KXX_EXC_NONE, 4},
    {"HATCHING_BOUNDRY_PROBLEM", KXX_EXC_NONE, 5},
    {"TEXT_LINE_SPLIT", KXX_EXC_NONE, 6},
    {"TEXT_CUT", KXX_EXC_NONE, 7},
    {"CHARACTERS_NOT_HELD", KXX_EXC_NONE, 8},
};
extern const KXX_MODULE aicr = kxx_Catalogue(AICR_ID, "AICR", aicr___Text, aicr___Message);

// The three trees are owned here: made in aimp_Initialize and deleted in aimp_Terminate.
OTM_TREE* aimp_ColorTree = nullptr;
OTM_TREE* aimp_DetailNameTree = nullptr;
OTM_TREE* aimp_MtextTree = nullptr;
// While this is not 0, aimp__IncrementVelkaEntityCount returns success without counting or
// allocating anything.
int aimp_TemporaryEntity = 0;
// The kind that aimp__RemoveText deletes, passed this way because the traversal callback receives
// only an entity pointer. At -1 the callback does nothing, so it must be set back after each
// traversal.
int TEMP_GLOBAL_TF = -1;

namespace {
// Reads the 32-bit word at byte 4 * k, so word 1 is bytes 4 to 7. Copying the bytes avoids any
// demand on the alignment or type of the object.
int Word(const void* object, int k) {
    std::int32_t v = 0;
    std::memcpy(&v, static_cast<const char*>(object) + 4 * k, sizeof v);
    return v;
}
// Compares instead of subtracting, because a difference such as 2147483647 - (-1) would overflow
// and could give the wrong order.
int CompareWords(int a, int b) { return a == b ? 0 : (a > b ? 1 : -1); }
int aimp__CmpColor(const void* a, const void* b) { return CompareWords(Word(a, 0), Word(b, 0)); }
int aimp__CmpDetailName(const void* a, const void* b) {
    // Names that agree in their first 16 characters are the same key: ABCDEFGHIJKLMNOPQ and
    // ABCDEFGHIJKLMNOPR compare equal. A shorter name ends at its null.
    return std::strncmp(static_cast<const char*>(a), static_cast<const char*>(b), 16);
}
// Ordered by the second word, unlike the colour tree, so a search key must carry its value there.
int aimp__CmpMtext(const void* a, const void* b) { return CompareWords(Word(a, 1), Word(b, 1)); }
}  // namespace

// Must be paired with aimp_Terminate: a second start without it would overwrite the tree pointers
// and lose the old trees.
KXX_CODE aimp_Initialize() {
    kxx__Register(aimp);
    // Clears what an earlier run may have left before new entities are mapped.
    aimp__ForgetMappedAttributes();
    aimp_ColorTree = otm_CreateTree(0, 8, aimp__CmpColor, nullptr);
    // An entry has 17 bytes, one more than the 16 characters compared.
    aimp_DetailNameTree = otm_CreateTree(0, 17, aimp__CmpDetailName, nullptr);
    aimp_MtextTree = otm_CreateTree(0, 8, aimp__CmpMtext, nullptr);
    return 0;
}

KXX_CODE aimp_Terminate() {
    // The details are forgotten while the trees still exist.
    aimp__ForgetDetails();
    aimp__ForgetMappedAttributes();
    // The loop goes over the addresses of the globals, so the reset to null reaches the globals
    // themselves. Together with the null test this lets a repeated stop pass over trees already
    // deleted.
    for (OTM_TREE** tree : {&aimp_ColorTree, &aimp_DetailNameTree, &aimp_MtextTree}) {
        if (*tree != nullptr) otm_DeleteTree(0, *tree);
        *tree = nullptr;
    }
    return 0;
}

KXX_CODE aicr_Initialize() {
    kxx__Register(aicr);
    return 0;
}
// The AICR start only registers messages and creates nothing that would have to be released here.
KXX_CODE aicr_Terminate() { return 0; }

OTM_TREE* aimp__GetColorTree() { return aimp_ColorTree; }
OTM_TREE* aimp__GetDetailNameTree() { return aimp_DetailNameTree; }

// Gives null both when there is no list or user area and when the stored pointer is null, so
// callers cannot tell these apart.
OLM_LIST* aimp__AttrStack(OLM_LIST* map_info) {
    OLM_LIST* stack = nullptr;
    if (map_info != nullptr && map_info->user != nullptr) {
        // The user area holds the pointer itself as bytes, so it must be at least as large as a
        // pointer.
        std::memcpy(&stack, map_info->user, sizeof stack);
    }
    return stack;
}
// Stores only the address, not the contents of the stack, which must therefore outlive its use
// through this list. Without a list or user area nothing is stored and nothing is reported.
void aimp__SetAttrStack(OLM_LIST* map_info, OLM_LIST* stack) {
    if (map_info != nullptr && map_info->user != nullptr) {
        std::memcpy(map_info->user, &stack, sizeof stack);
    }
}

int aimp_IsDuplicateEntity(MDA_PTR entity) {
    OTM_TREE* tree = aitx__GetXrefTree();
    if (tree == nullptr) return 0;
    // The entity is narrowed to 32 bits for the first word of the key; the second word stays 0.
    const std::int32_t key[2] = {static_cast<std::int32_t>(entity), 0};
    // The search is asked to be quiet, since an entity that is not in the tree is an ordinary
    // case.
    const void* found = otm_GetObject(OTM_QUIET, tree, key);
    // The answer is the second word of the entry found, not merely 1, and an entry holding 0 there
    // reads the same as no entry.
    return found != nullptr ? Word(found, 1) : 0;
}
