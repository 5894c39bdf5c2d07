#include <cstring>
#include <string>

#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda__DbgPrintField(void* /*entity*/, MDA_COUNT count, int code, void* address,
                            const DDF_FIELD* field) {
    if (count <= 0 || field == nullptr || address == nullptr) return 0;
    if (code < DDF_SHORT || code > DDF_COUNT) return 0;
    std::FILE* out = mda__DbgFile;
    const char* name = mda__DbgFieldName(field, "");
    const std::size_t esize = ddf__ElementSize(field);
    mda__DbgGetSubs(field, mda__DbgUnsizedBlock(field));
    auto* at = static_cast<const unsigned char*>(address);
    for (MDA_COUNT i = 0; i < count; ++i, at += esize) {
        const char* subs = mda__DbgGetSubs(nullptr, nullptr);
        switch (code) {
            case DDF_SHORT: {
                std::int16_t v;
                std::memcpy(&v, at, sizeof v);
                std::fprintf(out, "%s%s = %d\n", name, subs, static_cast<int>(v));
                break;
            }
            case DDF_INT:
            case DDF_COUNT: {
                std::int32_t v;
                std::memcpy(&v, at, sizeof v);
                std::fprintf(out, "%s%s = %d\n", name, subs, static_cast<int>(v));
                break;
            }
            case DDF_CHAR:
                std::fprintf(out, "%s%s = %d\n", name, subs,
                             static_cast<int>(static_cast<signed char>(*at)));
                break;
            case DDF_LONG: {
                std::int32_t v;
                std::memcpy(&v, at, sizeof v);
                std::fprintf(out, "%s%s = %ld\n", name, subs, static_cast<long>(v));
                break;
            }
            case DDF_FLOAT: {
                float v;
                std::memcpy(&v, at, sizeof v);
                std::fprintf(out, "%s%s = %#.16g\n", name, subs, static_cast<double>(v));
                break;
            }
            case DDF_DOUBLE: {
                double v;
                std::memcpy(&v, at, sizeof v);
                std::fprintf(out, "%s%s = %#.16g\n", name, subs, v);
                break;
            }
            case DDF_FSTRING: {
                // The field need not hold its terminating zero.
                const std::string text(reinterpret_cast<const char*>(at),
                                       strnlen(reinterpret_cast<const char*>(at), esize));
                std::fprintf(out, "%s%s = %s\n", name, subs, text.c_str());
                break;
            }
            case DDF_VSTRING: {
                const char* text = nullptr;
                std::memcpy(&text, at, sizeof text);
                std::fprintf(out, "%s%s = %s\n", name, subs, text != nullptr ? text : "<NULL>");
                break;
            }
            case DDF_PTR: {
                MDA_PTR ref;
                std::memcpy(&ref, at, sizeof ref);
                if (ref != MDA_NULL_PTR) {
                    mpm_Fprintf(out, "%s%s = %<PTR> (%<PTR2>)\n", name, subs, ref, ref);
                } else {
                    std::fprintf(out, "%s%s = NULL\n", name, subs);
                }
                break;
            }
            default:
                return 0;
        }
    }
    return 0;
}
