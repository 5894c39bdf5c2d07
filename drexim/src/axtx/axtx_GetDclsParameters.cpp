// The "VLKDXF" declarations written as configuration text, one section after the other.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "axtx/axtx.h"
#include "host/callconv.h"
#include "host/decl/pool.h"

namespace {

enum Type { kString, kInteger, kReal };
const char* const kTypeNames[] = {"STRING", "INTEGER", "REAL"};

struct Key {
    const char* key;  // after "VLKDXF.<SECTION>."
    Type type;
};
constexpr Key kInitKeys[] = {{"DLNAME", kString}, {"VELKA_MODEL", kString}};
constexpr Key kGeneralKeys[] = {
    {"DIRECTION", kString},        {"TYPE", kString},
    {"EXCHANGE_FILE", kString},    {"LOG_FILE", kString},
    {"MAX_ERROR", kInteger},       {"WARNING_COLOR", kInteger},
    {"COLOR_TABLE", kString},      {"LINE_TYPE_TABLE", kString},
    {"COLOR_WIDTH_TABLE", kString}, {"CHARACTER_FONT_TABLE", kString},
    {"LAYER_TABLE", kString},      {"PATTERN_TABLE", kString},
    {"MODE", kString},             {"OVERWRITE", kString}};
constexpr Key kImportKeys[] = {{"UNITS", kString},           {"MODEL_SPACE", kString},
                               {"CURVE_TOL", kReal},         {"POLYLINE_MAPPING", kString},
                               {"VELKA_START_MODEL", kString}, {"TEXT_SCALE_LINK", kString}};
constexpr Key kExportKeys[] = {{"AUTOCAD_VERSION", kInteger},     {"DXF_START_MODEL", kString},
                               {"PROCESS_NO_PICK", kString},      {"PROCESS_NO_SHOW", kString},
                               {"PROCESS_UNUSED_DETAIL", kString}, {"PROCESS_UNUSED_SYMBOL", kString},
                               {"DRAFT", kString},                {"VIEW_2D", kString}};

constexpr int kValueLen = 80;

// One line of configuration text for a declared value, or false when a number does not read.
bool Line(const Key& k, std::string_view value, std::FILE* out) {
    const std::string field = host::lower(k.key);
    const std::string text(value);
    char* end = nullptr;
    switch (k.type) {
        case kString:
            // A quote, a line break or a final backslash would end the text early and let the
            // rest be read as other parameters.
            if (text.find_first_of("\"\r\n") != std::string::npos ||
                (!text.empty() && text.back() == '\\')) {
                return false;
            }
            std::fprintf(out, "    %s = \"%s\";\n", field.c_str(), text.c_str());
            return true;
        case kInteger: {
            errno = 0;
            const long v = std::strtol(text.c_str(), &end, 10);
            // A number the field cannot hold would be written wrapped around.
            if (end == text.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN ||
                v > INT_MAX) {
                return false;
            }
            std::fprintf(out, "    %s = %d;\n", field.c_str(), static_cast<int>(v));
            return true;
        }
        case kReal: {
            const double v = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
            // Every digit the value needs: a small tolerance written "%f" would read back as 0.
            // The configuration reads a number without a point as an integer, and an exponent
            // only after a point: a whole value gets one.
            char number[40];
            std::snprintf(number, sizeof number, "%.17g", v);
            std::string written = number;
            if (written.find('.') == std::string::npos) {
                written.insert(std::min(written.find('e'), written.size()), ".0");
            }
            std::fprintf(out, "    %s = %s;\n", field.c_str(), written.c_str());
            return true;
        }
    }
    return false;
}

KXX_CODE Section(const char* section, const Key* keys, std::size_t nkeys, int maxcount,
                 const char* routine, std::FILE* out) {
    const host::Fixed<host::kDeclRootLen> root("VLKDXF");
    const std::string prefix = std::string("VLKDXF.") + section + ".";
    const host::Fixed<host::kDeclKeyLen> pattern(prefix + "*");
    KXX_CODE result = 0;
    for (int t = kString; t <= kReal; ++t) {
        const host::Fixed<host::kDeclKeyLen> type(kTypeNames[t]);
        std::vector<char> names(static_cast<std::size_t>(maxcount) * host::kDeclKeyLen);
        std::vector<char> values(static_cast<std::size_t>(maxcount) * kValueLen);
        std::vector<int> keylens(maxcount), vallens(maxcount);
        const int one = 1, maxlen = kValueLen;
        int count = 0, ier = 0;
        if (g7aqry(root.data(), pattern.data(), type.data(), &one, &maxlen, &maxcount, &count,
                   names.data(), keylens.data(), values.data(), vallens.data(), &ier, root.size(),
                   pattern.size(), type.size(), host::kDeclKeyLen, kValueLen) != 0 ||
            ier != 0) {
            result = mpm__SetError(MPM_ISSUENOW, AXTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier,
                                   "G7AQRY", routine);
            continue;
        }
        for (int i = 0; i < count && i < maxcount; ++i) {
            const std::string_view key(&names[i * host::kDeclKeyLen],
                                       std::min<std::size_t>(keylens[i], host::kDeclKeyLen));
            const std::string_view value(&values[i * kValueLen],
                                         std::min<std::size_t>(vallens[i], kValueLen));
            for (std::size_t k = 0; k < nkeys; ++k) {
                if (keys[k].type != t || key != prefix + keys[k].key) continue;
                if (!Line(keys[k], value, out)) {
                    result = mpm__SetError(MPM_ISSUENOW, AXTX_PARAM_ERR, MPM_ERROR,
                                           std::string(key).c_str());
                }
            }
        }
    }
    return result;
}

}  // namespace

KXX_CODE axtx__GetDclsInitParams(std::FILE* out) {
    return Section("INITIALIZE", kInitKeys, std::size(kInitKeys), 4096,
                   "axtx__GetDclsInitParams", out);
}
KXX_CODE axtx__GetDclsGeneralParams(std::FILE* out) {
    return Section("GENERAL", kGeneralKeys, std::size(kGeneralKeys), 40,
                   "axtx__GetDclsGeneralParams", out);
}
KXX_CODE axtx__GetDclsImportParams(std::FILE* out) {
    return Section("IMPORT", kImportKeys, std::size(kImportKeys), 40,
                   "axtx__GetDclsImportParams", out);
}
KXX_CODE axtx__GetDclsExportParams(std::FILE* out) {
    return Section("EXPORT", kExportKeys, std::size(kExportKeys), 40,
                   "axtx__GetDclsExportParams", out);
}

KXX_CODE axtx_GetDclsParameters(const char* file) {
    const host::Fixed<host::kDeclRootLen> root("VLKDXF");
    const int mode = 2;
    int value = 0, ier = 0;
    if (g7alod(&mode, root.data(), &value, &ier, root.size()) != 0 || ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_POOL_LOADING_ERROR, MPM_ERROR, "VLKDXF");
    }
    // The temporary name is one that others can guess: what lies there is removed where we may,
    // and the file is made anew. When something is in its place all the same, nothing is written
    // through it, and the run stops rather than read it as its declarations.
    ::unlink(file);
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    std::FILE* out = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (out == nullptr) {
        if (fd >= 0) ::close(fd);
        return mpm__SetError(0, AXTX_FOPEN_ERR, MPM_ERROR, file);
    }
    std::fputs("velka_initialize_parameters:\n", out);
    axtx__GetDclsInitParams(out);
    std::fputs("\nvelka_general_parameters:\n", out);
    axtx__GetDclsGeneralParams(out);
    std::fputs("\nvelka_import_parameters:\n", out);
    axtx__GetDclsImportParams(out);
    std::fputs("\nvelka_export_parameters:\n", out);
    axtx__GetDclsExportParams(out);
    // A text cut short by a full disk would pass for declarations that were never made.
    const bool failed = std::ferror(out) != 0;
    if (std::fclose(out) != 0 || failed) return mpm__SetError(0, AXTX_FILEIO_ERROR, MPM_ERROR);
    return 0;
}
