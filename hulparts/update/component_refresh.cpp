// The other components of a compound follow its updated web: a component placed by location
// connections is regenerated as a face, a flange on a plate web is rebuilt in profile mode from
// its section and the placement the web shares with it, and any other has its contour updated.
#include <array>
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/update/part_update.h"
#include "hulparts/value_pile.h"

namespace hulparts::update {

namespace {

// Eight-character class names end to end, without a separator. position_in is told that there are
// 2, and its answer is compared with kPlateKind and kMemberKind, so the order and the count
// matter.
constexpr char kKinds[] = "F2BPLATEF8MEMPHY";
constexpr int kProfileMode = 298;

// The second name is required by the call and dropped. The lengths of the texts follow the last
// named argument, in the order of the texts, as in the other host calls here.
int class_of(const Update& u, int object, host::Name8& cls, int* ier) {
    host::Name8 second;
    return gj0erx(&u.model, &object, cls.data(), second.data(), ier, cls.size(), second.size());
}

// The first word of the compound's "INHERITS" classes.
int stiffening_type(Update& u, host::Name8& type, int* ier) {
    host::Name8 cls;
    const host::Name8 blank;
    const int zero = 0;
    int objects = -1;
    // The handle is kept in u and not in a local: when a read below fails, the stack is not freed
    // here and its handle stays with u.
    u.stiffening_list = 0;
    if (class_of(u, u.compound, cls, ier) ||
        gj0rse(&u.model, &u.compound, cls.data(), "BELONGS ", "INHERITS", &zero, blank.data(), &objects,
               &u.stiffening_list, ier, cls.size(), 8, 8, blank.size()))
        return host::kFailed;
    // No list, or an empty one, is no failure: type keeps the blank it was built with and the
    // flange is made with that. Of several classes the first alone is read.
    if (u.stiffening_list == 0) return host::kOk;
    int size = 0, count = 0;
    if (gusinf(&u.stiffening_list, &size, &count, ier)) return host::kFailed;
    if (count > 0) {
        const int first = 1;
        if (gusrea(&u.stiffening_list, &first, type.data(), ier)) return host::kFailed;
    }
    free_stack(&u.stiffening_list);
    return host::kOk;
}

int location_links(Update& u, int object, const host::Name8& cls, int* links, int* ier) {
    const int one = 1;
    int classes = -1;
    *links = 0;
    return gj0rse(&u.model, &object, cls.data(), "BELONGS ", "LOG_LINK", &one, "F2CXLOCO", links, &classes, ier,
                  cls.size(), 8, 8, 8);
}

// The flange rebuilt on the web from its section and the offset and angle of the last location
// connection the web shares with it. Nothing is done without such connections on both sides.
int rebuild_flange(Update& u, int component, const host::Name8& cls, const host::Name8& web_cls, int* ier) {
    host::Name8 type;
    if (stiffening_type(u, type, ier)) return host::kFailed;
    const host::Name8 plane_cls, end1, end2;
    const int mode = kProfileMode;
    host::Fixed<60> section;
    if (gwrati(&u.model, &component, "SECTIO  ", section.data(), ier, 8) ||
        location_links(u, u.web, web_cls, &u.web_links, ier) ||
        location_links(u, component, cls, &u.component_links, ier))
        return host::kFailed;
    if (u.web_links > 0 && u.component_links > 0) {
        // The section text is cut by position: characters 0 to 15 are the section name, 16 to 23
        // the catalogue and 24 to 39 the reference. The remaining 20 are not used.
        const host::Fixed<24> section_name(section.raw().substr(0, 16));
        const host::Name8 catalogue(section.raw().substr(16, 8));
        const host::Fixed<16> reference(section.raw().substr(24, 16));
        int size = 0, count = 0;
        if (gusinf(&u.web_links, &size, &count, ier)) return host::kFailed;
        // These stay 0 when the two lists have no connection in common. The loop does not stop at
        // a match: with 5, 7 and 9 on the web and 7 and 9 on the component, the values of 9 stand.
        double offset = 0, angle = 0;
        for (int i = 1; i <= count; ++i) {
            int connection = 0, position = 0, found = 0;
            if (host::read_handle(u.web_links, i, &connection, ier)) return host::kFailed;
            if (egrpil(&u.component_links, &connection, &position, &found, ier)) return host::kFailed;
            if (found != 1) continue;
            host::Name8 connection_cls;
            if (class_of(u, connection, connection_cls, ier) ||
                sh2rcnxa(&u.model, &connection, connection_cls.data(), &component, cls.data(), "F2LOPOOF", &offset, ier,
                         8, 8, 8) ||
                sh2rcnxa(&u.model, &connection, connection_cls.data(), &component, cls.data(), "F2LOREAG", &angle, ier,
                         8, 8, 8))
                return host::kFailed;
        }
        double width = 0, thickness = 0;
        int face = 0;
        if (f8rkwd(&u.model, &component, "GEO     ", "D       ", &width, ier, 8, 8) ||
            f8rkwd(&u.model, &component, "GEO     ", "BF      ", &thickness, ier, 8, 8) ||
            sh2cfac(&u.model, type.data(), &u.web, plane_cls.data(), end1.data(), end2.data(), &offset, &angle, &mode,
                    catalogue.data(), reference.data(), section_name.data(), &thickness, &width, &component, &face, ier,
                    type.size(), plane_cls.size(), end1.size(), end2.size(), catalogue.size(), reference.size(),
                    section_name.size()))
            return host::kFailed;
    }
    if (u.web_links > 0) free_stack(&u.web_links);
    if (u.component_links > 0) free_stack(&u.component_links);
    // The next component goes through the same fields of u, so no handle of a freed stack may stay
    // in them.
    u.web_links = u.component_links = 0;
    return host::kOk;
}

// The order of the tests decides: local connections come first, whatever the classes of web and
// component. Only without them do the kinds count, and a plate web with a member component is the
// one pair that leads to rebuild_flange.
int refresh_one(Update& u, int component, int* ier) {
    host::Name8 cls;
    if (class_of(u, component, cls, ier)) return host::kFailed;
    u.component_connections = 0;
    if (gj7sco(&u.model, &component, cls.data(), "F2CXLOCS", &u.component_connections, ier, cls.size(), 8))
        return host::kFailed;
    if (u.component_connections != 0) {
        const double zero = 0;
        if (sh2updfa(&u.model, &component, cls.data(), &zero, &zero, &zero, &zero, &zero, ier, cls.size()))
            return host::kFailed;
        free_stack(&u.component_connections);
        return host::kOk;
    }
    host::Name8 web_cls;
    int web_kind = 0, component_kind = 0;
    if (class_of(u, u.web, web_cls, ier) || class_of(u, component, cls, ier) ||
        position_in(2, kKinds, web_cls, &web_kind, ier) || position_in(2, kKinds, cls, &component_kind, ier))
        return host::kFailed;
    if (web_kind == kPlateKind && component_kind == kMemberKind) return rebuild_flange(u, component, cls, web_cls, ier);
    const double zero = 0;
    // With both changes zero, sh2updf shifts the face neither by an offset nor by an angle; it
    // brings it to the web's present edge. When the class cannot be read, the || skips the update
    // and returns 1.
    return class_of(u, component, cls, ier) || sh2updf(&u.model, &component, cls.data(), &zero, &zero, ier, cls.size());
}

}  // namespace

// Positions count from 1, and without components the result is success. The first failure ends the
// loop: the components before it have been refreshed by then, those after it have not been
// touched.
int refresh_components(Update& u, int* ier) {
    for (int i = 1; i <= u.component_count; ++i) {
        int component = 0;
        if (read_word(u.components, i, &component, ier) || refresh_one(u, component, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace hulparts::update
