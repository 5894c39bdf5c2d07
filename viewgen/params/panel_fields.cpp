// Panel fields as the panel-apply steps reach them (see panel_fields.h).
#include "viewgen/params/panel_fields.h"

#include <algorithm>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "viewgen/viewgen.h"

// Reaches panel fields by key for the apply steps. Flag queries and marks first call look_up,
// which puts the field's id in the shared access block; options are read from that block's text,
// and highlighting and availability pass the padded key itself.
int viewgen::field_changed(const char* key, bool* changed, int* ier) {
    *changed = false;
    if (look_up(key, ier)) return host::kFailed;
    int flag = 0;
    if (gmimdq(&a1sapi().id, &flag, ier)) return host::kFailed;
    *changed = flag == 1;
    return host::kOk;
}

int viewgen::mark_field(const char* key, int* ier) {
    if (look_up(key, ier)) return host::kFailed;
    return gmomdr(&a1sapi().id, ier);
}

int viewgen::field_option(const char* key, std::string* option, int* ier) {
    option->clear();
    if (read_text(key, ier)) return host::kFailed;
    const DialogueAccess& a = a1sapi();
    // The length is held to 0 to 8 before the view is built, so a negative length gives an empty
    // option.
    const std::size_t n = std::size_t(std::clamp(a.text_len, 0, 8));
    *option = std::string(host::rtrim(std::string_view(a.text, n)));
    return host::kOk;
}

int viewgen::highlight_object(const char* key, int* ier) {
    const host::Name8 name(key);
    return hmkhlt(name.data(), ier, name.size());
}

int viewgen::make_available(const char* key, int value, int* ier) {
    const host::Name8 name(key);
    return hmkavl(name.data(), &value, ier, name.size());
}
