// Under which element attribute and key a project attribute of the design rules is carried on
// catalogue elements.
#include <string_view>

#include "host/callconv.h"
#include "pipspc/pipspc.h"

namespace {

bool is_spec_slot(std::string_view attribute) {
    // The whole name must match one of the four; SPEC005 is not a slot.
    for (const char* s : {"SPEC001", "SPEC002", "SPEC003", "SPEC004"})
        if (host::equal(attribute, s)) return true;
    return false;
}

}  // namespace

// Translates a project attribute and key into the element's attribute and key. An unknown
// attribute gives ier 1, but the return value is kOk in all cases, so callers must test ier.
extern "C" int pclmap(const int* /*first*/, const char* category, const char* attribute, const char* key,
                      char* element_attribute, char* element_key, int* ier, std::size_t category_len,
                      std::size_t attribute_len, std::size_t key_len, std::size_t element_attribute_len,
                      std::size_t element_key_len) {
    const host::CharArg cat(category, category_len), att(attribute, attribute_len), k(key, key_len);
    const host::CharOut out_attribute(element_attribute, element_attribute_len), out_key(element_key, element_key_len);
    // Cleared first because some paths assign nothing: PRJMATL with a key not listed leaves both
    // outputs cleared and ier 0.
    out_attribute.clear();
    out_key.clear();
    *ier = 0;
    // Names count over their 8 characters only.
    const std::string_view a = att.raw().substr(0, 8), kk = k.raw().substr(0, 8), c = cat.raw().substr(0, 8);
    if (host::equal(a, "PRJMATL")) {
        if (host::equal(kk, "MATCAT") || host::equal(kk, "MAINCODE")) {
            out_attribute.assign("ELMMATL");
            out_key.assign(kk);
        } else if (host::equal(kk, "VNDRCOD")) {
            out_attribute.assign("VNDRCODE");
            out_key.assign(kk);
        }
    } else if (is_spec_slot(a)) {
        // SCH counts as a pipe specification only for category PIPE, while WALL and ENDS do so for
        // every category. PIPE with SCH gives PIPESPEC; another category with SCH gives ENDSPEC.
        const bool pipe_spec = (host::equal(c, "PIPE") && host::equal(kk, "SCH")) || host::equal(kk, "WALL") ||
                               host::equal(kk, "ENDS");
        out_attribute.assign(pipe_spec ? "PIPESPEC" : "ENDSPEC");
        out_key.assign(kk);
    } else if (host::equal(a, "RHPRJAPC")) {
        out_attribute.assign("RHAPRTCD");
        out_key.assign(kk);
    } else {
        *ier = 1;
    }
    return host::kOk;
}
