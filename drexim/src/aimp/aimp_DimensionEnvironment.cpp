// The host's annotation state for each imported dimension: arrows, colours, text, tolerances,
// framing and extension lines loaded from the DXF dimension style with the dimension's own
// overrides; the host dimension's text then replaced by the DXF text and moved to its point.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "aimp/aimp_dimenv.h"
#include "aimp/aimp_texts.h"
#include "aitx/aitx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "host/callconv.h"
#include "host/decl/pool.h"
#include "host/model/routines.h"
#include "kxelib/eam/eam.h"
#include "kxelib/mpm/mpm.h"

// Loads the host's current drawing parameters from a DXF dimension style before a dimension is
// made, then corrects the text of the host dimension afterwards. The entry routine locks the
// dimension and its style, applies the overrides and runs the setters in turn until one returns an
// error. This global outlives the single dimension: it marks settings that are made once, and
// remembers which modes an earlier dimension switched on so that a later one can switch them off.
// The text routine reads graphism and height back from the current state, so it relies on the
// environment loaded for the same dimension.
AIMP_DIM_ENV_STATE aimp_DimEnvState;

namespace {

KXX_CODE EnvironmentHostError(int ier, const char* routine, const char* caller) {
    return mpm__SetError(MPM_ISSUENOW, AIMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine, caller);
}
KXX_CODE EnvironmentCleanup(const char* source, int line) {
    return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, line);
}

// The result is a host colour looked up in the import table; with no table, or no entry for the
// DXF colour, it is 1.
int HostColour(std::int32_t dxf_colour) {
    const void* v = axtx_ColorTable != nullptr
                        ? axtx__GetAttribute(AXTX_MAP_IMPORT, axtx_ColorTable, AXTX_TF_COLOR, &dxf_colour)
                        : nullptr;
    return v != nullptr ? *static_cast<const std::int32_t*>(v) : 1;
}

// The parameter setters report what the host refuses; the steps go on regardless.
// The style's overall scale. 0 asks for the scale of the viewport the dimension is seen in, which
// in the drawing itself is 1; taken as a factor it made every size 0, which the host refuses.
double DimScale(const dxf_dimension_style_table_data* style) {
    // NaN fails the first comparison, so zero, negative, NaN and infinite scales all give 1. With
    // a scale of 2, a style size of 2.5 becomes 5.
    return style->dimscale > 0.0 && std::isfinite(style->dimscale) ? style->dimscale : 1.0;
}

// Writes the same value into the first count entries of a host parameter. The count must not
// exceed 14, the size of the local array, which the tolerance step uses in full.
void SetInts(const char* name, int value, int count, int model) {
    std::int32_t v[14];
    for (int k = 0; k < count; ++k) v[k] = value;
    aicr_SetIntCurStateParam(name, v, count, model);
}
void SetDoubles(const char* name, double value, int count, int model) {
    double v[14];
    for (int k = 0; k < count; ++k) v[k] = value;
    aicr_SetDoubleCurStateParam(name, v, count, model);
}

// The number of a named host resource of a kind; the look-up failure issued as the caller's.
KXX_CODE Resource(int model, const char* name, int kind, int* number, const char* caller) {
    // Some callers go on without looking at the returned code, so the number gets a defined value
    // before the call. The length of the character argument is passed by value after all the
    // others, as in the other host calls here.
    const host::Fixed<16> field(name);
    int out = 0, ier = 0;
    *number = 0;
    if (gyrxfd(&model, field.data(), &kind, &out, number, &ier, field.size()) != 0)
        return EnvironmentHostError(ier, "gyrxfd", caller);
    return 0;
}

// The host graphism named by the third "UGRAPH" value, its font code and a text converted into it.
KXX_CODE HostText(const std::string& text, int model, std::string* graphism, std::string* converted) {
    // Reads back what the text display step stored: it fills all twelve entries with one number,
    // so the third is the graphism of the dimension's text style.
    std::int32_t numbers[12] = {};
    int read = 0;
    if (KXX_CODE code = aicr_ReadIntCurStateParam("UGRAPH", numbers, 12, &read, model); code != 0) return code;
    char name[17] = {};
    if (KXX_CODE code = axtx__GetDimGraphism(numbers[2], name); code != 0) return code;
    *graphism = name;
    std::string font;
    double spacing = 1.0;
    if (KXX_CODE code = aicr__GetGraphismInfo(name, &font, &spacing); code != 0) return code;
    // The order matters: DXF text codes are resolved into plain text first, and only that plain
    // text is converted for the host font.
    std::string plain;
    int markers[AICR_MARKERS];
    if (KXX_CODE code = aicr__ProcessDXFText(text.c_str(), &plain, font.c_str(), markers); code != 0) return code;
    return aicr__ProcessVelkaFont(font.c_str(), plain, converted);
}

// The arrow code of an arrow block's name (upper case).
int ArrowCode(const char* name) {
    // The comparison is exact, so the caller has to convert the name to upper case first. A name
    // that is not in the table gets code 3.
    static constexpr struct {
        const char* name;
        int code;
    } kArrows[] = {{"_NONE", 0}, {"_CLOSED", 2}, {"_DOT", 7}, {"_OBLIQUE", 5},
                   {"_OPEN", 1}, {"_ORIGIN", 6}, {"_OPEN90", 1}};
    for (const auto& a : kArrows)
        if (std::strcmp(name, a.name) == 0) return a.code;
    return 3;
}

}  // namespace

KXX_CODE aimp_SetVELKADimEnv(MDA_PTR dimension, OLM_LIST* map_info, int model) {
    void* d = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, dimension, &d); code != 0) return code;
    auto* dim = static_cast<dxf_dimension*>(d);
    void* s = nullptr;
    // The style's handle is stored in the dimension, so the dimension is locked first and has to
    // be released here if the style cannot be locked.
    if (KXX_CODE code = mda_LockEntity(0, dim->dimstyleobjhandle, &s); code != 0) {
        mda_UnlockEntity(0, dimension);
        return code;
    }
    auto* style = static_cast<dxf_dimension_style_table_data*>(s);
    // The overrides apply to this dimension only: the style's copy that holds them is dropped
    // when it is released, so that the next dimension of the style sees the style's own values.
    dxfi_ApplyXdataToDimStyle(0, style, &dim->dxfxed);
    AIMP_DIM_ENV_STATE& st = aimp_DimEnvState;
    // Done for the first dimension only. A configured start model keeps its own standard; the flag
    // is set in either case, so the question is not asked again.
    if (!st.standard_set) {
        if (axtx_CfgInput == nullptr || axtx_CfgInput->velka_start_model == nullptr ||
            axtx_CfgInput->velka_start_model[0] == '\0')
            aicr_SetCharCurStateParam("UNMSTD", "ISO     ", 1, 8, model);
        st.standard_set = 1;
    }
    // Each step runs only while the code is still 0. A failure skips the remaining steps but not
    // the two unlocks below, which have to run on every path from here.
    KXX_CODE code = aimp__SetDimScalar(style, model);
    if (code == 0) code = aimp__SetDimTextDisplay(dim, style, map_info, model);
    if (code == 0) code = aimp__SetDimTolerance(style, model);
    if (code == 0) code = aimp__SetDualDimAttrs(style, model);
    if (code == 0 && !st.symbol_set) {
        SetInts("SCHSYM", 4, 1, model);
        st.symbol_set = 1;
    }
    if (code == 0) code = aimp__SetDimNumericalDisp(dim, style, model);
    if (code == 0) code = aimp__SetDimPrecision(style, model);
    if (code == 0) code = aimp__SetDimTextFraming(style, model);
    if (code == 0) code = aimp__SetDimLineAttrs(dim, style, model);
    if (code == 0) code = aimp__SetDimEndSymbol(dim, style, map_info, model);
    if (code == 0) code = aimp__SetDimExtLineAttrs(dim, style, model);
    // The style goes first because its handle is read through the dimension, which must still be
    // locked at this point.
    const KXX_CODE unlock_style = mda_UnlockEntity(MDA_UNLOCK_DISCARD, dim->dimstyleobjhandle);
    const KXX_CODE unlock_dim = mda_UnlockEntity(0, dimension);
    // A failed release takes precedence over a code left by the setters.
    if (unlock_style != 0 || unlock_dim != 0)
        return EnvironmentCleanup("src/aimp/aimp_SetVELKADimEnv", __LINE__);
    return code;
}

KXX_CODE aimp__SetDimScalar(const dxf_dimension_style_table_data*, int model) {
    if (!aimp_DimEnvState.scalar_set) {
        SetDoubles("SUTUMO", 1.0, 1, model);
        aimp_DimEnvState.scalar_set = 1;
    }
    return 0;
}

KXX_CODE aimp__SetDimTextDisplay(const dxf_dimension* dimension, const dxf_dimension_style_table_data* style,
                                 OLM_LIST* map_info, int model) {
    const dxf_text_style_table_data* text_style = nullptr;
    void* t = nullptr;
    // The file names the text style by a handle, which may lead to an entity of another kind: that
    // one is not read as a text style.
    int type = 0, form = 0;
    // The tests run left to right, so the entity is locked only once its type is known to be a
    // text style. The result is kept because the lock is held to the end of the function: the font
    // name used below may point into the locked record.
    const bool locked = style->shapefileobjhandle != 0 &&
                        mda_ReadTypeForm(style->shapefileobjhandle, &type, &form) == 0 &&
                        ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)) ==
                            DXF_TEXT_STYLE_TABLE_DATA_TF &&
                        mda_LockEntity(0, style->shapefileobjhandle, &t) == 0;
    if (locked) text_style = static_cast<const dxf_text_style_table_data*>(t);
    // The host graphism of the text style, by the character-font table.
    const char* font = text_style != nullptr ? text_style->entry_name : "STANDARD";
    const void* mapped = axtx_CharacterFontTable != nullptr
                             ? axtx__GetAttribute(AXTX_MAP_IMPORT, axtx_CharacterFontTable, AXTX_TF_CHARACTER_FONT, font)
                             : nullptr;
    int f = 0;
    // Without a mapping the DXF style name itself is tried as the name of a host graphism. A
    // failed look-up is reported but does not stop the dimension.
    Resource(model, mapped != nullptr ? static_cast<const char*>(mapped) : font, 3, &f, "aimp__SetDimTextDisplay");
    SetInts("UNMGEC", f, 1, model);
    double h = 0.0;
    // The height comes from the first source available: the dimension style, then the text style,
    // then the drawing header. Each is multiplied by the overall scale, so 2.5 at scale 10 gives
    // 25.
    if (style->dimtxt != 0.0) {
        h = style->dimtxt * DimScale(style);
    } else if (text_style != nullptr) {
        h = text_style->height * DimScale(style);
    } else {
        MDA_PTR header = 0;
        void* hd = nullptr;
        if (axtx_GetHeaderPtr(&header) == 0 && header != 0 && mda_LockEntity(0, header, &hd) == 0) {
            h = static_cast<const dxf_header*>(hd)->textsize * DimScale(style);
            mda_UnlockEntity(0, header);
        }
    }
    if (aitx__IsFreeTextOptionSet()) {
        // A free text keeps the size the block insertions give it.
        OLM_LIST* stack = map_info != nullptr ? aimp__AttrStack(map_info) : nullptr;
        auto* applied = stack != nullptr ? static_cast<DXFI_ATTR*>(eam_GetAppliedAttr(0, stack, const_cast<dxf_dimension*>(dimension)))
                                         : nullptr;
        // The applied attributes are handed over to this function, which frees them after taking
        // the factor from the matrix.
        if (applied != nullptr) {
            h *= applied->matrix[0];
            std::free(applied);
        }
        SetInts("SECHVU", 1, 1, model);
    } else {
        SetInts("SECHVU", 2, 1, model);
    }
    SetDoubles("UGEHAU", h, 1, model);
    // All twelve entries get the same number; the later text replacement depends on this when it
    // reads the third one.
    SetInts("UGRAPH", f, 12, model);
    SetDoubles("IASHAU", h, 12, model);
    SetDoubles("SPLCLB", style->dimgap * DimScale(style), 1, model);
    SetInts("STEXCO", HostColour(style->dimclrt), 1, model);
    if (locked && mda_UnlockEntity(0, style->shapefileobjhandle) != 0)
        return EnvironmentCleanup("src/aimp/aimp__SetDimTextDisplay", __LINE__);
    return 0;
}

KXX_CODE aimp__SetDimTolerance(const dxf_dimension_style_table_data* style, int model) {
    AIMP_DIM_ENV_STATE& st = aimp_DimEnvState;
    if (style->dimtol != 0) {
        // Set before the look-up that can return early: by then the host parameter is already
        // switched to 2, and the next dimension without tolerances must know to switch it back.
        st.tolerance = 1;
        SetInts("UJFTOL", 2, 7, model);
        int n = 0;
        if (KXX_CODE code = Resource(model, "TOL_NUM2", 4, &n, "aimp__SetDimTolerance"); code != 0) return code;
        SetInts("UJNMDT", n, 14, model);
        const bool symmetric = style->dimtm == style->dimtp;
        double pairs[14];
        // Seven pairs, the plus value first and the minus value second. With 0.2 and 0.1 each pair
        // is 0.2, 0.1; with 0.1 for both it is 0, 0.1, a zero in the first place marking the
        // symmetric case.
        for (int k = 0; k < 7; ++k) {
            pairs[2 * k] = symmetric ? 0.0 : style->dimtp;
            pairs[2 * k + 1] = style->dimtm;
        }
        aicr_SetDoubleCurStateParam("UJTOLN", pairs, 14, model);
    } else if (style->dimlim == 0 && st.tolerance == 1) {
        st.tolerance = 0;
        SetInts("UJFTOL", 1, 7, model);
    }
    return 0;
}

KXX_CODE aimp__SetDualDimAttrs(const dxf_dimension_style_table_data* style, int model) {
    AIMP_DIM_ENV_STATE& st = aimp_DimEnvState;
    // The same scheme as for tolerances: the mode is switched off only if an earlier dimension
    // switched it on, so a model's own setting is left alone until then.
    if (style->dimalt != 0) {
        st.dual = 1;
        SetInts("UFDUAL", 2, 1, model);
        SetInts("SPRLDU", 2, 1, model);
    } else if (st.dual == 1) {
        st.dual = 0;
        SetInts("UFDUAL", 1, 1, model);
    }
    return 0;
}

KXX_CODE aimp__SetDimNumericalDisp(const dxf_dimension*, const dxf_dimension_style_table_data*, int model) {
    int a = 0, b = 0;
    Resource(model, "ANGLEDEC", 2, &a, "aimp__SetDimNumericalDisp");
    Resource(model, "NUM.DIMM", 2, &b, "aimp__SetDimNumericalDisp");
    // The two numbers alternate, the one for NUM.DIMM in the first and third places and the one
    // for ANGLEDEC in the second and fourth.
    const std::int32_t v[4] = {b, a, b, a};
    aicr_SetIntCurStateParam("UNMFAF", v, 4, model);
    return 0;
}

KXX_CODE aimp__SetDimPrecision(const dxf_dimension_style_table_data* style, int model) {
    // A count of -1 leaves the precision already in the host state as it is.
    if (style->dimdec == -1) return 0;
    double p = 1.0;
    // Once nothing is left the rest of a huge count changes nothing.
    for (int k = 0; k < style->dimdec && p != 0.0; ++k) p *= 0.1;
    // The count of decimals has become a step: 0 gives 1, and 3 gives about 0.001.
    SetDoubles("UVAPRE", p, 6, model);
    return 0;
}

KXX_CODE aimp__SetDimTextFraming(const dxf_dimension_style_table_data* style, int model) {
    AIMP_DIM_ENV_STATE& st = aimp_DimEnvState;
    // A negative gap is how a DXF style asks for a frame round the text. It is followed only
    // without tolerances and limits: a gap of -0.6 with tolerances on takes the other branch,
    // which removes a frame left by an earlier dimension.
    if (style->dimgap < 0.0 && style->dimtol == 0 && style->dimlim == 0) {
        st.frame = 2;
        int c = 0;
        Resource(model, "FRM_RECT", 1, &c, "aimp__SetDimTextFraming");
        SetInts("UJFRAC", 2, 7, model);
        SetInts("UJNMEN", c, 7, model);
    } else if (st.frame == 2) {
        // The value 1 means that the frame has been switched off again, so further unframed
        // dimensions do not repeat the call.
        st.frame = 1;
        SetInts("UJFRAC", 1, 7, model);
    }
    return 0;
}

KXX_CODE aimp__SetDimLineAttrs(const dxf_dimension* dimension, const dxf_dimension_style_table_data* style,
                               int model) {
    SetInts("SEXILI", 2, 2, model);
    const double dep[2] = {style->dimasz * DimScale(style), 0.0};
    aicr_SetDoubleCurStateParam("SDEPAS", dep, 2, model);
    SetInts("SPROLO", 2, 4, model);
    SetInts("SLDCCO", HostColour(style->dimclrd), 1, model);
    SetInts("SLDACO", HostColour(style->dimclrd), 1, model);
    // The remainder drops the flags that DXF adds to the type in multiples of 32: 163 is 128 + 32
    // + 3 and gives 3, a diameter; 4 is a radius.
    const int kind = dimension->dimtyp % 8;
    if (kind != 3 && kind != 4) return 0;
    // A radius or diameter whose text lies outside its curve draws its line on to the text.
    double c[2] = {dimension->xyzdef[0], dimension->xyzdef[1]};
    // For a radius the definition point is the centre already. For a diameter the two points are
    // opposite ends, so the centre lies halfway between them.
    if (kind == 3) {
        c[0] = (dimension->xyzdef[0] + dimension->xyzdf3[0]) / 2;
        c[1] = (dimension->xyzdef[1] + dimension->xyzdf3[1]) / 2;
    }
    // The distance from centre to curve is compared with that from centre to text. A diameter from
    // (0,0) to (10,0) has its centre at (5,0) and a first distance of 5; a text at (12,0) is 7
    // away and so outside. A text exactly on the curve counts as inside.
    const double d1 = std::hypot(dimension->xyzdf3[0] - c[0], dimension->xyzdf3[1] - c[1]);
    const double d2 = std::hypot(dimension->xyzmdp[0] - c[0], dimension->xyzmdp[1] - c[1]);
    std::int32_t esoc[12] = {};
    int read = 0;
    // The twelve values are read first and written back with only two of them changed, so the
    // other ten keep what the host had.
    aicr_ReadIntCurStateParam("UJESOC", esoc, 12, &read, model);
    const bool outside = d1 < d2;
    esoc[3] = esoc[8] = outside ? 1 : 0;
    aicr_SetIntCurStateParam("UJESOC", esoc, 12, model);
    const bool horizontal = outside && style->dimtoh != 0;
    SetInts("SRFDI2", horizontal ? 4 : 3, 1, model);
    SetInts("SMODO2", horizontal ? 3 : 1, 1, model);
    return 0;
}

KXX_CODE aimp__SetDimEndSymbol(const dxf_dimension*, dxf_dimension_style_table_data* style, OLM_LIST*, int model) {
    // The name is changed in place, in the locked style, whose changes the entry routine discards
    // on release. The cast to unsigned char is needed because toupper is undefined for negative
    // character values.
    for (char* c = style->dimblk1; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    SetInts("SCHOA2", ArrowCode(style->dimblk1), 8, model);
    double size = style->dimasz * DimScale(style);
    // The size is passed by address because it may be multiplied by the scale of the current view.
    aimp__GetArrowLength(model, &size);
    SetDoubles("SSYLO1", size, 13, model);
    SetInts("ICOSYM", HostColour(style->dimclrd), 1, model);
    return 0;
}

KXX_CODE aimp__GetArrowLength(int model, double* length) {
    AIMP_DIM_ENV_STATE& st = aimp_DimEnvState;
    if (st.customer_pending) {
        // Cleared before the query, so the question is put to the host once, even if the query
        // fails; the flag below then keeps its earlier value.
        st.customer_pending = 0;
        const host::Fixed<27> root("VLKDXF");
        const host::Fixed<64> key("VLKDXF.CUSTOM.FLAG"), type("STRING");
        const int one = 1, maxlen = 16;
        int count = 0, keylen = 0, vallen = 0, ier = 0;
        char keys[64], value[16];
        if (g7aqry(root.data(), key.data(), type.data(), &one, &maxlen, &one, &count, keys, &keylen, value, &vallen,
                   &ier, root.size(), key.size(), type.size(), sizeof keys, sizeof value) != 0)
            return 0;
        // Only the first seven characters are compared, so whatever follows them in the
        // fixed-length value, which need not end in a null, has no effect.
        st.customer = count > 0 && std::strncmp(value, "CONFIG1", 7) == 0 ? 1 : 0;
    }
    if (!st.customer) return 0;
    KXX_CODE code = 0;
    int ws = 0, master = 0, draft = 0, v = 0, view = 0, layer = 0, ier = 0;
    if (gircur(&model, &ws, &master, &draft, &v, &view, &layer, &ier) != 0)
        code = EnvironmentHostError(ier, "gircur", "aimp__GetArrowLength");
    // Kept aside because the second query below overwrites the variable, and the way back needs
    // the original number.
    const int saved = ws;
    const bool switched = code == 0 && master != 1;
    if (switched) {
        if (gicmas(&model, &ier) != 0)
            code = EnvironmentHostError(ier, "gicmas", "aimp__GetArrowLength");
        if (gircur(&model, &ws, &master, &draft, &v, &view, &layer, &ier) != 0)
            code = EnvironmentHostError(ier, "gircur", "aimp__GetArrowLength");
    }
    int vd = 0, vws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 1.0, angle = 0.0, origin[2], window[4];
    // The scale of the view found above multiplies the length: an arrow of 3 in a view of scale 2
    // becomes 6. If the view cannot be read the length stays as it came in.
    if (girvie(&model, &view, &vd, &vws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, window, &flag, &ier) != 0)
        code = EnvironmentHostError(ier, "girvie", "aimp__GetArrowLength");
    else
        *length *= scale;
    // Undoes the switch made above, also when reading the view has failed, so that later geometry
    // goes where the caller was working.
    if (switched && gicdet(&model, &saved, &ier) != 0)
        code = EnvironmentHostError(ier, "gicdet", "aimp__GetArrowLength");
    return code;
}

KXX_CODE aimp__SetDimExtLineAttrs(const dxf_dimension* dimension, const dxf_dimension_style_table_data* style,
                                  int model) {
    SetDoubles("SPELRB", style->dimexo * DimScale(style), 1, model);
    SetDoubles("SDEPLR", style->dimexe * DimScale(style), 1, model);
    SetInts("SLDRCO", HostColour(style->dimclre), 1, model);
    const bool oblique = dimension->oblang != 0.0;
    SetInts("SORLIN", oblique ? 2 : 1, 1, model);
    SetInts("SRFDI5", 3, 1, model);
    SetInts("SMODO5", 5, 1, model);
    // With an oblique angle of 60 the value is 60 if the dimension is rotated by more than 0.001,
    // and otherwise 60 - 90 = -30. Without an oblique angle it is 0.
    SetDoubles("SVALO5", !oblique ? 0.0 : dimension->rotang > 0.001 ? dimension->oblang : dimension->oblang - 90.0, 1,
               model);
    return 0;
}

KXX_CODE aimp__ModifyDimText(const dxf_dimension* dimension, int host_dimension, int model) {
    std::string text;
    bool given = false;
    // A dimension whose block is gone keeps its own text.
    if (aitx__IsOutOfScaleOptionSet() && dimension->block != 0) {
        // With the out-of-scale option the text found in the dimension's block takes precedence
        // over the text stored in the dimension.
        if (KXX_CODE code = aimp__RetrieveBlockText(dimension->block, &text); code != 0) return code;
        given = true;
    } else if (dimension->dimtxt != nullptr) {
        text = dimension->dimtxt;
        given = true;
    }
    // In DXF a lone "<>" stands for the measured value, which the host dimension shows by itself,
    // so there is nothing to replace.
    if (!given || text == "<>") return 0;
    int ier = 0;
    if (text == " ") {
        // A single blank hides the dimension's text.
        const int mode = 4;
        if (gybmte(&model, &host_dimension, &mode, &ier) != 0)
            return EnvironmentHostError(ier, "gybmte", "aimp__ModifyDimText");
        return 0;
    }
    std::string graphism, converted;
    if (KXX_CODE code = HostText(text, model, &graphism, &converted); code != 0) return code;
    // The host holds a text only so long: the rest is cut, and said so.
    const auto fit = [&](const std::string& part, std::size_t most) {
        // The limit counts bytes of the converted text, not characters of the DXF text; the
        // warning gives the full length and the limit.
        if (part.size() > most) {
            mpm__SetError(MPM_ISSUENOW, AIMP_DIMENSION_TEXT_TOO_LONG, MPM_WARNING,
                          dimension->dxfhdr.handle, static_cast<int>(part.size()),
                          static_cast<int>(most));
        }
        return part.substr(0, most);
    };
    const int zero = 0;
    if (text.find("<>") != std::string::npos) {
        // The measured value with text before and after it.
        const std::size_t at = converted.find("<>");
        // The marker is searched for again because positions may have shifted in the conversion.
        // If it did not survive, the host's text stays as it is.
        if (at == std::string::npos) return 0;
        // If conversion leaves it unchanged, "2x <> H7" has the marker at 3 and splits into "2x "
        // and " H7". Only the first marker splits; a second one stays in the part after it.
        const std::string parts[2] = {fit(converted.substr(0, at), 255),
                                      fit(converted.substr(at + 2), 255)};
        bool first = true;
        for (int position = 1; position <= 2; ++position) {
            const std::string& part = parts[position - 1];
            // An empty part is skipped but its position still counts, so "<> H7" writes to
            // position 2 only.
            if (part.empty()) continue;
            const int len = static_cast<int>(part.size());
            if (gyadwc(&model, &host_dimension, &zero, &position, &len, part.data(), &ier, part.size()) != 0) {
                const KXX_CODE code = EnvironmentHostError(ier, "gyadwc", "aimp__ModifyDimText");
                // Only a failure on the first part written is returned. Once one part is in place,
                // a failure on the second is issued as a message and the function still returns 0.
                if (first) return code;
            }
            first = false;
        }
        return 0;
    }
    // A text of its own in place of the value, in the value's graphism and height.
    double height = 0.0;
    int read = 0;
    // This is the height that the text display step stored, with the overall scale already in it,
    // so it is not scaled again.
    if (KXX_CODE code = aicr_ReadDoubleCurStateParam("UGEHAU", &height, 1, &read, model); code != 0) return code;
    const host::Fixed<16> g(graphism);
    const host::Fixed<4> nuts("NUTS");
    const int ones[2] = {1, 1}, minus[2] = {-1, -1}, four = 4;
    if (gymdva(&model, &host_dimension, &zero, ones, minus, g.data(), g.data(), &height, &height, &four, nuts.data(),
               &four, nuts.data(), &ier, g.size(), g.size(), nuts.size(), nuts.size()) != 0)
        return EnvironmentHostError(ier, "gymdva", "aimp__ModifyDimText");
    // A text replacing the value has a shorter limit, 132, than the 255 for each part placed
    // around it.
    const std::string own = fit(converted, 132);
    const int sel[4] = {0, 11, 1, 1}, minus1 = -1, len = static_cast<int>(own.size());
    if (gymaxc(&model, &host_dimension, sel, &minus1, &zero, &len, own.data(), &ier, own.size()) != 0)
        return EnvironmentHostError(ier, "gymaxc", "aimp__ModifyDimText");
    return 0;
}

// Passes the dimension's DXF text point to the host unchanged. It works on a dimension that
// already exists and returns the host's failure as an issued error.
KXX_CODE aimp__ModifyDimTextPos(const dxf_dimension* dimension, int host_dimension, int model) {
    const int one = 1;
    int ier = 0;
    if (gymdvp(&model, &host_dimension, &one, dimension->xyzmdp, &ier) != 0)
        return EnvironmentHostError(ier, "gymdvp", "aimp__ModifyDimTextPos");
    return 0;
}
