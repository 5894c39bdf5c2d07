// Texts of annotations exported: the texts of an annotation read into its text record with their
// characters converted, sizes scaled and points mapped into the drawing, and one DXF TEXT made of
// each; the entry of a host simple text.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <numbers>

#include "aimp/aimp_texts.h"
#include "aomp/aomp.h"
#include "aomp/aomp_annotation.h"
#include "aomp/aomp_dimdata.h"
#include "aomp/aomp_frame.h"
#include "aomp/aomp_texts.h"
#include "aotx/aotx.h"
#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "host/callconv.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

// The factors the exchange converts angles by (not exact reciprocals of each other).
constexpr double kExportTextToRadians = 2.0 * 3.14159265358979323846 * 0.00277777777778;
// Radians to degrees by the exact factor: a shortened one (360 x 0.159154943) turns a quarter
// turn into 89.99999998 degrees, which the file now keeps.
constexpr double kExportTextToDegrees = 180.0 / std::numbers::pi;
constexpr int kSimpleText = 9;
constexpr MDA_TF kExportTextKind = ddf_MakeTF(99, 1);

KXX_CODE ExportTextHostError(int ier, const char* routine) {
    return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine,
                         "aomp__ReadTextData");
}

// p moved towards `about` by the factor.
void ScaleAbout(const double* about, double factor, double* p) {
    // With `about` at 10, p at 14 and a factor of 0.5, p becomes 12; z is left alone.
    for (int k = 0; k < 2; ++k) p[k] = about[k] + (p[k] - about[k]) * factor;
}

// The DXF text style the character-font table gives for a graphism.
const char* StyleOf(const char* graphism) {
    const void* style =
        axtx_CharacterFontTable != nullptr
            ? axtx__GetAttribute(0, axtx_CharacterFontTable, AXTX_TF_CHARACTER_FONT, graphism)
            : nullptr;
    // Without a table, or without an entry for the graphism, the text falls back to STANDARD.
    return style != nullptr ? static_cast<const char*>(style) : "STANDARD";
}

// The big-font search state of one traversal of the DXF model.
struct BigFontSearch {
    // The traversal callback receives nothing but an entity pointer, so the style name reaches it
    // through this shared state. The pointer is borrowed and set only while aomp__AddBigfont runs
    // its traversal.
    const char* style = nullptr;
};
BigFontSearch g_search;

// Returns 0 on every path: entities of another kind, and tables that cannot be locked, are passed
// over without an error.
int SetBigFont(MDA_PTR ptr) {
    int type = 0, form = 0;
    if (mda_ReadTypeForm(ptr, &type, &form) != 0 ||
        ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form)) !=
            DXF_TEXT_STYLE_TABLE_TF) {
        return 0;
    }
    void* table = nullptr;
    if (mda_LockEntity(0, ptr, &table) != 0) return 0;
    const auto* t = static_cast<const dxf_text_style_table*>(table);
    for (MDA_COUNT k = 0; t->table_data != nullptr && k < t->num_entries; ++k) {
        void* entry = nullptr;
        if (mda_LockEntity(0, t->table_data[k], &entry) != 0) continue;
        auto* e = static_cast<dxf_text_style_table_data*>(entry);
        // A style that already names a big font keeps it, which also makes repeated calls for the
        // same style harmless.
        const bool change =
            std::strcmp(e->entry_name, g_search.style) == 0 && e->big_font[0] == '\0';
        if (change) dxfi__CopyName(e->big_font, sizeof e->big_font, "bigfont");
        // The entry is marked modified only if its font was filled in; each successful lock is
        // matched by an unlock here or below.
        mda_UnlockEntity(change ? MDA_UNLOCK_MODIFIED : 0, t->table_data[k]);
    }
    mda_UnlockEntity(0, ptr);
    return 0;
}

}  // namespace

// Outside a ditto both `matrix` and `scale` stay as the caller set them, so they must hold usable
// values beforehand. Inside one, a SECHVU of 1 forces scale 1 and keeps the matrix; otherwise the
// scale comes from the front ditto's matrix and `matrix` becomes the identity.
KXX_CODE aomp__GetTextScale(double* matrix, int element, double* scale) {
    OLM_LIST* dittos = axtx__GetDittoStack();
    if (dittos == nullptr || dittos->count == 0) return 0;
    int sechvu = 0, count = 0;
    if (KXX_CODE code = axtx_ElemReadIntCurStateParam(element, "SECHVU", &sechvu, 1, &count,
                                                      axtx__GetVlkModel());
        code != 0) {
        return code;
    }
    if (sechvu == 1) {
        *scale = 1.0;
        return 0;
    }
    const auto* front = static_cast<const double*>(olm_GetObject(0, dittos, OLM_FIRST));
    if (front == nullptr) return 0;
    double angle = 0.0, shift[2];
    aomp_GetMatrixInfo(front, &angle, scale, shift);
    // The texts stay in the ditto block's own coordinates.
    std::memcpy(matrix, gdx__IdentityMatrix, 12 * sizeof(double));
    return 0;
}

KXX_CODE aomp__AddBigfont(int /*options*/, const char* style) {
    if (style == nullptr || style[0] == '\0') return 0;
    g_search.style = style;
    mda_TraverseModel(0, axtx__GetDXFModel(), SetBigFont);
    g_search.style = nullptr;
    return 0;
}

// The caller sets num_texts first; this allocates that many entries and fills them in host order.
// An error returns at once, leaving the entries read so far in the record, so the caller must
// still release it.
KXX_CODE aomp__ReadTextData(int model, int element, OLM_LIST* map_info, void* record) {
    auto* r = static_cast<VLK_DIM_TEXT_DATA*>(record);
    r->texts = nullptr;
    if (r->num_texts <= 0) return 0;
    if (KXX_CODE code = mda_Malloc(
            0, record, static_cast<std::size_t>(r->num_texts) * sizeof(VLK_DIM_TEXT), &r->texts);
        code != 0) {
        return code;
    }
    double matrix[12];
    std::memcpy(matrix, aomp__Placement(map_info), sizeof matrix);
    double angle = 0.0, scale = 1.0, shift[2];
    // The placement supplies the angle and a first scale; aomp__GetTextScale may then replace the
    // scale and the matrix but not the angle, so this order matters.
    aomp_GetMatrixInfo(matrix, &angle, &scale, shift);
    if (KXX_CODE code = aomp__GetTextScale(matrix, element, &scale); code != 0) return code;
    const double ts = scale;
    double ws = 1.0, bg = 1.0;
    if (KXX_CODE code = aomp__GetWSDetailScale(model, element, &ws); code != 0) return code;
    if (KXX_CODE code = aomp__GetBackgroundViewScale(model, &bg); code != 0) return code;
    int sechvu = 0, count = 0;
    if (KXX_CODE code = axtx_ElemReadIntCurStateParam(element, "SECHVU", &sechvu, 1, &count, model);
        code != 0) {
        return code;
    }
    const bool view_scaled = sechvu == 1;
    const int annotation = aotx_GetAnnotationType(element);

    // The graphism: a text's own, else the dimension's by number.
    char graphism[17] = {};
    int type = 0, form = 0, ier = 0;
    girtps(&model, &element, &type, &form, &ier);
    // Only an element of type 98, form 1 carries its own graphism; if its type cannot be read, the
    // numbered graphism is used.
    const bool own_graphism = ier == 0 && type == 98 && form == 1;

    for (MDA_COUNT i = 0; i < r->num_texts; ++i) {
        VLK_DIM_TEXT& t = r->texts[i];
        std::memset(&t, 0, sizeof t);
        // The host counts texts from 1, the record from 0.
        const int index = static_cast<int>(i) + 1;
        int kind = 0, characters = 0, pnt_type = 0, colour = 0, spare = 0;
        char bytes[1024];
        host::Fixed<8> font;
        double refs[4] = {}, geometry[5] = {};
        int ints[4] = {}, more[4] = {};
        ier = 0;
        // The host is told the buffer is one byte shorter than it is, which leaves room for the
        // terminator written below.
        if (gygaxg(&model, &element, &index, &kind, &characters, bytes, font.data(), &pnt_type,
                   refs, geometry, ints, more, &colour, &spare, &ier, sizeof bytes - 1,
                   font.size()) != 0 ||
            ier != 0) {
            return ExportTextHostError(ier, "gygaxg");
        }
        // The sizes below are stored at bg * ws, and this factor brings them back to ts. With ts
        // 1, bg 0.5 and ws 1, a height of 3.5 is stored as 1.75 with a view_scale of 2. A zero
        // product gives 1 instead of a division by zero.
        t.view_scale = view_scaled && bg * ws != 0.0 ? ts / (bg * ws) : 1.0;
        t.color = colour;
        t.text_type = kind;
        axtx_FortranStringToC(font.data(), 8, t.font);
        // KANK text takes two bytes for each character, so 8 bytes count as 4 characters; the
        // width factor in aomp__CreateDXFText depends on this count.
        t.orig_str_length = std::strcmp(t.font, "KANK") == 0 ? characters / 2 : characters;
        bytes[std::clamp(characters, 0, static_cast<int>(sizeof bytes) - 1)] = '\0';
        std::string converted;
        aomp__ProcessVELKAText(bytes, &converted, t.font);
        // Longer text is cut to the field; the terminator comes from the memset above, since one
        // byte is left uncopied.
        std::memcpy(t.text, converted.data(), std::min(converted.size(), sizeof t.text - 1));

        t.pnt_type = pnt_type;
        // The host returns two reference points, and pnt_type 1 selects the first pair, any other
        // value the second.
        const double local[3] = {pnt_type == 1 ? refs[0] : refs[2],
                                 pnt_type == 1 ? refs[1] : refs[3], 0.0};
        double point[3];
        if (KXX_CODE code = gdx_ApplyMatrix3D(0, 1, matrix, local, point); code != 0) return code;
        if (view_scaled && annotation != kSimpleText && bg != ts) {
            // Drawn at the view's scale about the dimension's text focus.
            double focus[3] = {point[0], point[1], 0.0};
            // The focus starts as the text's own point, so if it is left as it is the scaling
            // moves nothing. With ws 1, bg 0.5 and ts 1, a point 10 units from the focus ends 5
            // units from it.
            if (KXX_CODE code =
                    aomp__GetDimTextFocusPoint(model, element, map_info, AOMP_DimLines, focus);
                code != 0) {
                return code;
            }
            if (ts != 0.0) ScaleAbout(focus, ws * bg / ts, point);
        }
        t.def_pnt[0] = point[0];
        t.def_pnt[1] = point[1];
        // Simple texts skip the focus scaling above and carry the host's anchor, mapped by the
        // same matrix; aomp__CreateDXFText uses it to justify and scale them.
        if (annotation == kSimpleText) {
            double anchor[3] = {0.0, 0.0, 0.0}, mapped[3];
            ier = 0;
            if (gyrptx(&model, &element, anchor, &ier) != 0 || ier != 0) {
                return ExportTextHostError(ier, "gyrptx");
            }
            anchor[2] = 0.0;
            if (KXX_CODE code = gdx_ApplyMatrix3D(0, 1, matrix, anchor, mapped); code != 0)
                return code;
            t.aln_pnt[0] = mapped[0];
            t.aln_pnt[1] = mapped[1];
        }
        // Absolute values keep lengths and heights positive when a scale is negative, as with a
        // mirrored view.
        const double factor = view_scaled ? std::fabs(bg) * std::fabs(ws) : std::fabs(ts);
        t.str_length = geometry[0] * factor;
        t.chr_height = geometry[1] * factor;
        t.oblique_ang = geometry[2];
        t.chr_spacing = geometry[3];
        // The host's rotation is in degrees while the placement's angle is in radians, hence the
        // conversion before adding.
        t.rotang = geometry[4] + angle * kExportTextToDegrees;
        t.font_spacing = ints[0];
        t.hor_mirror = ints[1];
        t.ver_mirror = ints[2];
        t.lin_writing_dir = ints[3];

        if (own_graphism) {
            // An element's own graphism is read for its first text and then reused, since the
            // buffer outlives the loop; the numbered one below is looked up again for each text
            // because it depends on the kind.
            if (graphism[0] == '\0') {
                if (KXX_CODE code = axtx__GetTextGraphism(model, element, graphism); code != 0) {
                    return code;
                }
            }
        } else {
            int numbers[12] = {}, n = 0;
            // Kinds 7 to 11 take their number from UGRAPH, which may return up to twelve values,
            // and the others from UNMGEC; only the first value is used.
            const bool dimension_text = kind >= 7 && kind <= 11;
            if (KXX_CODE code =
                    axtx_ElemReadIntCurStateParam(element, dimension_text ? "UGRAPH" : "UNMGEC",
                                                  numbers, dimension_text ? 12 : 1, &n, model);
                code != 0) {
                return code;
            }
            if (KXX_CODE code = axtx__GetDimGraphism(numbers[0], graphism); code != 0) return code;
        }
        std::memcpy(t.graphism, graphism, sizeof t.graphism);
    }
    return 0;
}

// Works from the shared AOMP_DimTexts record, so aomp__ReadTextData must have filled it first. A
// missing record or array counts as nothing to write, and `count` is cut to the texts present.
KXX_CODE aomp__CreateDXFText(int element, int count, OLM_LIST* map_info) {
    const auto* r = static_cast<const VLK_DIM_TEXT_DATA*>(AOMP_DimTexts);
    if (r == nullptr || r->texts == nullptr) return 0;
    count = std::min<int>(count, static_cast<int>(r->num_texts));
    int h = 0, v = 0;
    if (KXX_CODE code = aomp__GetAnchorPoint(element, &h, &v); code != 0) return code;
    const bool simple = aotx_GetAnnotationType(element) == kSimpleText;
    // The first text's alignment point serves as the anchor for the whole simple text, so several
    // lines are scaled about one common point.
    const double anchor[3] = {count > 0 ? r->texts[0].aln_pnt[0] : 0.0,
                              count > 0 ? r->texts[0].aln_pnt[1] : 0.0, 0.0};
    const int model = axtx__GetVlkModel();
    KXX_CODE status = 0, graphism_status = 0;
    for (int i = 0; i < count; ++i) {
        const VLK_DIM_TEXT& t = r->texts[i];
        const double centre[3] = {t.def_pnt[0], t.def_pnt[1], 0.0};
        const double H = t.chr_height, L = t.str_length, a = t.rotang * kExportTextToRadians,
                     s = t.view_scale;
        double insertion[3], alignment[3];
        KXX_CODE code = 0;
        if (simple) {
            code = aomp__GetTextInsertionPoint(H, L, a, s, centre, insertion);
            // This call may change h and v, which are shared by all passes of the loop; it is made
            // only for a single text, so no later text sees the change.
            if (code == 0 && count == 1) {
                code = aomp__GetTextAlignmentPoint(H, L, a, centre, anchor, &h, &v, alignment);
            } else if (code == 0) {
                code = aomp__GetPlacementPoint2(H, L, a, s, centre, h, v, alignment);
                // The box points were laid out at the size times s, while the text is written at
                // height H, so both are drawn in towards the anchor: with s 2, a point 10 units
                // away ends 5 units away.
                if (code == 0 && s != 1.0 && s != 0.0) {
                    ScaleAbout(anchor, 1.0 / s, insertion);
                    ScaleAbout(anchor, 1.0 / s, alignment);
                }
            }
        } else {
            // Justification 0, 0 gives the lower left corner of the box, which serves as insertion
            // point whatever h and v are.
            code = aomp__GetPlacementPoint(H, L, a, centre, 0, 0, insertion);
            if (code == 0) code = aomp__GetPlacementPoint(H, L, a, centre, h, v, alignment);
        }
        if (code != 0) return code;

        const char* style = nullptr;
        double width = 1.0;
        // These two fonts share one fixed style and keep width 1, as KANK texts do; only the last
        // branch works out a width.
        if (std::strcmp(t.font, "QFIS") == 0 || std::strcmp(t.font, "QFFT") == 0) {
            style = "TOLERANCE";
        } else if (std::strcmp(t.font, "KANK") == 0) {
            style = StyleOf(t.graphism);
            // The style must have its big font before a text refers to it for two-byte characters;
            // a failure here ends the whole call.
            if (KXX_CODE big = aomp__AddBigfont(0, style); big != 0) return big;
        } else {
            style = StyleOf(t.graphism);
            // The file's width factor is relative to the font's own width, which the host's
            // graphism gives as its spacing factor; a text read in is made that much wider.
            std::string font;
            double natural = 1.0;
            int ier = 0;
            const char* routine = nullptr;
            if (!aicr__QueryGraphism(t.graphism, &font, &natural, &ier, &routine)) {
                graphism_status = mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR,
                                                ier, routine, "aomp__CreateDXFText");
                natural = 1.0;
            }
            // A text of no characters or no height keeps its own width.
            const double across = t.orig_str_length * H * (natural > 0.0 ? natural : 1.0);
            // Six characters of height 3.5 with a natural width of 1 cover 21 units, so a length
            // of 21 and no spacing gives width 1; with a natural width of 0.8 they cover 16.8 and
            // the width is 1.25. Spacing is counted in character heights, hence the product with
            // H.
            if (across != 0.0) width = (L + t.chr_spacing * H) / across;
        }
        // In DXF, flag 2 means backwards and 4 upside down, so ver_mirror sets the backwards bit
        // and hor_mirror the upside-down one.
        const int flags = (t.hor_mirror == 2 ? 4 : 0) + (t.ver_mirror == 2 ? 2 : 0);
        // An empty text makes no entity, though its style and graphism have been handled by now; a
        // single blank is still written.
        if (t.text[0] == '\0') continue;
        // A TEXT is mirrored about its justification point: a backwards one runs from it towards
        // the other side, an upside-down one hangs from it. The box stays where the host has it
        // when a backwards text is justified from its other end and an upside-down one from its
        // other edge; left on the baseline, it stands on its insertion point.
        const int jh = t.ver_mirror == 2 ? 2 - h : h;
        // For upside-down text, top (3) becomes baseline (0), baseline and bottom become top, and
        // the middle stays. Likewise a backwards text turns left 0 into right 2 and keeps centre
        // 1.
        const int jv = t.hor_mirror != 2 ? v : v == 2 ? 2 : v == 3 ? 0 : 3;
        // DXF places a left, baseline text by its insertion point and ignores the alignment point,
        // so the two must agree here, including when mirroring has just turned the justification
        // into 0, 0.
        if (jh == 0 && jv == 0) std::copy(alignment, alignment + 3, insertion);
        MDA_PTR made = 0;
        // The rotation is already in degrees, whereas the oblique angle is held in radians and is
        // converted on the way out.
        status = dxcr_Text(0, 0, insertion, H, t.text, t.rotang, width,
                           t.oblique_ang * kExportTextToDegrees, style, flags, jh, jv, alignment,
                           axtx__GetDXFModel(), &made);
        if (made != 0) {
            aomp_MapAttributes(0, model, element, made);
            // The list receives the entity pointers in text order, added at the end so that
            // entries already there keep their place.
            olm_AddObject(0, map_info, OLM_LAST, &made);
        }
    }
    // A graphism that could not be read still has its text written, at the host's own width.
    return status != 0 ? status : graphism_status;
}

// The text itself is written through aomp__ProcessDimComps; an entity of type 99, form 1 is then
// added to the VELKA model with nothing filled in. A failure in the first step returns before that
// entity is made.
KXX_CODE aomp_SimpleTextToDXFText(int element, OLM_LIST* map_info) {
    KXX_CODE code = aomp__ProcessDimComps(element, map_info);
    if (code != 0) return code;
    void* entity = nullptr;
    MDA_PTR ptr = 0;
    code = mda_AllocateEntity2(0, axtx__GetVELKAModel(), kExportTextKind, &entity, &ptr);
    if (code != 0) return code;
    if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aomp/aomp_SimpleTextToDXFText",
                             __LINE__);
    }
    return 0;
}
