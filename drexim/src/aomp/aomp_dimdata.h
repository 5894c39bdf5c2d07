#pragma once
// The component records of the annotation being exported (kinds 10000:1 to 10000:8 of the
// host-entity model): extension lines, dimension lines, symbols, texts, parents, frames, masks and
// further geometric components, each a count and an array chained to its record. Every point is
// already in drawing-file coordinates when a reader has stored it.
#include <cstdint>

#include "kxelib/ddf/ddf.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/olm/olm.h"

// A segment of a symbol, frame or mask. def_pnts holds three points (x, y): pnt_type 1 a line
// from the first to the second, 2 an arc from the first (start) to the second (end) about the
// third (centre), 3 a curve held by the annotation itself.
struct VLK_DIM_SEGMENT {
    std::int32_t pnt_type;
    double def_pnts[6];
};
struct VLK_EXT_LINE {
    std::int32_t color, pnt_type;
    double oblique_ang;
    double def_pnts[6];
};
struct VLK_DIM_LINE {
    std::int32_t color, comp_type, pnt_type;
    double def_pnts[6];
};
// x_pos and y_pos are the host's values as read (not mapped); pnt_type is never set.
struct VLK_DIM_SYMBOL {
    std::int32_t outline_color, interior_color, comp_type, comp_num, symbol_type, pnt_type, contour;
    double thickness, vertex_ang, implant_ang, x_pos, y_pos;
    MDA_COUNT num_segments;
    VLK_DIM_SEGMENT* segments;
};
// One text of an annotation (filled by the text reader).
struct VLK_DIM_TEXT {
    std::int32_t text_type;
    char text[1024];
    char font[9];
    char graphism[17];
    std::int32_t pnt_type;
    double def_pnt[2];
    double str_length, chr_height, oblique_ang, chr_spacing, rotang;
    std::int32_t font_spacing, hor_mirror, ver_mirror, lin_writing_dir, color, orig_str_length;
    double aln_pnt[2];
    double view_scale;
};
struct VLK_DIM_PARENT {
    std::int32_t par_type, par_jele;
};
struct VLK_DIM_FRAME {
    std::int32_t frame_type, con_color, int_color, con_texture, text_jele;
    double thickness;
    MDA_COUNT num_segments;
    VLK_DIM_SEGMENT* segments;
};
struct VLK_DIM_MASK {
    std::int32_t mask_type, text_jele;
    MDA_COUNT num_segments;
    VLK_DIM_SEGMENT* segments;
};
struct VLK_DIM_GEOM_COMP {
    std::int32_t comp_type, color, texture;
    double thickness;
    std::int32_t pnt_type;
    double def_pnts[6];
};

// The records: a count and its array (absent while the count is 0).
struct VLK_EXT_LINE_DATA {
    MDA_ENTITY_HEADER h;
    MDA_COUNT num_ext_lines;
    VLK_EXT_LINE* ext_lines;
};
struct VLK_DIM_LINE_DATA {
    MDA_ENTITY_HEADER h;
    MDA_COUNT num_dim_lines;
    VLK_DIM_LINE* dim_lines;
};
struct VLK_DIM_SYMBOL_DATA {
    MDA_ENTITY_HEADER h;
    MDA_COUNT num_symbols;
    VLK_DIM_SYMBOL* symbols;
};
struct VLK_DIM_TEXT_DATA {
    MDA_ENTITY_HEADER h;
    MDA_COUNT num_texts;
    VLK_DIM_TEXT* texts;
};
struct VLK_DIM_PARENT_DATA {
    MDA_ENTITY_HEADER h;
    MDA_COUNT num_parents;
    VLK_DIM_PARENT* parents;
};
struct VLK_DIM_FRAME_DATA {
    MDA_ENTITY_HEADER h;
    MDA_COUNT num_frames;
    VLK_DIM_FRAME* frames;
};
struct VLK_DIM_MASK_DATA {
    MDA_ENTITY_HEADER h;
    MDA_COUNT num_masks;
    VLK_DIM_MASK* masks;
};
struct VLK_DIM_GEOM_COMP_DATA {
    MDA_ENTITY_HEADER h;
    MDA_COUNT num_comps;
    VLK_DIM_GEOM_COMP* comps;
};

inline constexpr MDA_TF VLK_TF_EXT_LINE_DATA = ddf_MakeTF(10000, 1);
inline constexpr MDA_TF VLK_TF_DIM_LINE_DATA = ddf_MakeTF(10000, 2);
inline constexpr MDA_TF VLK_TF_DIM_SYMBOL_DATA = ddf_MakeTF(10000, 3);
inline constexpr MDA_TF VLK_TF_DIM_TEXT_DATA = ddf_MakeTF(10000, 4);
inline constexpr MDA_TF VLK_TF_DIM_PARENT_DATA = ddf_MakeTF(10000, 5);
inline constexpr MDA_TF VLK_TF_DIM_FRAME_DATA = ddf_MakeTF(10000, 6);
inline constexpr MDA_TF VLK_TF_DIM_MASK_DATA = ddf_MakeTF(10000, 7);
inline constexpr MDA_TF VLK_TF_DIM_GEOM_COMP_DATA = ddf_MakeTF(10000, 8);

// The records of the annotation being exported (0 while none is), and how deeply annotation
// exports are nested: the records are read and freed at depth 1 only.
extern void* AOMP_ExtLines;
extern void* AOMP_DimLines;
extern void* AOMP_DimSymbols;
extern void* AOMP_DimTexts;
extern void* AOMP_DimParents;
extern void* AOMP_DimFrames;
extern void* AOMP_DimMasks;
extern void* AOMP_DimGeomComps;
extern int AOMP_AnnotCount;

// Raises the nesting and makes the records that are missing, empty; every caller calls
// aomp_DeleteDimData once afterwards, also after a failure.
KXX_CODE aomp_InitDimData();
KXX_CODE aomp_DeleteDimData();
// Reads every component but the parents of an annotation into the records (at depth 1 only).
KXX_CODE aomp__ReadDimensionDefinition(int element, OLM_LIST* map_info);
// Component readers: (host model, element, mapping information record, record); the record's
// count is set by the caller (the parent reader sets its own).
KXX_CODE aomp__ReadExtLineData(int model, int element, OLM_LIST* map_info, void* record);
KXX_CODE aomp__ReadDimLineData(int model, int element, OLM_LIST* map_info, void* record);
KXX_CODE aomp__ReadDimSymbolData(int model, int element, OLM_LIST* map_info, void* record);
KXX_CODE aomp__ReadDimFrameData(int model, int element, OLM_LIST* map_info, void* record);
KXX_CODE aomp__ReadDimMaskData(int model, int element, OLM_LIST* map_info, void* record);
KXX_CODE aomp__ReadDimGeomCompData(int model, int element, OLM_LIST* map_info, void* record);
KXX_CODE aomp__ReadDimParentData(int model, int element, OLM_LIST* map_info, void* record);
// The texts, read by the text export into a VLK_DIM_TEXT_DATA record.
KXX_CODE aomp__ReadTextData(int model, int element, OLM_LIST* map_info, void* record);
// 1 when a dimension-line component of the type is drawn at the view's scale, else 0.
int aomp__ScaleVlkDimElem(int model, int element, int annotation_type, int comp_type);
// The scale of the current view (1.0 when it cannot be read); the scale of an element's text
// within the detail being exported (1.0 outside details).
KXX_CODE aomp__GetBackgroundViewScale(int model, double* scale);
KXX_CODE aomp__GetWSDetailScale(int model, int element, double* scale);
