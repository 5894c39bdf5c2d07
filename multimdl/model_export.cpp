// A model written to a file of a foreign format, the writer chosen by the file type word: DXF and
// DWG through the exchange module, VRML through the host.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "host/binder/call_by_name.h"
#include "host/callconv.h"
#include "host/model/routines.h"
#include "multimdl/bindings.h"
#include "multimdl/multimdl.h"

namespace {

constexpr std::size_t kFileLen = 1024;
constexpr int kNoExchange = 4;
constexpr int kUnknownType = 20001;

// The word is the type (its leading point included) with blanks after it: case counts.
bool is_type(std::string_view word, std::string_view type) {
    return word.size() >= type.size() && word.substr(0, type.size()) == type &&
           std::all_of(word.begin() + static_cast<std::ptrdiff_t>(type.size()), word.end(),
                       [](char c) { return c == ' '; });
}

}  // namespace

extern "C" int mdlwrx(const int* model, const int* overwrite, const char* type, const int* length,
                      const char* name, int* ier, std::size_t type_len, std::size_t name_len) {
    *ier = 0;
    const int all = 0;
    if (gidelt(model, &all, ier) || giok(model, ier) || gimtas(model, ier)) return host::kFailed;
    const std::string_view word(type, type_len);
    const bool exchange = is_type(word, ".dxf") || is_type(word, ".dwg");
    if (!exchange && !is_type(word, ".wrl")) return host::fail(ier, kUnknownType);
    // The writers take the name with its declared length of 1024 and may change it (the exchange
    // turns blanks into underscores): they get a copy of that length, not the caller's field.
    // A length beyond the caller's field names no more than the field holds.
    const std::size_t field = std::min(name_len, kFileLen);
    const int len = std::clamp(*length, 0, static_cast<int>(field));
    std::array<char, kFileLen> file;
    file.fill(' ');
    std::memcpy(file.data(), name, field);
    if (exchange) {
        static constexpr std::string_view kModule = "DREXIM", kRoutine = "WG1WRI";
        if (!bndexis(kModule.data(), kRoutine.data(), kModule.size(), kRoutine.size()))
            return host::fail(ier, kNoExchange);
        mmdl::wg1wri(model, overwrite, &len, file.data(), ier, file.size());
    } else {
        vr1wri(model, overwrite, &len, file.data(), ier, file.size());
    }
    // Whatever the writer reported stays in ier: the caller reads it to learn whether the file was
    // written.
    return host::kOk;
}
