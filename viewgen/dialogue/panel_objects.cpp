// The panel-object calls shared by the panel builders and definitions (see panel_objects.h).
#include "viewgen/dialogue/panel_objects.h"

#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "viewgen/viewgen.h"

namespace viewgen {

int create_object(std::string_view parent, std::string_view cls, std::string_view name, int* ier) {
    const host::Name8 p(parent), c(cls), n(name);
    return hmkcre(p.data(), c.data(), n.data(), ier, p.size(), c.size(), n.size());
}

int set_attribute(std::string_view attribute, int value, int* ier) {
    const host::Name8 a(attribute);
    return hmkati(a.data(), &value, ier, a.size());
}

int set_text_attribute(std::string_view attribute, std::string_view text, std::size_t width,
                       int* ier) {
    const host::Name8 a(attribute);
    std::string t(width, ' ');
    // Longer text is cut at width and shorter text leaves the blanks of t in place, so the length
    // stays width: "CGET7U" at 8 becomes its six characters and two blanks.
    t.replace(0, std::min(text.size(), width), text.substr(0, width));
    return hmkatt(a.data(), t.data(), ier, a.size(), t.size());
}

int show_object(std::string_view name, int value, int* ier) {
    const host::Name8 n(name);
    return hmkobv(n.data(), &value, ier, n.size());
}

int special_presentation(bool* special, int* ier) {
    const int read = 0;
    int value = 0;
    // A nonzero result means failure, and special then keeps whatever the caller put there.
    if (a1slmo(&read, &value, ier)) return host::kFailed;
    *special = value == 2 || value == 3;
    return host::kOk;
}

// These attribute calls name no object, so this must directly follow the create_object of the
// choice it is for.
int image_choice(std::string_view image, bool offset, int* ier) {
    if (set_attribute("PMTTYPE", 2, ier)) return host::kFailed;
    if (offset && set_attribute("OFFSET", 1, ier)) return host::kFailed;
    return set_text_attribute("IMGMBER", image, 8, ier);
}

int create_objects(std::string_view panel, std::initializer_list<PanelEntry> objects, int* ier) {
    for (const PanelEntry& o : objects) {
        // Objects are made strictly in list order, so a parent stands earlier in the table than
        // its children or comes from an earlier call.
        if (create_object(o.parent.empty() ? panel : o.parent, o.cls, o.name, ier))
            return host::kFailed;
        // set_attribute passes no object name, so the attributes go in before the next object is
        // created.
        for (const auto& [attribute, value] : o.attributes)
            if (set_attribute(attribute, value, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace viewgen
