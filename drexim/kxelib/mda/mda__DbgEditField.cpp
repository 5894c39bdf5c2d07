#include <cstdio>
#include <cstring>
#include <string>

#include "kxelib/mda/mda_dbg_int.h"

namespace {
constexpr std::size_t kMdaEditLine = 256;  // 255 characters and the terminating zero

// Reads one answer into `line`; true when it is a new value. Commands set the edit mode; the
// end of the input counts as done.
bool mda__DbgReadAnswer(std::string* line) {
    if (mda__EditMode != MDA_EDIT_EDITING) return false;
    std::FILE* in = mda__DbgInFile != nullptr ? mda__DbgInFile : stdin;
    std::fflush(mda__DbgFile);
    char buffer[kMdaEditLine];
    if (std::fgets(buffer, sizeof buffer, in) == nullptr) {
        mda__EditMode = MDA_EDIT_DONE;
        return false;
    }
    std::size_t n = std::strlen(buffer);
    if (n > 0 && buffer[n - 1] == '\n') {
        buffer[--n] = '\0';
    } else {
        // A longer line is cut: the rest of it is no answer to the next prompt.
        for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
        }
    }
    const char* at = buffer;
    while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\f' || *at == '\v') ++at;
    if (*at == '\0') return false;
    switch (*at) {
        case 'n':
            mda__EditMode = MDA_EDIT_SKIP;
            return false;
        case 'c':
            mda__EditMode = MDA_EDIT_CANCEL;
            return false;
        case 'd':
            mda__EditMode = MDA_EDIT_DONE;
            return false;
        default:
            break;
    }
    if (!std::strchr("0123456789-+.", *at)) std::printf("Ingoring unrecognized input %s\n", at);
    line->assign(at);
    return true;
}

template <typename T>
T mda__DbgLoad(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
template <typename T>
void mda__DbgStore(unsigned char* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// A new reference: "0x..." hexadecimal, "model:number", or a decimal db_ptr. False when the
// answer cannot be read; the reference then stays.
bool mda__DbgParseRef(const std::string& line, MDA_PTR* ptr) {
    if (line.find('x') != std::string::npos) {
        unsigned long value = 0;
        if (std::sscanf(line.c_str(), "0x%lx", &value) != 1) return false;
        *ptr = static_cast<MDA_PTR>(value);
        return true;
    }
    if (line.find(':') != std::string::npos) {
        int model = 0;
        long number = 0;
        if (std::sscanf(line.c_str(), "%d:%ld", &model, &number) != 2) return false;
        if (model < 0 || model > kMdaMaxModels || number < 0 ||
            static_cast<unsigned long>(number) > kMdaNumberMask)
            return false;
        *ptr = mda_MakePtr(model, static_cast<std::uint32_t>(number));
        return true;
    }
    int value = 0;
    if (std::sscanf(line.c_str(), "%d", &value) != 1) return false;
    *ptr = static_cast<MDA_PTR>(value);
    return true;
}

// Prompts for one element and stores a new value when one is given.
KXX_CODE mda__DbgEditElement(void* entity, int code, unsigned char* at, std::size_t esize,
                             const char* name, const char* subs) {
    std::FILE* out = mda__DbgFile;
    const char* end = mda__EditMode == MDA_EDIT_EDITING ? "" : "\n";
    std::string line;
    switch (code) {
        case DDF_CHAR: {
            std::fprintf(out, "%s%s = <%d>: %s", name, subs,
                         static_cast<int>(static_cast<signed char>(*at)), end);
            int v = 0;
            if (mda__DbgReadAnswer(&line) && std::sscanf(line.c_str(), "%d", &v) == 1)
                *at = static_cast<unsigned char>(v & 0xFF);
            return 0;
        }
        case DDF_SHORT: {
            std::fprintf(out, "%s%s = <%d>: %s", name, subs,
                         static_cast<int>(mda__DbgLoad<std::int16_t>(at)), end);
            int v = 0;
            if (mda__DbgReadAnswer(&line) && std::sscanf(line.c_str(), "%d", &v) == 1)
                mda__DbgStore(at, static_cast<std::int16_t>(v));
            return 0;
        }
        case DDF_INT:
        case DDF_COUNT:
        case DDF_LONG: {
            const char* format = code == DDF_LONG ? "%s%s = <%ld>: %s" : "%s%s = <%d>: %s";
            const std::int32_t old = mda__DbgLoad<std::int32_t>(at);
            if (code == DDF_LONG) {
                std::fprintf(out, format, name, subs, static_cast<long>(old), end);
            } else {
                std::fprintf(out, format, name, subs, static_cast<int>(old), end);
            }
            int v = 0;
            if (mda__DbgReadAnswer(&line) && std::sscanf(line.c_str(), "%d", &v) == 1)
                mda__DbgStore(at, static_cast<std::int32_t>(v));
            return 0;
        }
        case DDF_FLOAT: {
            std::fprintf(out, "%s%s = <%#.16g>: %s", name, subs,
                         static_cast<double>(mda__DbgLoad<float>(at)), end);
            float v = 0;
            if (mda__DbgReadAnswer(&line) && std::sscanf(line.c_str(), "%f", &v) == 1)
                mda__DbgStore(at, v);
            return 0;
        }
        case DDF_DOUBLE: {
            std::fprintf(out, "%s%s = <%#.16g>: %s", name, subs, mda__DbgLoad<double>(at), end);
            double v = 0;
            if (mda__DbgReadAnswer(&line) && std::sscanf(line.c_str(), "%lf", &v) == 1)
                mda__DbgStore(at, v);
            return 0;
        }
        case DDF_FSTRING: {
            const std::string old(reinterpret_cast<const char*>(at),
                                  strnlen(reinterpret_cast<const char*>(at), esize));
            std::fprintf(out, "%s%s = <\"%s\">: %s", name, subs, old.c_str(), end);
            // Typed as it is, cut to the field less its terminating zero.
            if (mda__DbgReadAnswer(&line) && esize > 0) {
                const std::size_t n = line.size() < esize - 1 ? line.size() : esize - 1;
                std::memset(at, 0, esize);
                std::memcpy(at, line.data(), n);
            }
            return 0;
        }
        case DDF_VSTRING: {
            char* old = mda__DbgLoad<char*>(at);
            std::fprintf(out, "%s%s = <\"%s\">: %s", name, subs, old != nullptr ? old : "<NULL>",
                         end);
            if (!mda__DbgReadAnswer(&line)) return 0;
            // The typed value less the quotes around it.
            const std::string text = line.size() >= 2 ? line.substr(1, line.size() - 2) : "";
            if (old != nullptr) {
                mda_Free(0, entity, old);
                mda__DbgStore<char*>(at, nullptr);
            }
            return mda_Strdup(0, entity, text.c_str(), at);
        }
        case DDF_PTR: {
            const MDA_PTR old = mda__DbgLoad<MDA_PTR>(at);
            if (old == MDA_NULL_PTR) {
                std::fprintf(out, "%s%s = <NULL>: %s", name, subs, end);
            } else {
                mpm_Fprintf(out, "%s%s = <%<PTR> (%<PTR2>)>: %s", name, subs, old, old, end);
            }
            MDA_PTR value = old;
            if (!mda__DbgReadAnswer(&line) || !mda__DbgParseRef(line, &value) || value == old)
                return 0;
            // A handle that names no live entity would leave a dangling reference.
            if (value != MDA_NULL_PTR && !mda_IsValidDbptr(value)) {
                mpm_Fprintf(out, "Invalid pointer %<PTR> (%<PTR2>)\n", value, value);
                return 0;
            }
            const MDA_PTR self = static_cast<const MDA_ENTITY_HEADER*>(entity)->db_ptr;
            auto* field = reinterpret_cast<MDA_PTR*>(at);
            return old != MDA_NULL_PTR ? mda_ModifyPtr(self, value, field)
                                       : mda_AddPtr(self, value, field);
        }
        default:
            return 0;
    }
}
}  // namespace

KXX_CODE mda__DbgEditField(void* entity, MDA_COUNT count, int code, void* address,
                           const DDF_FIELD* field) {
    if (count <= 0 || field == nullptr) return 0;
    const char* name = mda__DbgFieldName(field, "");
    const std::size_t esize = ddf__ElementSize(field);
    mda__DbgGetSubs(field, mda__DbgUnsizedBlock(field));
    if (mda__EditMode == MDA_EDIT_SKIP) mda__EditMode = MDA_EDIT_EDITING;
    if (code < DDF_SHORT || code > DDF_COUNT || address == nullptr) {
        return mda__EditMode == MDA_EDIT_CANCEL ? KXX_STATUS_STOP : 0;
    }
    auto* at = static_cast<unsigned char*>(address);
    for (MDA_COUNT i = 0; i < count; ++i, at += esize) {
        const char* subs = mda__DbgGetSubs(nullptr, nullptr);
        if (KXX_CODE rc = mda__DbgEditElement(entity, code, at, esize, name, subs); rc != 0)
            return rc;
        if (mda__EditMode == MDA_EDIT_CANCEL) return KXX_STATUS_STOP;
    }
    return 0;
}
