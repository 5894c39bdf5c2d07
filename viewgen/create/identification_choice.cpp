// The identification fields of the view panel from the drafting standard, for the view kind
// chosen in the panel or for the view in work.
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "viewgen/viewgen.h"

namespace {

// 0 projection, 1 section cut, 2 section, 3 detail; any other kind as a projection.
int identification_kind(std::string_view key) {
    if (key == "VIEW_COU") return 1;
    if (key == "VIEW_SEC") return 2;
    if (key == "VIEW_DET") return 3;
    return 0;
}

int identification_fields_of_kind(int kind, int* ier) {
    char text[70], ident[8];
    int text_len = 0, ident_len = 0;
    if (a1slid(&viewgen::kModel, &kind, &text_len, text, &ident_len, ident, ier, sizeof text, sizeof ident) ||
        viewgen::write_text("IDENT_ST", std::string_view(ident, sizeof ident), host::dialogue::kText, ier) ||
        viewgen::write_text("RG1VALU1", std::string_view(text, sizeof text), host::dialogue::kText, ier))
        return host::kFailed;
    const int value = viewgen::a1sapi().id;
    const host::Name8 object("RG1VALU1");
    if (hmkhlt(object.data(), ier, object.size())) return host::kFailed;
    return gmomdr(&value, ier);
}

int identification_fields(int* ier) {
    if (viewgen::read_text("VIEW_VLI", ier)) return host::kFailed;
    return identification_fields_of_kind(identification_kind(std::string_view(viewgen::a1sapi().text, 8)), ier);
}

// The fields for the kind of the view in work, as its drafting records give it.
int view_identification_fields(int* ier) {
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    const int view = viewgen::a1sapi().integer;
    int kind = 0;
    if (a1styp(&viewgen::kModel, &view, &kind, ier)) return host::kFailed;
    return identification_fields_of_kind(kind, ier);
}

}  // namespace

extern "C" {

int a1tlid() {
    static int ier;
    ier = 0;
    if (identification_fields(&ier)) {
        gueror(&ier);
        return 1;
    }
    return 0;
}

int a1tli1() {
    static int ier;
    ier = 0;
    if (view_identification_fields(&ier)) {
        gueror(&ier);
        return 1;
    }
    return 0;
}

}  // extern "C"
