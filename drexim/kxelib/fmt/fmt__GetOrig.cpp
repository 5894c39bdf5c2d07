#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "kxelib/fmt/fmt_int.h"
#include "kxelib/mda/mda_int.h"

namespace {

// The first field of an entity: as a number (int-like fields) and as a text (strings).
struct FMT_FIRST_FIELD {
    long number = 0;
    std::string text;
};

FMT_FIRST_FIELD fmt__FirstField(const DDF* dict, int tfi, const void* entity) {
    FMT_FIRST_FIELD first;
    const DDF_FIELD& field = dict->fld_data[dict->fld_indices[tfi]];
    const auto* at = static_cast<const unsigned char*>(entity) + sizeof(MDA_ENTITY_HEADER);
    switch (field.type) {
        case DDF_INT:
        case DDF_LONG:
        case DDF_COUNT:
        case DDF_PTR: {
            std::int32_t v = 0;
            std::memcpy(&v, at, sizeof v);
            first.number = v;
            break;
        }
        case DDF_VSTRING: {
            const char* text = nullptr;
            std::memcpy(&text, at, sizeof text);
            if (text != nullptr) first.text = text;
            break;
        }
        case DDF_FSTRING: {
            const auto* chars = reinterpret_cast<const char*>(at);
            first.text.assign(chars, strnlen(chars, ddf__ElementSize(&field)));
            break;
        }
        default:
            break;
    }
    return first;
}

// The origin's description by its model's dictionary, from the locked original.
void fmt__Describe(MPM_CONVERSION* conv, MDA_PTR orig) {
    const int model = mda_PtrModel(orig);
    MDA_MODEL_INFO info{};
    mda_GetModelInfo(model, &info);
    const DDF* dict = info.ddf;
    const MDA_TF tf = mda__Entry(orig)->TF;
    const int tfi = dict != nullptr ? ddf_FindTF(dict->typeforms, dict->tf_count, tf) : -1;
    if (tfi < 0) return;
    const char* name = dict->ent_names[tfi];
    const char* desc = dict->ent_descs != nullptr ? dict->ent_descs[tfi] : "";
    void* entity = nullptr;
    if (mda_LockEntity(0, orig, &entity) != 0) return;
    // A text too long for the first field's copy leaves the origin out: a directive runs inside
    // a posting and has no failure of its own to give.
    FMT_FIRST_FIELD first;
    try {
        first = fmt__FirstField(dict, tfi, entity);
    } catch (const std::bad_alloc&) {
        mda_UnlockEntity(0, orig);
        return;
    }
    const std::string_view kind = info.ddf_name;
    if (kind == "iges") {
        mpm_GetMessage(0, FMT_IGES_ORIG, &conv->result, tf, desc, first.number);
    } else if (kind == "dxfi") {
        mpm_GetMessage(0, FMT_DXFI_ORIG, &conv->result, desc, first.text.c_str());
    } else if (kind == "vdaf") {
        mpm_GetMessage(0, FMT_VDAF_ORIG, &conv->result, desc, first.text.c_str());
    } else if (kind == "AUTOMOTIVE_DESIGN_CC1" || kind == "AUTOMOTIVE_DESIGN_CC2" ||
               kind == "CONFIG_CONTROL_DESIGN") {
        mpm_GetMessage(0, FMT_STEP_ORIG, &conv->result, name, first.number);
    } else {
        mpm_GetMessage(0, FMT_MDA_ORIG, &conv->result, name, orig);
    }
    mda_UnlockEntity(0, orig);
}

}  // namespace

// Where an entity came from. An entity that is its own origin, or has none, gives no text.
int fmt__GetOrig(int /*options*/, MPM_CONVERSION* conv, va_list* args) {
    const auto ptr = va_arg(*args, MDA_PTR);
    void* entity = nullptr;
    if (mda_LockEntity(0, ptr, &entity) != 0) return 0;
    const MDA_PTR orig = static_cast<const MDA_ENTITY_HEADER*>(entity)->orig_db_ptr;
    mda_UnlockEntity(0, ptr);
    if (orig == MDA_NULL_PTR || orig == ptr || !mda_IsValidDbptr(orig)) return 0;
    const int current = mda__CurModelNum;
    mda_SetCurModel(mda_PtrModel(orig));
    fmt__Describe(conv, orig);
    mda_SetCurModel(current);
    return 0;
}
