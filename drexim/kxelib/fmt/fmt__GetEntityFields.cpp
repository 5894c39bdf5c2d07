/*
 * Prints one configuration entity as a heading and then a line of text for each printable field.
 * The directive finds the entity in memory and walks it; the walk calls back once per field, and
 * the callback appends to the conversion held in fmt__Fields. That pointer must therefore be set
 * before the walk starts.
 */
#include <cstring>
#include <string>

#include "kxelib/cfg/cfg_int.h"
#include "kxelib/fmt/fmt_int.h"

namespace {

// The record the field walk appends to.
MPM_CONVERSION* fmt__Fields = nullptr;

KXX_CODE fmt__AppendField(void* /*entity*/, MDA_COUNT count, int code, void* address,
                          const DDF_FIELD* field) {
    // Fields of other kinds are passed over with the same 0 that a printed field returns.
    if (!((code >= DDF_SHORT && code <= DDF_VSTRING) || code == MDA_WALK_COUNT)) return 0;
    // The field's indexes are looked up in ddf__Current, so it must be the walked entity's
    // dictionary.
    const DDF* dict = ddf__Current;
    std::string label = dict->fld_names[field->name_index];
    // Index 0 means no description, and one past the table is treated the same way.
    const char* desc = field->desc_index > 0 && field->desc_index < dict->fld_desc_count
                           ? dict->fld_descs[field->desc_index]
                           : "";
    if (*desc != '\0') label = label + " (-" + desc + ")";
    char** out = &fmt__Fields->result;
    mpm_GetMessage(0, ZFMT__FIELDDESC, out, label.c_str());
    const std::size_t esize = ddf__ElementSize(field);
    const auto* bytes = static_cast<const unsigned char*>(address);
    // A zero count or a null address leaves just the label and the terminator.
    for (MDA_COUNT i = 0; i < count && bytes != nullptr; ++i) {
        const unsigned char* at = bytes + static_cast<std::size_t>(i) * esize;
        if (i > 0) mpm_GetMessage(0, ZFMT__COMMA, out);
        switch (code) {
            case DDF_SHORT: {
                std::int16_t v = 0;
                // The values are copied out bytewise, so the address need not be aligned for their
                // type.
                std::memcpy(&v, at, sizeof v);
                mpm_GetMessage(0, ZFMT__FIELDINT, out, static_cast<int>(v));
                break;
            }
            case DDF_INT:
            case MDA_WALK_COUNT: {
                std::int32_t v = 0;
                std::memcpy(&v, at, sizeof v);
                mpm_GetMessage(0, ZFMT__FIELDINT, out, static_cast<int>(v));
                break;
            }
            case DDF_CHAR:
                // Through signed char, a byte of 0xFF prints as -1 whatever the sign of plain
                // char.
                mpm_GetMessage(0, ZFMT__FIELDINT, out,
                               static_cast<int>(static_cast<signed char>(*at)));
                break;
            case DDF_LONG: {
                // The stored value is 32 bits wide and is widened only for the message argument.
                std::int32_t v = 0;
                std::memcpy(&v, at, sizeof v);
                mpm_GetMessage(0, ZFMT__FIELDLONG, out, static_cast<long>(v));
                break;
            }
            case DDF_FLOAT: {
                float v = 0;
                std::memcpy(&v, at, sizeof v);
                mpm_GetMessage(0, ZFMT__FIELDDOUBLE, out, static_cast<double>(v));
                break;
            }
            case DDF_DOUBLE: {
                double v = 0;
                std::memcpy(&v, at, sizeof v);
                mpm_GetMessage(0, ZFMT__FIELDDOUBLE, out, v);
                break;
            }
            case DDF_FSTRING: {
                const auto* chars = reinterpret_cast<const char*>(at);
                // A string that fills its field has no terminator, so the length is capped at the
                // element size: eight characters in an eight-byte field are all kept.
                const std::string text(chars, strnlen(chars, esize));
                mpm_GetMessage(0, ZFMT__FIELDSTRING, out, text.c_str());
                break;
            }
            case DDF_VSTRING: {
                // The element holds a pointer to the text, not the text itself.
                const char* text = nullptr;
                std::memcpy(&text, at, sizeof text);
                mpm_GetMessage(0, ZFMT__FIELDSTRING, out, text != nullptr ? text : "<NULL>");
                break;
            }
            default:
                break;
        }
    }
    mpm_GetMessage(0, ZFMT__TERM, out);
    return 0;
}

}  // namespace

// The fields of the current configuration model's entity of a kind, read where it lies in
// memory. A kind the model holds no entity of gives no text (the look-up reports it).
int fmt__GetEntityFields(int /*options*/, MPM_CONVERSION* conv, va_list* args) {
    // Taken before any return, so the argument is consumed even when nothing is printed and the
    // next conversion reads its own.
    const auto tf = va_arg(*args, MDA_TF);
    const int model = fmt__CurrentModel();
    if (model == 0) {
        mpm_GetMessage(0, ZFMT__NOMODEL, &conv->result);
        return 0;
    }
    MDA_PTR ptr = MDA_NULL_PTR;
    if (cfg_GetConfigEntity(model, tf, &ptr) != 0) return 0;
    void* entity = cfg__EntityMemory(ptr);
    if (entity == nullptr) return 0;
    const DDF* dict = mda__Model[model].ddf;
    // The entity's own header gives the index into the dictionary's name and description tables.
    const int tfi = static_cast<int>(static_cast<const MDA_ENTITY_HEADER*>(entity)->TFI);
    const char* desc = dict->ent_descs != nullptr ? dict->ent_descs[tfi] : "";
    mpm_GetMessage(0, ZFMT__ENTITYDESC, &conv->result, *desc != '\0' ? desc : dict->ent_names[tfi]);
    // Saved and put back after the walk, so a nested use of this directive leaves the outer one's
    // target in place.
    MPM_CONVERSION* const outer = fmt__Fields;
    fmt__Fields = conv;
    mda_TraverseEntity(0, entity, fmt__AppendField);
    fmt__Fields = outer;
    return 0;
}
