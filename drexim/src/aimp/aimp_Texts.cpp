// DXF TEXT, MTEXT, ATTDEF and ATTRIB entities as host simple texts (a drafting import) or space
// points carrying the text (a space import), and the text of a dimension's block.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "aimp/aimp_frame.h"
#include "aimp/aimp_texts.h"
#include "aitx/aitx.h"
#include "aopr/aopr.h"
#include "axtx/axtx_map.h"
#include "dxf/dxcr.h"
#include "kxelib/eam/eam.h"

namespace {

constexpr MDA_TF kImportTextKind = ddf_MakeTF(99, 1);
constexpr double kImportTextDegrees = 360.0 / (2.0 * std::numbers::pi);

const char* Graphism(const char* style) {
    const void* g = axtx_CharacterFontTable != nullptr
                        ? axtx__GetAttribute(AXTX_MAP_IMPORT, axtx_CharacterFontTable,
                                             AXTX_TF_CHARACTER_FONT, style)
                        : nullptr;
    return g != nullptr ? static_cast<const char*>(g) : "";
}

int TextHostColour(std::int32_t colour) {
    const void* c =
        axtx_ColorTable != nullptr
            ? axtx__GetAttribute(AXTX_MAP_IMPORT, axtx_ColorTable, AXTX_TF_COLOR, &colour)
            : nullptr;
    return c != nullptr ? *static_cast<const std::int32_t*>(c) : 1;
}

// The x scale of the block insertions the entity lies in (the first element of their matrix).
double InsertionScale(OLM_LIST* map_info, void* address) {
    OLM_LIST* stack = map_info != nullptr ? aimp__AttrStack(map_info) : nullptr;
    auto* applied =
        stack != nullptr ? static_cast<DXFI_ATTR*>(eam_GetAppliedAttr(0, stack, address)) : nullptr;
    if (applied == nullptr) return 1.0;
    const double scale = applied->matrix[0];
    std::free(applied);
    return scale;
}

// The end of a text mapping: attributes and count on success, and the element listed when one
// was made, even by a creation that failed half way.
KXX_CODE Finish(KXX_CODE code, MDA_PTR entity, OLM_LIST* map_info, int element) {
    if (code == 0) {
        code = aimp_MapAttributes(0, entity, axtx__GetVlkModel(), element,
                                  map_info != nullptr ? aimp__AttrStack(map_info) : nullptr);
        if (code == 0 && (code = aimp__IncrementVelkaEntityCount(0, kImportTextKind)) != 0)
            return code;
    }
    if (element != 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &element);
    return code;
}

// Runs `map` on the locked entity; its answer, or the cleanup failure of the unlock.
template <class Map>
KXX_CODE Locked(MDA_PTR entity, const char* source, Map map) {
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address); code != 0) return code;
    const KXX_CODE code = map(address);
    if (mda_UnlockEntity(0, entity) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, __LINE__);
    }
    return code;
}

bool AllBlank(const char* text) {
    for (; *text != '\0'; ++text) {
        if (std::isspace(static_cast<unsigned char>(*text)) == 0) return false;
    }
    return true;
}

// `left_out` is set for a text that makes no host text.
KXX_CODE MapText(MDA_PTR entity, OLM_LIST* map_info, void* address, bool& left_out) {
    auto* t = static_cast<dxf_text*>(address);
    const AICR_TEXT_OF text_of(t->dxfhdr.handle);
    left_out = true;
    if (t->text == nullptr || t->text[0] == '\0') return 0;
    const double* extrusion = t->dxfhdr.extrusion;
    // Texts left out are said, and the drawing goes on.
    if (std::fabs(extrusion[0]) > axtx_TOLPT || std::fabs(extrusion[1]) > axtx_TOLPT) {
        mpm__SetError(MPM_ISSUENOW, AIMP_TEXT_ON_SKEWED_PLANE, MPM_WARNING);
        return 0;
    }
    if (AllBlank(t->text)) {
        mpm__SetError(MPM_ISSUENOW, AIMP_BLANK_DXF_TEXT, MPM_WARNING);
        return 0;
    }
    left_out = false;
    double height = t->height;
    if (aitx__IsFreeTextOptionSet()) height *= InsertionScale(map_info, address);

    double position[3] = {t->xyzaln[0], t->xyzaln[1], t->xyzaln[2]};
    if (t->hjust == 0 && t->vjust == 0) {
        std::memcpy(position, t->xyzloc, sizeof position);
    } else if (t->vjust == 1) {
        position[1] = t->xyzloc[1];
    }
    const int mirror = t->tflag == 2 ? 3 : t->tflag == 4 ? 2 : t->tflag == 6 ? 4 : 1;
    int anchor = 1, fit = 1;
    switch (t->hjust) {
        case 1:
            anchor = 4;
            break;
        case 2:
            anchor = 7;
            break;
        case 3:
            std::memcpy(position, t->xyzloc, sizeof position);
            break;  // aligned
        case 4:
            anchor = 4;
            t->vjust = 2;
            break;  // middle
        case 5:
            fit = 2;
            std::memcpy(position, t->xyzloc, sizeof position);
            break;
        default:
            break;
    }
    anchor += t->vjust == 2 ? 1 : t->vjust == 3 ? 0 : 2;

    const int model = axtx__GetVlkModel();
    const char* lines[1] = {t->text};
    const char* graphism = Graphism(t->tstyle);
    int element = 0;
    KXX_CODE code = 0;
    if (axtx__Is3D(entity)) {
        double ext[3] = {extrusion[0], extrusion[1], extrusion[2]};
        double at[3] = {t->xyzloc[0], t->xyzloc[1], t->xyzloc[2]};
        double plane[9];
        code = aimp_DXFExtVectToPlane(ext, at, plane);
        if (code == 0) {
            code = aicr_SpaceText(at, height, 1, lines, t->rang, graphism,
                                  TextHostColour(t->dxfhdr.color), mirror, anchor, model, &element);
        }
    } else {
        // The file's text is mirrored about its point; the host's box is placed by its anchor as
        // if it were not. A backwards text (3, 4) lies on the other side of its point, but for
        // an aligned or fitted one, which runs between its two points whichever way it reads; an
        // upside-down one (2, 4) lies on the other edge.
        const bool between = t->hjust == 3 || t->hjust == 5;
        const int column = (anchor - 1) / 3, row = (anchor - 1) % 3;
        anchor = 3 * ((mirror == 3 || mirror == 4) && !between ? 2 - column : column) +
                 (mirror == 2 || mirror == 4 ? 2 - row : row) + 1;
        const double width = (t->hjust == 5 ? t->xscale / 100.0 : t->xscale) * height;
        // The file's oblique angle is kept in degrees; the host slants by radians.
        const double slant = t->oang / kImportTextDegrees;
        code = aicr_SimpleText(position, height, 1, lines, t->rang, width, slant, graphism, mirror,
                               anchor, fit, 5, -1.0, 1, 1, model, &element);
    }
    return Finish(code, entity, map_info, element);
}

KXX_CODE MapMText(MDA_PTR entity, OLM_LIST* map_info, void* address, bool& left_out) {
    const auto* m = static_cast<const dxf_mtext*>(address);
    const AICR_TEXT_OF text_of(m->dxfhdr.handle);
    left_out = m->text == nullptr || m->text[0] == '\0';
    if (left_out) return 0;
    static constexpr int kAnchor[10] = {1, 1, 4, 7, 2, 5, 8, 3, 6, 9};
    int anchor = m->attpnt >= 1 && m->attpnt <= 9 ? kAnchor[m->attpnt] : 1;
    double width_factor = 1.0;
    if (m->shapefileobjhandle != 0) {
        void* style = nullptr;
        if (mda_LockEntity(0, m->shapefileobjhandle, &style) == 0) {
            width_factor = static_cast<const dxf_text_style_table_data*>(style)->width;
            mda_UnlockEntity(0, m->shapefileobjhandle);
        }
    }
    std::string copy(m->text);
    dxfvlk_mtext_parse_in_place(copy.data());
    copy.resize(std::strlen(copy.c_str()));
    std::vector<std::string> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t at = copy.find("\\P", from);
        pieces.push_back(
            copy.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 2;
    }
    std::vector<const char*> lines;
    lines.reserve(pieces.size());
    for (const std::string& piece : pieces) lines.push_back(piece.c_str());

    const double rotation = std::atan2(m->textdir[1], m->textdir[0]) * kImportTextDegrees;
    const int direction = m->flowdir == 3 || m->flowdir == 4 ? 4 : 5;
    int mirror = 1;
    if (m->dxfhdr.extrusion[2] < 0.0) {
        mirror = 2;
        if (anchor % 3 == 1)
            anchor += 2;  // top row to the bottom
        else if (anchor % 3 == 0)
            anchor -= 2;  // bottom row to the top
    }
    int element = 0;
    const KXX_CODE code =
        aicr_SimpleText(m->xyzloc, m->height, static_cast<int>(lines.size()), lines.data(),
                        rotation, m->height * width_factor, 0.0, Graphism(m->style), mirror, anchor,
                        1, direction, m->linespacingfactor, 1, 1, axtx__GetVlkModel(), &element);
    const KXX_CODE finished = Finish(code, entity, map_info, element);
    if (element != 0 && aimp_MtextTree != nullptr) {
        const std::int32_t pair[2] = {static_cast<std::int32_t>(entity), element};
        otm_AddObject(0, aimp_MtextTree, pair);
    }
    return finished;
}

// An attribute as a TEXT of the same header, mapped as any TEXT and given up again.
template <class Attribute>
KXX_CODE AsText(const Attribute* a, double height, OLM_LIST* map_info) {
    MDA_PTR text = 0;
    KXX_CODE code =
        dxcr_Text(0, 0, a->txtstr, height, a->text, a->rang, a->xscale, a->oang, a->tstyle,
                  a->tflag, a->hjust, a->vjust, a->xyzaln, axtx__GetDXFModel(), &text);
    if (code != 0) return code;
    void* address = nullptr;
    code = mda_LockEntity(0, text, &address);
    if (code == 0) {
        auto* t = static_cast<dxf_text*>(address);
        // The header's layer and line type are references: the text takes them over through
        // their back pointers, so that freeing it gives up only what it holds.
        const MDA_PTR layer = t->dxfhdr.entlayerobjhandle, ltype = t->dxfhdr.entltypeobjhandle;
        t->dxfhdr = a->dxfhdr;
        t->dxfhdr.entlayerobjhandle = layer;
        t->dxfhdr.entltypeobjhandle = ltype;
        code = mda_ModifyPtr(text, a->dxfhdr.entlayerobjhandle, &t->dxfhdr.entlayerobjhandle);
        if (code == 0)
            code = mda_ModifyPtr(text, a->dxfhdr.entltypeobjhandle, &t->dxfhdr.entltypeobjhandle);
        std::memcpy(t->xyzaln, a->xyzaln, sizeof t->xyzaln);
        const KXX_CODE unlocked = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, text);
        if (code == 0) code = unlocked;
        if (code == 0) code = aitx_DispatchEntity(text, map_info);
    }
    mda__FreePtr(0, text);
    return code;
}

}  // namespace

void dxfvlk_mtext_parse_in_place(char* text) {
    const auto c_union = [](char c, const char* set) {
        return c != '\0' && std::strchr(set, c) != nullptr;
    };
    char* out = text;
    const char* in = text;
    while (*in != '\0') {
        if (*in == '{' || *in == '}') {
            ++in;
        } else if (*in == '\\' && c_union(in[1], "OoLl~")) {
            in += 2;
        } else if (*in == '\\' && c_union(in[1], "\\{};")) {
            *out++ = in[1];
            in += 2;
        } else if (*in == '\\' && c_union(in[1], "CcFfHhSsTtQqWw")) {
            const char* end = std::strchr(in + 2, ';');
            in = end != nullptr ? end + 1 : in + std::strlen(in);
        } else if (*in == '\\' && in[1] == 'A') {
            in += 2;
            if (*in != '\0') ++in;  // the alignment digit
            if (*in == ';') ++in;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
}

// A text that makes no host text is named as left out, as every entity the import leaves out.
KXX_CODE aimp_DXFTextToSimpleText(MDA_PTR entity, OLM_LIST* map_info) {
    bool left_out = false;
    const KXX_CODE code = Locked(entity, "src/aimp/aimp_DXFTextToSimpleText",
                                 [&](void* address) { return MapText(entity, map_info, address, left_out); });
    if (code == 0 && left_out) aitx__LeftOut(entity, false);
    return code;
}

KXX_CODE aimp_DXFMTextToSimpleText(MDA_PTR entity, OLM_LIST* map_info) {
    bool left_out = false;
    const KXX_CODE code = Locked(entity, "src/aimp/aimp_DXFMTextToSimpleText",
                                 [&](void* address) { return MapMText(entity, map_info, address, left_out); });
    if (code == 0 && left_out) aitx__LeftOut(entity, false);
    return code;
}

KXX_CODE aimp_DXFAttrDefinitionToSimpleText(MDA_PTR entity, OLM_LIST* map_info) {
    bool variable = false;
    const KXX_CODE code = Locked(entity, "src/aimp/aimp_DXFAttrDefinitionToSimpleText", [&](void* address) {
        const auto* a = static_cast<const dxf_attribute_definition*>(address);
        variable = (a->aflag & 2) == 0;
        if (variable || a->text == nullptr || a->text[0] == '\0') return KXX_CODE{0};
        return AsText(a, a->height, map_info);
    });
    // Only a constant attribute has a text of its own: the others are named as left out.
    if (code == 0 && variable) aitx__LeftOut(entity, false);
    return code;
}

KXX_CODE aimp_DXFAttrInstanceToSimpleText(MDA_PTR entity, OLM_LIST* map_info) {
    return Locked(entity, "src/aimp/aimp_DXFAttrInstanceToSimpleText", [&](void* address) {
        const auto* a = static_cast<const dxf_attribute_instance*>(address);
        if ((a->aflag & 1) != 0 || a->text == nullptr || a->text[0] == '\0') return KXX_CODE{0};
        double height = a->height;
        // The text mapping scales a free text by the insertion again; an attribute has its
        // height for the insertion already.
        if (aitx__IsFreeTextOptionSet()) {
            const double scale = InsertionScale(map_info, address);
            if (scale != 0.0) height /= scale;
        }
        return AsText(a, height, map_info);
    });
}

KXX_CODE aimp__RetrieveBlockText(MDA_PTR block, std::string* text) {
    *text = "<>";
    double height = 0.0;
    bool found = false;
    KXX_CODE code = Locked(block, "src/aimp/aimp__RetrieveBlockText", [&](void* address) {
        const auto* b = static_cast<const dxf_block*>(address);
        for (MDA_COUNT i = 0; b->ent_ptr != nullptr && i < b->num_ent && !found; ++i) {
            int type = 0, form = 0;
            if (mda_ReadTypeForm(b->ent_ptr[i], &type, &form) != 0) continue;
            const MDA_TF tf = ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
            if (tf != DXF_TEXT_TF && tf != DXF_MTEXT_TF) continue;
            void* e = nullptr;
            if (KXX_CODE c = mda_LockEntity(0, b->ent_ptr[i], &e); c != 0) return c;
            if (tf == DXF_TEXT_TF) {
                const auto* t = static_cast<const dxf_text*>(e);
                *text = t->text != nullptr ? t->text : "";
                height = t->height;
            } else {
                const auto* m = static_cast<const dxf_mtext*>(e);
                const char* s = m->text != nullptr ? m->text : "";
                // An alignment code ahead of the text is four characters ("\A1;").
                *text = std::strncmp(s, "\\A", 2) == 0 && std::strlen(s) >= 4 ? s + 4 : s;
                height = m->height;
            }
            found = true;
            if (mda_UnlockEntity(0, b->ent_ptr[i]) != 0) {
                return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR,
                                     "src/aimp/aimp__RetrieveBlockText", 176);
            }
        }
        return KXX_CODE{0};
    });
    if (code == 0 && found) {
        code = aicr_SetDoubleCurStateParam("UGEHAU", &height, 1, axtx__GetVlkModel());
    }
    return code;
}
