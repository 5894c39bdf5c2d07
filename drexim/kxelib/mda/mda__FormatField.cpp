/*
 * Writes one field of an entity as text to a save file, called by a walk over the entity's fields.
 * Numbers and references are composed in mda__SMBuf and go out through mda__SMEmit, while strings
 * are written straight to the file. Both paths keep the shared column and the count of values
 * written, which decide line breaks and leading commas. Structs and unions are tracked on the
 * element stack, pushed at their first begin notice and stepped by the end notices.
 */
#include <cinttypes>
#include <cstring>

#include "kxelib/mda/mda_int.h"

namespace {
// Writes one composed non-string value (its leading comma included) with the line-breaking rule:
// a value that would reach column 79 begins a continuation line indented by three blanks.
void mda__SMEmit() {
    char* text = mda__SMBuf;
    const bool comma = text[0] == ',';
    const int length = static_cast<int>(std::strlen(text));
    // With the column at 75, ",12345" would reach 81, so the comma closes the old line and the
    // number opens the next one.
    mda__SMCurCol += length;
    if (mda__SMCurCol >= 79) {
        if (comma) {
            std::fputs(",\n  ", mda__SMFile);
            // The comma is already written, so its place in the buffer becomes the third blank of
            // the indent.
            text[0] = ' ';
            mda__SMCurCol = length + 4;
        } else {
            std::fputs("\n  ", mda__SMFile);
            std::fputc(' ', mda__SMFile);
            mda__SMCurCol = length + 1 + 4;
        }
    }
    std::fputs(text, mda__SMFile);
    ++mda__SMNumFields;
}

// Composes a value in the value buffer, preceded by its comma unless it is the record's first.
template <typename... Args>
void mda__SMValue(const char* format, Args... args) {
    // For a record's first value the text starts at 0 and overwrites the comma; for later ones it
    // starts behind it.
    const int at = mda__SMNumFields > 0 ? 1 : 0;
    mda__SMBuf[0] = ',';
    std::snprintf(mda__SMBuf + at, kMdaSMValueBuf - 1, format, args...);
    mda__SMEmit();
}

// "%#.16g" with the trailing zeros of a plain decimal removed down to one after the point.
void mda__SMDouble(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%#.16g", value);
    // The '#' flag guarantees a decimal point, so 3 is printed as 3.000000000000000 and cut to
    // 3.0. Exponent forms are left whole, because their last zeros can belong to the exponent:
    // e+20 would turn into e+2.
    if (std::strchr(text, 'e') == nullptr) {
        std::size_t n = std::strlen(text);
        while (n >= 2 && text[n - 1] == '0' && text[n - 2] != '.') text[--n] = '\0';
    }
    mda__SMValue("%s", text);
}

// A string value on a line of its own, double quotes and backslashes escaped.
void mda__SMString(const char* text, std::size_t limit) {
    std::fputs(mda__SMNumFields > 0 ? ",\n   \"" : "\n   \"", mda__SMFile);
    int written = 0;
    // A null text gives an empty pair of quotes. The limit ends a fixed-width string that fills
    // its field and has no terminating zero.
    for (std::size_t i = 0; text != nullptr && i < limit && text[i] != '\0'; ++i) {
        if (text[i] == '"' || text[i] == '\\') {
            std::fputc('\\', mda__SMFile);
            ++written;
        }
        std::fputc(text[i], mda__SMFile);
        ++written;
    }
    std::fputc('"', mda__SMFile);
    // Three blanks and the opening quote make 4, then the text with its escapes, then the closing
    // quote: five plain characters end at column 10.
    mda__SMCurCol = 4 + written + 1;
    ++mda__SMNumFields;
}

// Writes a reference as model:number when its model is among those being saved. Any other non-null
// reference raises a warning naming the entity and the target, and is saved as NULL so the file
// does not point outside itself.
void mda__SMReference(const void* entity, MDA_PTR ref) {
    const int model = mda_PtrModel(ref);
    if (ref != MDA_NULL_PTR) {
        for (int i = 0; i < mda__SMNumModels; ++i) {
            if (mda__SMModels[i] != model) continue;
            mda__SMValue("%d:%ld", model, static_cast<long>(mda_PtrNumber(ref)));
            return;
        }
        const MDA_PTR self = static_cast<const MDA_ENTITY_HEADER*>(entity)->db_ptr;
        mpm__SetError(0, MDA_CROSS_MODEL_PTR, MPM_WARNING, self, self, ref, ref);
    }
    mda__SMValue("%s", "NULL");
}
}  // namespace

KXX_CODE mda__FormatField(void* entity, MDA_COUNT count, int code, void* address,
                          const DDF_FIELD* field) {
    if (code == MDA_WALK_END_STRUCT || code == MDA_WALK_END_UNION) {
        mda__SMEndElement();
        return 0;
    }
    if (field == nullptr) return 0;
    mda__SMBuf[0] = '\0';
    const std::size_t esize = ddf__ElementSize(field);
    const bool aggregate = code == MDA_WALK_BEGIN_STRUCT || code == MDA_WALK_BEGIN_UNION;
    const bool unsized = (field->flags & DDF_UNSIZED) != 0;
    // The element count goes before the elements because the reader needs it to allocate the
    // block.
    if (!aggregate && unsized) mda__SMValue("%ld", static_cast<long>(count));
    // Only the first begin notice of an aggregate field finds it missing from the top of the
    // stack, so its count is written once and not per element.
    if (aggregate && !mda__SMOnTop(field)) {
        MDA_COUNT elements = 1;
        if (unsized) {
            void* stored = nullptr;
            // mda__TraverseAddr is the slot that holds the field's block pointer; the block's byte
            // size divided by the element size gives the count.
            std::memcpy(&stored, mda__TraverseAddr, sizeof stored);
            elements =
                esize == 0 ? 0 : static_cast<MDA_COUNT>(mda__StoredBytes(field, stored) / esize);
            mda__SMValue("%ld", static_cast<long>(elements));
        }
        if (!mda__SMPush(field, elements, "mda_SaveModel")) return KXX_STATUS_STOP;
    }
    // A blank stands in for the missing value, so the reader finds a separator followed by another
    // separator or the closing bracket.
    if (count == 0 && mda__PointerHeld(field)) {
        mda__SMValue("%s", " ");
        return 0;
    }
    // A struct has no text of its own; its members arrive in calls of their own.
    if (count == 0 || code == MDA_WALK_BEGIN_STRUCT) return 0;
    if (code == MDA_WALK_BEGIN_UNION) {
        // A union element starts with its 16-bit selector, written as a value ahead of the chosen
        // member.
        std::uint16_t selector = 0;
        std::memcpy(&selector, address, sizeof selector);
        mda__SMValue("%u", static_cast<unsigned>(selector));
        return 0;
    }
    auto* at = static_cast<const unsigned char*>(address);
    // Elements are copied out with memcpy, so the data may lie at any alignment. A null address
    // writes nothing.
    for (MDA_COUNT i = 0; i < count && at != nullptr; ++i, at += esize) {
        switch (field->type) {
            case DDF_SHORT: {
                std::int16_t v;
                std::memcpy(&v, at, sizeof v);
                mda__SMValue("%d", static_cast<int>(v));
                break;
            }
            case DDF_INT:
            case DDF_LONG:
            case DDF_COUNT: {
                std::int32_t v;
                std::memcpy(&v, at, sizeof v);
                mda__SMValue("%ld", static_cast<long>(v));
                break;
            }
            case DDF_CHAR:
                mda__SMValue("%d", static_cast<int>(static_cast<signed char>(*at)));
                break;
            case DDF_FLOAT: {
                float v;
                std::memcpy(&v, at, sizeof v);
                mda__SMDouble(static_cast<double>(v));
                break;
            }
            case DDF_DOUBLE: {
                double v;
                std::memcpy(&v, at, sizeof v);
                mda__SMDouble(v);
                break;
            }
            // The element size is the string's full width here, whereas a DDF_VSTRING holds a
            // pointer and is bounded by its terminator alone.
            case DDF_FSTRING:
                mda__SMString(reinterpret_cast<const char*>(at), esize);
                break;
            case DDF_VSTRING: {
                const char* text = nullptr;
                std::memcpy(&text, at, sizeof text);
                mda__SMString(text, SIZE_MAX);
                break;
            }
            case DDF_PTR: {
                MDA_PTR ref;
                std::memcpy(&ref, at, sizeof ref);
                mda__SMReference(entity, ref);
                break;
            }
            default:
                return 0;
        }
    }
    return 0;
}
