// A member's profile changed to the contour of a section: from the profile library, from a sketch
// of its dimensions, or from the contour the host gives for it.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/decl/pool.h"
#include "host/errors/host_errors.h"
#include "host/objects/routines.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"

namespace {

// The first value of a declaration of the module's root, when there is one; a failed query is
// dropped with the object layer's pending changes, as a missing key.
bool declared(std::string_view key, std::string_view type, std::string* value) {
    const host::Fixed<host::kDeclRootLen> root("VLKAEC");
    const host::Fixed<host::kDeclKeyLen> k(key), t(type);
    const int one = 1, room = 16;
    int count = 0, keylen = 0, vallen = 0, ier = 0;
    char keys[host::kDeclKeyLen], text[16];
    if (g7aqry(root.data(), k.data(), t.data(), &one, &room, &one, &count, keys, &keylen, text, &vallen, &ier,
               root.size(), k.size(), t.size(), sizeof keys, sizeof text)) {
        hulfreep::forget_error(&ier);
        gj0rjo();
        return false;
    }
    if (count != 1) return false;
    *value = std::string(host::rtrim(std::string_view(text, static_cast<std::size_t>(std::clamp(vallen, 0, room)))));
    return true;
}

}  // namespace

extern "C" {

int sh2cpsf(const int* model, const int* member, const int* newsec, int* ier) {
    *ier = 0;
    std::string library, flag;
    host::Name8 maplib("CHGPROF");
    if (declared("VLKAEC.DATA.QWT.PNX.MAPLIB", "STRING", &library)) maplib = host::Name8(library);
    int cmptee = 0;
    if (declared("VLKAEC.DATA.QWT.PNX.CMPTEE", "LOGICAL", &flag))
        cmptee = host::iequal(flag, ".TRUE.") || host::iequal(flag, "TRUE") || host::iequal(flag, "T") ? 1 : 0;
    int status = 0;
    return sh2prcn(model, member, maplib.data(), &cmptee, newsec, &status, ier, maplib.size());
}

int sh2prcn(const int*, const int*, const char*, const int*, const int*, int* status, int* ier, std::size_t) {
    *status = 0;
    return host::fail(ier, host::err::kRoutineNotFound);
}

}  // extern "C"
