// The AOMP message family of the export mapping, its start and stop.
#include "aomp/aomp.h"
#include "aomp/aomp_blocks.h"
#include "kxelib/mpm/mpm.h"

// Holds the message texts and codes of the export mapping and starts and stops its shared state,
// the ditto tree and the taken block names. Starting registers the catalogue built from both
// tables; stopping deletes the tree.
extern const char* const aomp___Text[] = {
    " Error allocating memory.\n",
    "+%<VLKGEOError>An error occurred while retrieving data from ditto %d.\n",
    "+%<VLKGEOError>This VLKGEO error occurred while calling the routine '%s' from the "
    "translator function '%s'.\n",
    " This old text/dimension entity cannot be converted to a new text/dimension and will not be "
    "translated.\n",
    " The VELKA Space Ellipse (jele = %d) has been converted to a DXF 3D Polyline for AutoCAD "
    "compatibility.\n",
    " A katakana string is too long to translate to DXF.  It will be truncated.\n",
    " The Velka element (jele = %d) is placed within itself and is not translated again.\n",
    " The Velka element (jele = %d) is nested too deeply and is not translated.\n",
    " The axes of the plane of the Velka element (jele = %d) are zero or parallel: it has no "
    "place in the drawing and is not translated.\n",
    " A value of the element is not a finite number.\n",
    " The element has no extent: a radius of zero or less, or too few points.\n",
};
// The last number is the index of the message's text in aomp___Text: NOT_FINITE has 9, the tenth
// string. A text inserted in the middle shifts every later index.
extern const KXX_MESSAGE aomp___Message[] = {
    {"MEMORY_ERR", KXX_EXC_MEMORY, 0},
    {"VLKGEO_GET_DITTO", KXX_EXC_NONE, 1},
    {"VLKGEO_GENERIC_ERROR", KXX_EXC_NONE, 2},
    {"VLKGEO_OLD_TEXT_WARNING", KXX_EXC_NONE, 3},
    {"CONVERTED_3D_ELLIPSE", KXX_EXC_NONE, 4},
    {"KATAKANA_TOO_LONG", KXX_EXC_NONE, 5},
    {"PLACED_IN_ITSELF", KXX_EXC_NONE, 6},
    {"NESTED_TOO_DEEP", KXX_EXC_NONE, 7},
    {"PLANE_WITHOUT_NORMAL", KXX_EXC_NONE, 8},
    {"NOT_FINITE", KXX_EXC_NONE, 9},
    {"DEGENERATE", KXX_EXC_NONE, 10},
};
extern const KXX_MODULE aomp = kxx_Catalogue(AOMP_ID, "AOMP", aomp___Text, aomp___Message);

// Null whenever no tree exists; start and stop both test this.
OTM_TREE* aomp_DittoStackTree = nullptr;

namespace {
// Orders items by their leading 32-bit integer. Comparing avoids the overflow a subtraction could
// give, as with 2147483647 and -1.
int CompareFirstWord(const void* a, const void* b) {
    const auto x = *static_cast<const std::int32_t*>(a);
    const auto y = *static_cast<const std::int32_t*>(b);
    return x == y ? 0 : (x > y ? 1 : -1);
}
}  // namespace

KXX_CODE aomp_Initialize() {
    kxx__Register(aomp);
    // Names taken by an earlier export become free again.
    aomp__ForgetBlockNames();
    // A repeated start without a stop keeps the existing tree and its contents.
    if (aomp_DittoStackTree == nullptr) {
        aomp_DittoStackTree = otm_CreateTree(0, 8, CompareFirstWord, nullptr);
    }
    return 0;
}

void aomp_Terminate() {
    if (aomp_DittoStackTree != nullptr) otm_DeleteTree(0, aomp_DittoStackTree);
    // Lets a second stop do nothing and the next start create a new tree.
    aomp_DittoStackTree = nullptr;
}
