// Dimension variables of the DIMENSIONs the export writes. The host keeps no dimension styles:
// each dimension carries its own gaps, heights, precision, arrows and colours. The first DIMENSION
// written sets them into its style entry and the file header as the drawing's defaults; each one
// then carries "ACAD" "DSTYLE" extended data for the variables in which it differs.
#include <cmath>
#include <cstring>

#include "aomp/aomp_annotation.h"
#include "aomp/aomp_dimdata.h"
#include "aomp/aomp_dimensions.h"
#include "aomp/aomp_frame.h"
#include "aomp/aomp_texts.h"
#include "aotx/aotx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dnff.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

// Host parameters are turned into dimension variables by the three aomp__Analyze* functions, which
// serve two routes. aomp_AddDimStyleOverrides, called for one DIMENSION, first stores their
// results in the style entry and the header while this flag is set. It then repeats them on copies
// of the style's values through the aomp__CheckDim* functions, which list the differences, and
// aomp_AddXDataToDim attaches that list. The defaults must be stored before the comparison, or the
// first DIMENSION would be compared with a style that is still unset. The flag falls only once
// both the style and the header have been written.
bool aomp_DimDefaultsPending = true;  // lives as long as the module

namespace {

// A colour without an entry in the table becomes 256, which in DXF means by layer.
std::int32_t DXFColour(std::int32_t colour) {
    const void* v = axtx__GetAttribute(0, axtx_ColorTable, AXTX_TF_COLOR, &colour);
    return v != nullptr ? *static_cast<const std::int32_t*>(v) : 256;
}

// The text scale of the element: 1.0 outside dittos.
KXX_CODE TextScale(int element, double* ts) {
    // The scale routine works on a copy of the matrix, so the placement held for axtx_MapInfo
    // stays as it is.
    double scratch[12];
    std::memcpy(scratch, aomp__Placement(axtx_MapInfo), sizeof scratch);
    *ts = 1.0;
    return aomp__GetTextScale(scratch, element, ts);
}

// Named values of the element; false when they cannot be read.
bool ReadInts(int element, int model, const char* name, int* values, int max) {
    int count = 0;
    // One value is enough for success, even when max is larger, so callers preset their arrays
    // before the call.
    return axtx_ElemReadIntCurStateParam(element, name, values, max, &count, model) == 0 &&
           count > 0;
}
bool ReadReals(int element, int model, const char* name, double* values, int max) {
    int count = 0;
    return axtx_ElemReadDoubleCurStateParam(element, name, values, max, &count, model) == 0 &&
           count > 0;
}

// A variable takes a value only when it is a number: the file cannot hold any other, and a
// variable left alone keeps the style's value, as when its source cannot be read.
void SetReal(double* variable, double value) {
    if (std::isfinite(value)) *variable = value;
}

// Decimal places of a precision below 1 (0.5 one, 0.05 two); 0 for a precision that gives none.
int Places(double p) {
    // Written as a negated test so that a value that is not a number gives 0 as well.
    if (!(p > 0.0) || p >= 1.0) return 0;
    int n = 1;
    double x = 0.1;
    // x steps through 0.1, 0.01 and so on until it is no greater than p. For 0.005 it passes 0.1
    // and 0.01 and stops near 0.001 with n = 3.
    while (x > p) {
        ++n;
        x *= 0.1;
    }
    return n;
}

// The variables as one set, loaded from and stored into a style entry or the header, which name
// them alike.
struct Vars {
    char dimpost[256];
    double dimgap, dimtxt;
    std::int32_t dimtad, dimtih, dimtoh, dimdec, dimtdec, dimclrt;
    double dimasz;
    std::int32_t dimsah;
    char dimblk[256], dimblk1[256], dimblk2[256];
    double dimexo, dimexe;
    std::int32_t dimclre;
};

// The variables that plain assignment can copy, listed once so that Load and Store cannot drift
// apart. The four character arrays are copied by hand in both; a new variable has to be added here
// or there.
#define AOMP_DIM_FIELDS(X)                                                                      \
    X(dimgap)                                                                                   \
    X(dimtxt) X(dimtad) X(dimtih) X(dimtoh) X(dimdec) X(dimtdec) X(dimclrt) X(dimasz) X(dimsah) \
        X(dimexo) X(dimexe) X(dimclre)

// The arrays are copied at their full 256 bytes, whatever the length of the text in them, so the
// entity's own arrays must be at least that long.
template <class Entity>
Vars Load(const Entity& e) {
    Vars v{};
#define X(f) v.f = e.f;
    AOMP_DIM_FIELDS(X)
#undef X
    std::memcpy(v.dimpost, e.dimpost, sizeof v.dimpost);
    std::memcpy(v.dimblk, e.dimblk, sizeof v.dimblk);
    std::memcpy(v.dimblk1, e.dimblk1, sizeof v.dimblk1);
    std::memcpy(v.dimblk2, e.dimblk2, sizeof v.dimblk2);
    return v;
}

// The counterpart of Load. A member covered there but not here would be analysed and then lost.
template <class Entity>
void Store(const Vars& v, Entity* e) {
#define X(f) e->f = v.f;
    AOMP_DIM_FIELDS(X)
#undef X
    std::memcpy(e->dimpost, v.dimpost, sizeof v.dimpost);
    std::memcpy(e->dimblk, v.dimblk, sizeof v.dimblk);
    std::memcpy(e->dimblk1, v.dimblk1, sizeof v.dimblk1);
    std::memcpy(e->dimblk2, v.dimblk2, sizeof v.dimblk2);
}
#undef AOMP_DIM_FIELDS

// Unpacks the set into the single pointers of the public function. Several neighbouring arguments
// share one type, so a swapped pair would compile without complaint.
KXX_CODE AnalyzeTexts(int element, int model, const void* texts, Vars* v) {
    return aomp__AnalyzeTextAttrs(element, model, texts, v->dimpost, &v->dimgap, &v->dimtxt,
                                  &v->dimtad, &v->dimtih, &v->dimtoh, &v->dimdec, &v->dimtdec,
                                  &v->dimclrt);
}
KXX_CODE AnalyzeSymbols(int element, int model, const void* symbols, Vars* v) {
    return aomp__AnalyzeEndSymbolAttrs(element, model, symbols, &v->dimasz, &v->dimsah, v->dimblk,
                                       v->dimblk1, v->dimblk2);
}
KXX_CODE AnalyzeExtLines(int element, int model, const void* ext_lines, Vars* v) {
    return aomp__AnalyzeExtLineAttrs(element, model, ext_lines, &v->dimexo, &v->dimexe,
                                     &v->dimclre);
}

// The three analyses over the variables of a locked entity, written back as they come out.
template <class Entity>
KXX_CODE AnalyzeInto(Entity* e, int element, const void* ext_lines, const void* texts,
                     const void* symbols) {
    const int model = axtx__GetVlkModel();
    // Starting from the entity's present values preserves any variable that an analysis leaves
    // alone.
    Vars v = Load(*e);
    KXX_CODE code = AnalyzeTexts(element, model, texts, &v);
    if (code == 0) code = AnalyzeSymbols(element, model, symbols, &v);
    if (code == 0) code = AnalyzeExtLines(element, model, ext_lines, &v);
    // Stored only after all three analyses have succeeded, so a failure leaves the entity's
    // variables as they were.
    if (code == 0) Store(v, e);
    return code;
}

// Locks the entity, analyses into it and unlocks it. Entity must be the struct behind ptr, because
// the cast is not checked; source only names the caller in the error record.
template <class Entity>
KXX_CODE SetDefaults(MDA_PTR ptr, int element, const void* ext_lines, const void* texts,
                     const void* symbols, const char* source) {
    void* e = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, ptr, &e); code != 0) return code;
    const KXX_CODE code = AnalyzeInto(static_cast<Entity*>(e), element, ext_lines, texts, symbols);
    // The unlock happens whatever the analyses returned, and its failure takes precedence over
    // their code.
    if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, __LINE__);
    }
    return code;
}

// One override: its group code and its value, when it differs from the style's.
KXX_CODE Override(DXF_XDATA** list, int* count, int code, double value, double style) {
    // The comparison is exact, without a tolerance. A variable that the analysis left alone is the
    // very number loaded from the style, so it gives no entry.
    return value != style ? aomp__AddXData(list, count, code, &value) : 0;
}
KXX_CODE Override(DXF_XDATA** list, int* count, int code, std::int32_t value, std::int32_t style) {
    return value != style ? aomp__AddXData(list, count, code, &value) : 0;
}
KXX_CODE Override(DXF_XDATA** list, int* count, int code, const char* value, const char* style) {
    // Compares up to the terminator; leftover bytes behind it in the 256-byte arrays do not count
    // as a difference.
    return std::strcmp(value, style) != 0 ? aomp__AddXData(list, count, code, value) : 0;
}

// The text whose height the dimension shows: among several, the first value or tolerance text
// (kinds 1 and 5), else the first.
const VLK_DIM_TEXT& MainText(const VLK_DIM_TEXT_DATA& t) {
    // t must hold at least one text: the last line reads texts[0] without a test, and the caller
    // checks for it first.
    if (t.num_texts > 1) {
        for (int k = 0; k < t.num_texts; ++k) {
            if (t.texts[k].text_type == 1 || t.texts[k].text_type == 5) return t.texts[k];
        }
    }
    return t.texts[0];
}

}  // namespace

// Takes gap, position, direction and precision from the element's parameters, height and colour
// from its first text. The parameters are optional: one that cannot be read falls back to a preset
// or leaves its variable alone. Only a failure of the text scale ends the analysis with an error.
KXX_CODE aomp__AnalyzeTextAttrs(int element, int model, const void* texts, char* dimpost,
                                double* dimgap, double* dimtxt, std::int32_t* dimtad,
                                std::int32_t* dimtih, std::int32_t* dimtoh, std::int32_t* dimdec,
                                std::int32_t* dimtdec, std::int32_t* dimclrt) {
    const int annotation = aotx_GetAnnotationType(element);
    int boxed = 0;
    ReadInts(element, model, "UNBWHO", &boxed, 1);
    double inner[2] = {0.0, 0.0};
    // A gap the element does not give is left as it was.
    bool gap_given = ReadReals(element, model, "SINNEN", inner, 2);
    // The value 2 selects the second gap here and the negative sign further down. With SINNEN at
    // 1.0 and 2.5, UNBWHO at 2, no SPLCLB and a text scale of 2, dimgap becomes -5.0.
    double gap = boxed == 2 ? inner[1] : inner[0];
    double above = 0.0;
    // A positive distance places the text above the line and replaces the gap chosen before. Zero
    // or less clears dimtad and keeps that gap; an unreadable value touches neither.
    if (ReadReals(element, model, "SPLCLB", &above, 1)) {
        if (above > 0.0) {
            *dimtad = 1;
            gap = above;
            gap_given = true;
        } else {
            *dimtad = 0;
        }
    }
    double ts = 1.0;
    if (KXX_CODE code = TextScale(element, &ts); code != 0) return code;
    if (gap_given) {
        // A negative gap draws a box around the text.
        if (boxed == 2) gap = -gap;
        SetReal(dimgap, gap * ts);
    }
    // Preset to 2, the value that leaves both variables alone below, so a failed read changes
    // nothing.
    int inside = 2;
    ReadInts(element, model, "SMODO6", &inside, 1);
    // In DXF, 0 aligns the text with the dimension line and 1 keeps it horizontal; dimtih applies
    // between the extension lines and dimtoh outside them. Both are set alike.
    if (inside == 1 || inside == 4 || inside == 5) {
        *dimtih = *dimtoh = 0;
    } else if (inside != 2) {
        *dimtih = *dimtoh = 1;
    }
    // Preset to 1.0, for which Places returns 0, so a precision that cannot be read leaves dimdec
    // and dimtdec unchanged.
    double precision[6] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    ReadReals(element, model, "UVAPRE", precision, 6);
    // Types 1 to 6 have an entry each, so type 3 reads precision[2]; other types share the first
    // entry.
    const double p = annotation >= 1 && annotation <= 6 ? precision[annotation - 1] : precision[0];
    if (const int n = Places(p); n > 0) *dimdec = *dimtdec = n;
    const auto* t = static_cast<const VLK_DIM_TEXT_DATA*>(texts);
    if (t != nullptr && t->num_texts > 0 && t->texts != nullptr) {
        SetReal(dimtxt, t->texts[0].chr_height);
        *dimclrt = DXFColour(t->texts[0].color);
    }
    dimpost[0] = '\0';
    return 0;
}

// Picks the arrow block and size by the end-symbol kind the element holds for its annotation type.
// Unlike in the text analysis, a failed read ends it with an error, and at that point no output
// has been written.
KXX_CODE aomp__AnalyzeEndSymbolAttrs(int element, int model, const void* /*symbols*/,
                                     double* dimasz, std::int32_t* dimsah, char* dimblk,
                                     char* dimblk1, char* dimblk2) {
    int kinds[8] = {};
    double sizes[13] = {};
    double factors[8] = {};
    int count = 0;
    if (KXX_CODE code = axtx_ElemReadIntCurStateParam(element, "SCHOA2", kinds, 8, &count, model);
        code != 0) {
        return code;
    }
    if (KXX_CODE code =
            axtx_ElemReadDoubleCurStateParam(element, "SSYLO1", sizes, 13, &count, model);
        code != 0) {
        return code;
    }
    if (KXX_CODE code =
            axtx_ElemReadDoubleCurStateParam(element, "SECHE1", factors, 8, &count, model);
        code != 0) {
        return code;
    }
    double ts = 1.0;
    if (KXX_CODE code = TextScale(element, &ts); code != 0) return code;
    if (ts != 1.0) {
        for (double& g : factors) g *= ts;
    }
    const int annotation = aotx_GetAnnotationType(element);
    // Types 1 to 7 use the first seven of the eight entries. Any other type falls back to kind 0
    // with the factor 1.0.
    const int k = annotation >= 1 && annotation <= 7 ? kinds[annotation - 1] : 0;
    const double g = annotation >= 1 && annotation <= 7 ? factors[annotation - 1] : 1.0;
    // Arrow blocks and the size entry of each host end-symbol kind.
    struct Arrow {
        const char* block;
        int sah;
        int size;
    };
    // The kind is the index into this table, and size is in turn an index into the 13 numbers of
    // SSYLO1, so it must not exceed 12. For type 2 with kinds[1] = 5 both ends get "_OBLIQUE",
    // dimsah is 1 and dimasz is sizes[4] times the scaled factors[1].
    static constexpr Arrow kArrows[] = {
        {"_NONE", 1, 0},   {"_OPEN", 1, 0},    {"_CLOSED", 1, 1}, {"", 0, 2},
        {"_CLOSED", 1, 3}, {"_OBLIQUE", 1, 4}, {"_ORIGIN", 1, 5}, {"_DOT", 1, 6},
        {"_ORIGIN", 1, 7}, {"_ORIGIN", 1, 8},  {"", 0, 9},        {"", 0, 10},
        {"", 0, 11},       {"", 0, 12},
    };
    // The table ends at kind 13; a kind outside it gets dimsah 0 and the first size entry.
    const Arrow arrow = k >= 0 && k <= 13 ? kArrows[k] : Arrow{"", 0, 0};
    dimblk[0] = '\0';
    // Both ends get the same block. With dimsah at 1, DXF takes the arrows from dimblk1 and
    // dimblk2 instead of dimblk. The longest name has eight characters, so each destination needs
    // at least nine bytes.
    std::strcpy(dimblk1, arrow.block);
    std::strcpy(dimblk2, arrow.block);
    *dimsah = arrow.sah;
    SetReal(dimasz, sizes[arrow.size] * g);
    return 0;
}

// Both distances grow with the text scale: an offset of 1.5 at scale 2 gives dimexo 3.0. All reads
// come before the first assignment, so a failed one leaves the three outputs untouched.
KXX_CODE aomp__AnalyzeExtLineAttrs(int element, int model, const void* ext_lines, double* dimexo,
                                   double* dimexe, std::int32_t* dimclre) {
    double ts = 1.0;
    if (KXX_CODE code = TextScale(element, &ts); code != 0) return code;
    double offset = 0.0, extension = 0.0;
    int count = 0;
    if (KXX_CODE code =
            axtx_ElemReadDoubleCurStateParam(element, "SPELRB", &offset, 1, &count, model);
        code != 0) {
        return code;
    }
    if (KXX_CODE code =
            axtx_ElemReadDoubleCurStateParam(element, "SDEPLR", &extension, 1, &count, model);
        code != 0) {
        return code;
    }
    SetReal(dimexo, offset * ts);
    SetReal(dimexe, extension * ts);
    const auto* x = static_cast<const VLK_EXT_LINE_DATA*>(ext_lines);
    // Guards the access to ext_lines[0]. Without extension lines the colour looked up is -1, which
    // gives 256 unless the table has an entry for it.
    const bool any = x != nullptr && x->num_ext_lines > 0 && x->ext_lines != nullptr;
    *dimclre = DXFColour(any ? x->ext_lines[0].color : -1);
    return 0;
}

// Runs the text analysis on a copy of the style's values and lists what came out different, so the
// style entry itself stays unchanged. The numbers passed on are the DXF group codes of the
// variables, for example 147 for dimgap.
KXX_CODE aomp__CheckDimTextAttrs(DXF_XDATA** list, int* count,
                                 const dxf_dimension_style_table_data* style, int element, int,
                                 const void* texts) {
    Vars v = Load(*style);
    if (KXX_CODE code = AnalyzeTexts(element, axtx__GetVlkModel(), texts, &v); code != 0) {
        return code;
    }
    const auto* t = static_cast<const VLK_DIM_TEXT_DATA*>(texts);
    const bool any = t != nullptr && t->num_texts > 0 && t->texts != nullptr;
    KXX_CODE code = 0;
    if (any && v.dimtxt != style->dimtxt && std::isfinite(MainText(*t).chr_height)) {
        double height = MainText(*t).chr_height;
        code = aomp__AddXData(list, count, 140, &height);
    }
    // Each step runs only while code is 0, so the first failure ends the list. Entries added up to
    // then stay in it, and freeing them is left to the caller.
    if (code == 0) code = Override(list, count, 147, v.dimgap, style->dimgap);
    if (code == 0) code = Override(list, count, 77, v.dimtad, style->dimtad);
    if (code == 0) code = Override(list, count, 73, v.dimtih, style->dimtih);
    if (code == 0) code = Override(list, count, 74, v.dimtoh, style->dimtoh);
    if (code == 0) code = Override(list, count, 271, v.dimdec, style->dimdec);
    if (code == 0) code = Override(list, count, 272, v.dimtdec, style->dimtdec);
    if (code == 0) code = Override(list, count, 3, v.dimpost, style->dimpost);
    if (code == 0 && any) code = Override(list, count, 178, v.dimclrt, style->dimclrt);
    return code;
}

// The same pattern for the arrows. symbols has no influence on the result: the analysis takes kind
// and size from the element's parameters.
KXX_CODE aomp__CheckDimEndSymbolAttrs(DXF_XDATA** list, int* count,
                                      const dxf_dimension_style_table_data* style, int element, int,
                                      const void* symbols) {
    Vars v = Load(*style);
    KXX_CODE code = AnalyzeSymbols(element, axtx__GetVlkModel(), symbols, &v);
    if (code == 0) code = Override(list, count, 41, v.dimasz, style->dimasz);
    if (code == 0) code = Override(list, count, 173, v.dimsah, style->dimsah);
    if (code == 0) code = Override(list, count, 5, v.dimblk, style->dimblk);
    if (code == 0) code = Override(list, count, 6, v.dimblk1, style->dimblk1);
    if (code == 0) code = Override(list, count, 7, v.dimblk2, style->dimblk2);
    return code;
}

// The same pattern for the extension lines: 42 and 44 carry the scaled distances, 177 the
// translated colour.
KXX_CODE aomp__CheckDimExtLineAttrs(DXF_XDATA** list, int* count,
                                    const dxf_dimension_style_table_data* style, int element, int,
                                    const void* ext_lines) {
    Vars v = Load(*style);
    KXX_CODE code = AnalyzeExtLines(element, axtx__GetVlkModel(), ext_lines, &v);
    if (code == 0) code = Override(list, count, 42, v.dimexo, style->dimexo);
    if (code == 0) code = Override(list, count, 44, v.dimexe, style->dimexe);
    if (code == 0) code = Override(list, count, 177, v.dimclre, style->dimclre);
    return code;
}

// Finds the style entry by its exact name. The lookup takes no model of its own and works on the
// current one, so the DXF model is made current for it and the previous one is set back
// afterwards, also when the lookup failed.
KXX_CODE aomp_GetDimStylePtr(const char* style, MDA_PTR* found) {
    *found = 0;
    const int previous = mda__CurModelNum;
    if (KXX_CODE code = mda_SetCurModel(axtx__GetDXFModel()); code != 0) return code;
    const KXX_CODE code =
        dnff__FindExact(DXF_DIMENSION_STYLE_TABLE_DATA_TFI,
                        offsetof(dxf_dimension_style_table_data, entry_name), style, found);
    // Nothing needs setting back when no model was current before, shown by a negative number, or
    // when it already was the DXF model.
    if (previous >= 0 && previous != axtx__GetDXFModel() && mda_SetCurModel(previous) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aomp/aomp_GetDimStylePtr",
                             __LINE__);
    }
    return code;
}

// Called by aomp_AddDimStyleOverrides while the defaults are pending, with the style name that the
// DIMENSION carries. dim_lines takes no part in the result.
KXX_CODE aomp_SetDimStyleDefaultVals(const char* style, int element, const void* ext_lines,
                                     const void* /*dim_lines*/, const void* texts,
                                     const void* symbols) {
    MDA_PTR ptr = 0;
    if (KXX_CODE code = aomp_GetDimStylePtr(style, &ptr); code != 0) return code;
    return SetDefaults<dxf_dimension_style_table_data>(ptr, element, ext_lines, texts, symbols,
                                                       "src/aomp/aomp_SetDimStyleDefaultVals");
}

// Runs the same template on the header. It starts from the header's own values, so a variable that
// the analyses leave alone may differ between the header and the style.
KXX_CODE aomp_SetHeaderDefaultDimVals(int element, const void* ext_lines, const void* /*dim_lines*/,
                                      const void* texts, const void* symbols) {
    MDA_PTR ptr = 0;
    if (KXX_CODE code = axtx_GetHeaderPtr(&ptr); code != 0) return code;
    return SetDefaults<dxf_header>(ptr, element, ext_lines, texts, symbols,
                                   "src/aomp/aomp_SetHeaderDefaultDimVals");
}

// Attaches the list as one "ACAD" group of n + 3 items: the name "DSTYLE", an opening brace, the
// entries and a closing brace. For n = 4 the entries take places 2 to 5 and the closing brace
// place 6. Texts are duplicated into the entity, so the caller keeps the list and still has to
// free it.
KXX_CODE aomp_AddXDataToDim(dxf_dimension* dimension, const DXF_XDATA* list, int n) {
    // Each block is allocated into the slot of the entity that keeps it, so that the entity
    // pages with its chain.
    DXF_XED& xed = dimension->dxfxed;
    // napps is set only after this allocation, so a failure does not announce a block that is not
    // there.
    if (KXX_CODE code = mda_Malloc(0, dimension, sizeof(DXF_APPXDATA), &xed.appxdata); code != 0) {
        xed.appxdata = nullptr;
        return code;
    }
    DXF_APPXDATA* app = xed.appxdata;
    std::memset(app, 0, sizeof *app);
    xed.napps = 1;
    std::strcpy(app->appid, "ACAD");
    const auto size = static_cast<std::size_t>(n + 3) * sizeof(DXF_XDATA);
    KXX_CODE code = mda_Malloc(0, dimension, size, &app->xdata);
    if (code == 0) {
        // The cleanup below depends on the zeros: an item not yet reached has a null text there
        // and is passed over.
        std::memset(app->xdata, 0, size);
        app->ngroups = static_cast<MDA_COUNT>(n + 3);
    }
    DXF_XDATA* items = app->xdata;
    // The selector says which member of gc_data holds the value; the cleanup uses it to find the
    // duplicated texts.
    const auto text = [&](DXF_XDATA& item, int gc, const char* value) {
        item.gc = gc;
        item.gc_data.selector = DXFI_XD_TEXT;
        return mda_Strdup(0, dimension, value, &item.gc_data.tval);
    };
    if (code == 0) code = text(items[0], 1000, "DSTYLE");
    if (code == 0) code = text(items[1], 1002, "{");
    for (int i = 0; i < n && code == 0; ++i) {
        const DXF_XDATA& from = list[i];
        DXF_XDATA& to = items[i + 2];
        const int gc = from.gc;
        to.gc = gc;
        // The group code decides how the value is copied; the selector of the source entry is not
        // consulted. A null text is stored as an empty one.
        if ((gc >= 1000 && gc <= 1002) || gc == 1004) {
            code = text(to, gc, from.gc_data.tval != nullptr ? from.gc_data.tval : "");
        } else if (gc == 1003 || gc == 1005) {
            to.gc_data.selector = DXFI_XD_PTR;
            to.gc_data.pval = from.gc_data.pval;
        } else if (gc == 1070) {
            to.gc_data.selector = DXFI_XD_INT;
            to.gc_data.ival = from.gc_data.ival;
        } else if (gc == 1071) {
            to.gc_data.selector = DXFI_XD_LONG;
            to.gc_data.lval = from.gc_data.lval;
        } else if (gc >= 1010 && gc <= 1033 && gc % 10 <= 3) {
            to.gc_data.selector = DXFI_XD_POINT;
            std::memcpy(to.gc_data.pnt, from.gc_data.pnt, sizeof to.gc_data.pnt);
        } else if (gc >= 1040 && gc <= 1042) {
            to.gc_data.selector = DXFI_XD_DOUBLE;
            to.gc_data.fval = from.gc_data.fval;
        }
    }
    if (code == 0) code = text(items[n + 2], 1002, "}");
    if (code != 0) {
        // Nothing half made stays on the DIMENSION.
        for (MDA_COUNT i = 0; items != nullptr && i < app->ngroups; ++i) {
            if (items[i].gc_data.selector == DXFI_XD_TEXT && items[i].gc_data.tval != nullptr) {
                mda_Free(0, dimension, items[i].gc_data.tval);
            }
        }
        if (items != nullptr) mda_Free(0, dimension, items);
        // The order runs from the inside out: the texts are reached through the array and the
        // array through app, so app goes last.
        mda_Free(0, dimension, app);
        xed.napps = 0;
        xed.appxdata = nullptr;
    }
    return code;
}

// The DIMENSION stays locked throughout, while the style entry is locked only after the defaults
// are stored, since storing them locks and changes that same entry. Once the first lock is held,
// errors travel in code instead of returning, so the list and the locks are released on every
// path.
KXX_CODE aomp_AddDimStyleOverrides(int element, MDA_PTR dimension, const void* ext_lines,
                                   const void* dim_lines, const void* texts, const void* symbols) {
    constexpr const char* kSource = "src/aomp/aomp_AddDimStyleOverrides";
    void* d = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, dimension, &d); code != 0) return code;
    auto* dim = static_cast<dxf_dimension*>(d);
    char name[sizeof dim->dimstyle];
    std::memcpy(name, dim->dimstyle, sizeof name);
    KXX_CODE code = 0;
    // For the first DIMENSION the style takes its values here, so the comparison below finds no
    // difference. If the style or the header fails, the flag stays set and the next DIMENSION
    // tries again.
    if (aomp_DimDefaultsPending) {
        code = aomp_SetDimStyleDefaultVals(name, element, ext_lines, dim_lines, texts, symbols);
        if (code == 0)
            code = aomp_SetHeaderDefaultDimVals(element, ext_lines, dim_lines, texts, symbols);
        if (code == 0) aomp_DimDefaultsPending = false;
    }
    MDA_PTR style_ptr = 0;
    void* s = nullptr;
    bool style_locked = false;
    if (code == 0) code = aomp_GetDimStylePtr(name, &style_ptr);
    if (code == 0) {
        code = mda_LockEntity(0, style_ptr, &s);
        // Kept apart from code, which later steps may change: the unlock at the end must match a
        // lock that succeeded.
        style_locked = code == 0;
    }
    DXF_XDATA* list = nullptr;
    int count = 0;
    // Null when the style could not be locked; code is then non-zero, and none of the checks below
    // reads it.
    const auto* style = static_cast<const dxf_dimension_style_table_data*>(s);
    const int model = axtx__GetVlkModel();
    if (code == 0) code = aomp__CheckDimTextAttrs(&list, &count, style, element, model, texts);
    if (code == 0) {
        code = aomp__CheckDimEndSymbolAttrs(&list, &count, style, element, model, symbols);
    }
    if (code == 0) {
        code = aomp__CheckDimExtLineAttrs(&list, &count, style, element, model, ext_lines);
    }
    bool changed = false;
    // Without a difference no extended data is made, and the DIMENSION is unlocked as unmodified.
    if (code == 0 && count > 0) {
        code = aomp_AddXDataToDim(dim, list, count);
        changed = code == 0;
    }
    // The DIMENSION has its own copies by now, so the list is freed whether or not it was
    // attached.
    aomp__FreeXData(list, count);
    if (style_locked && mda_UnlockEntity(0, style_ptr) != 0) {
        code = mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, kSource, __LINE__);
    }
    // Marked as modified only when the extended data was attached; after a failed attempt
    // aomp_AddXDataToDim has already taken its parts off again.
    if (mda_UnlockEntity(changed ? MDA_UNLOCK_MODIFIED : 0, dimension) != 0) {
        code = mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, kSource, __LINE__);
    }
    return code;
}
