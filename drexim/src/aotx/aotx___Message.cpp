// The AOTX message family of the export driver, its trees and its option tests.
#include <cstdint>
#include <cstring>
#include <new>

#include "aotx/aotx.h"
#include "axtx/axtx.h"

// The messages refer to these texts by position, so a new text belongs at the end. Adjacent
// literals join into one text: a comma missing between two texts would shift all that follow.
// `extern` is needed because a const at namespace scope is otherwise local to its file.
extern const char* const aotx___Text[] = {
    " Error allocating memory.\n",
    " The Velka entity, %s, is not supported.(jele = %d).\n",
    " An unsupported VELKA entity was encountered (type = %d (%d), jele = %d).\n",
    " The annotation type (%d) is not a standard type and will not be processed.\n",
    "+%<VLKGEOError>This VLKGEO error occurred while calling the routine '%s' from the\n"
    "translator function '%s'.\n",
    " Old text/dimensions are not processed. In order to translate this old text\nyou must "
    "execute the command /annd34 from interactive Velka first.\n",
    " The Velka Annotation Entity of type %d is not supported. (jele = %d).\n",
    " No element of the Velka model that lies in a view of a draft or in a geometric set makes an "
    "entity of the drawing: the export has nothing to write. A model imported with the model "
    "space parameter VIEW can be exported again.\n",
    " The Velka element %d (%s) is left out of the drawing: %s\n",
    " \nVELKA Elements Left Out:\n\n%s",
};
// The last number of each row is the index of its text above: LEFT_OUT_SUMMARY has 9, the tenth
// text.
extern const KXX_MESSAGE aotx___Message[] = {
    {"MEMORY_ERR", KXX_EXC_MEMORY, 0},
    {"UNSUPPORTED_VELKA_ENTITY", KXX_EXC_NONE, 1},
    {"INVALID_VELKA_ENT2", KXX_EXC_NONE, 2},
    {"INVALID_ANNOTATION_TYPE", KXX_EXC_NONE, 3},
    {"VLKGEO_GENERIC_ERROR", KXX_EXC_NONE, 4},
    {"INVALID_TEXT_DIMENSION_TYPE", KXX_EXC_NONE, 5},
    {"UNSUPPORTED_ANNOTATION_ENTITY", KXX_EXC_NONE, 6},
    {"NOTHING_TO_EXPORT", KXX_EXC_NONE, 7},
    {"ELEMENT_LEFT_OUT", KXX_EXC_NONE, 8},
    {"LEFT_OUT_SUMMARY", KXX_EXC_NONE, 9},
};
extern const KXX_MODULE aotx = kxx_Catalogue(AOTX_ID, "AOTX", aotx___Text, aotx___Message);

OTM_TREE* aotx_XrefTree = nullptr;
OTM_TREE* aotx_LayerMap = nullptr;
OTM_TREE* aotx_LayerTable = nullptr;
int aotx_ViewportID = 2;
long aotx_ElementsLost = 0;
// 0 means none is set. A value above 0 makes aotx_IsSpaceElement judge that element instead of the
// one it was asked about.
int aotx_Current_Dimension_System = 0;

OTM_TREE* aotx__GetXrefTree() { return aotx_XrefTree; }
OTM_TREE* aotx__GetLayerMap() { return aotx_LayerMap; }
OTM_TREE* aotx__GetLayerTable() { return aotx_LayerTable; }

namespace {
// Asked for every element: a first byte that differs settles it without the library's compare.
bool Is(const char* value, const char* word) {
    return value != nullptr && value[0] == word[0] && std::strcmp(value, word) == 0;
}
// Read afresh at each test, so a changed configuration counts at once. Without one, all the tests
// on it answer 0, the defaults included.
const VLKCFG_EXPORT* Export() { return axtx_CfgOutput; }
}  // namespace

int aotx__IsModelOptionSet() { return Export() && Is(Export()->draft, "model"); }
// Paper is the default: an absent value counts as the word, but an empty one does not.
int aotx__IsPaperOptionSet() {
    return Export() && (Export()->draft == nullptr || Is(Export()->draft, "paper"));
}
int aotx__IsNomapOptionSet() { return Export() && Is(Export()->draft, "nomap"); }
int aotx__IsViewOptionSet() { return Export() && Is(Export()->view_2d, "view"); }
// Explode is the default of view_2d in the same way, so an absent value gives explode and not
// view.
int aotx__IsExplodeOptionSet() {
    return Export() && (Export()->view_2d == nullptr || Is(Export()->view_2d, "explode"));
}
int aotx__IsProcessUnusedDetailOptionSet() {
    return Export() && Is(Export()->process_unused_detail, "yes");
}
int aotx__IsProcessUnusedSymbolOptionSet() {
    return Export() && Is(Export()->process_unused_symbol, "yes");
}
int aotx__IsConceptOptionSet() {
    const VLKCFG_GENERAL* g = axtx_CfgGeneral;
    return g != nullptr && (Is(g->mode, "concept") || Is(g->mode, "out_of_scale"));
}

// The 33 bytes are a name of up to 32 characters and its end. The tree carries the record of names
// seen in `user`. If that record can't be allocated the table still works, only without the
// shortcut; if the tree can't be made, the record is freed here.
OTM_TREE* aotx__NewLayerTable(OTM_COMPARE compare) {
    auto* seen = new (std::nothrow) AOTX_LAYER_NAMES_SEEN{};
    OTM_TREE* tree = otm_CreateTree(0, 33, compare, seen);
    if (tree == nullptr) delete seen;
    return tree;
}

// Meant for tables from aotx__NewLayerTable, as `user` is deleted as that type. The record goes
// first, while the tree that leads to it still exists.
void aotx__DeleteLayerTable(OTM_TREE* tree) {
    if (tree == nullptr) return;
    delete static_cast<AOTX_LAYER_NAMES_SEEN*>(tree->user);
    tree->user = nullptr;
    otm_DeleteTree(0, tree);
}

void aotx__AddLayerName(const char* name) {
    if (aotx_LayerTable == nullptr || name == nullptr) return;
    char key[33] = {};
    // strncpy writes no end when the name fills all 32 characters; the zeroed 33rd byte supplies
    // it. A name of 40 letters and another with the same first 32 become one key.
    std::strncpy(key, name, 32);
    // Every entity names its layer, most often one named a moment before: a name the table was
    // seen to hold is not looked up again.
    auto* seen = static_cast<AOTX_LAYER_NAMES_SEEN*>(aotx_LayerTable->user);
    char* slot = nullptr;
    if (seen != nullptr) {
        // An FNV-1a hash picks the slot. Two names that share a slot merely displace each other,
        // which costs a lookup in the tree and never a wrong answer, since the whole key is
        // compared. An empty slot looks like the empty name, so that name goes to the tree each
        // time.
        std::uint32_t hash = 2166136261u;
        for (const char* c = key; *c != '\0'; ++c)
            hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
        slot = seen->names[hash % seen->names.size()].data();
        if (slot[0] != '\0' && std::strcmp(slot, key) == 0) return;
    }
    // The lookup comes first so that a name is added once. If the add fails, the return keeps the
    // name out of the slot, which would otherwise claim a name the table lacks.
    if (otm_GetObject(OTM_QUIET, aotx_LayerTable, key) == nullptr &&
        otm_AddObject(0, aotx_LayerTable, key) == nullptr) {
        return;
    }
    if (slot != nullptr) std::memcpy(slot, key, sizeof key);
}
