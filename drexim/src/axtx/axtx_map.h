#pragma once
// Mapping tables of the translator: colours, line types, widths, fonts, layers and patterns,
// each read from its file into a tree keyed by the side the run translates from.
#include <cstdint>

#include "axtx/axtx.h"
#include "kxelib/otm/otm.h"

extern const DDF vlkatt_ddf;
inline constexpr MDA_TF AXTX_TF_COLOR = ddf_MakeTF(0, 0);
inline constexpr MDA_TF AXTX_TF_LINE_TYPE = ddf_MakeTF(0, 1);
inline constexpr MDA_TF AXTX_TF_LINE_WIDTH = ddf_MakeTF(0, 2);
inline constexpr MDA_TF AXTX_TF_CHARACTER_FONT = ddf_MakeTF(0, 3);
inline constexpr MDA_TF AXTX_TF_LAYER = ddf_MakeTF(0, 4);
inline constexpr MDA_TF AXTX_TF_PATTERN = ddf_MakeTF(0, 5);
inline constexpr MDA_TF AXTX_TF_COLOR_WIDTH = ddf_MakeTF(0, 6);
inline constexpr MDA_TF AXTX_TF_INT_INT = ddf_MakeTF(1, 1);
inline constexpr MDA_TF AXTX_TF_INT_DOUBLE = ddf_MakeTF(1, 2);
inline constexpr MDA_TF AXTX_TF_INT_STRING = ddf_MakeTF(1, 3);
inline constexpr MDA_TF AXTX_TF_STRING_STRING = ddf_MakeTF(3, 3);

// The record of every kind: the rows, in file order.
struct AXTX_ATT_ENTITY {
    MDA_ENTITY_HEADER h;
    void* table;
};

// Options of the build and the look-up: the direction of the run (export when absent).
enum : int { AXTX_MAP_IMPORT = 1 };

// The run's mapping trees; none until read.
extern OTM_TREE* axtx_ColorTable;
extern OTM_TREE* axtx_LineTypeTable;
extern OTM_TREE* axtx_LineWidthTable;
extern OTM_TREE* axtx_CharacterFontTable;
extern OTM_TREE* axtx_LayerTable;
extern OTM_TREE* axtx_PatternTable;
extern OTM_TREE* axtx_ColorWidthTable;

// Builds the tree of one kind from a table file into *tree; 0 or the parser's message code.
KXX_CODE axtx__BuildAttributeTable(int options, const char* file, MDA_TF kind, OTM_TREE** tree);
// Builds the six trees the general parameters name (INVALID_TABLE for one that cannot be read).
KXX_CODE axtx__ReadMappingTables();
// Deletes a tree with the texts it owns; *tree becomes none.
void axtx__DeleteAttributeTable(OTM_TREE** tree);
// The value a key maps to. Keys and results are passed by address for numbers (const int32*,
// const double*) and as the text itself for texts (const char*). A key missing from the table is
// reported once and mapped to the table's default from then on.
const void* axtx__GetAttribute(int options, OTM_TREE* tree, MDA_TF kind, const void* key);
// 1 when the key is in the table, without report or default.
int axtx__HasAttribute(OTM_TREE* tree, MDA_TF kind, const void* key);
// The host value of a DXF name of an externally referenced drawing ("drawing$0$name"): the
// look-up of the name after "$0$"; the table's default for any other name.
const void* axtx__GetXRefAttribute(OTM_TREE* tree, MDA_TF kind, const char* key);
