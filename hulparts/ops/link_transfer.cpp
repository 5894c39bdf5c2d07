// Links handed over to a part that takes another's place, and linear members generated between two
// points.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/vectors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "host/ship/face_services.h"
#include "host/ship/member_services.h"
#include "host/ship/part_limits.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::OwnedStack;

// The object-layer checks switched off while links change hands.
constexpr const char* kTransferModes[] = {"ATT_AUTH", "REL_AUTH", "REL_CARD", "OBJ_NAME", "SUB_OBJ "};

// Stops at the first mode that is refused, so the earlier ones may already be changed. The caller
// has to run restore_transfer_modes after a failure here too, as sh2mlnk does. The trailing 8 is
// the length of a mode name, which is why "SUB_OBJ " is padded with a blank.
int set_transfer_modes(int value, int* ier) {
    for (const char* mode : kTransferModes) {
        int previous = 0;
        if (gj0wmm(mode, &value, &previous, ier, 8)) return host::kFailed;
    }
    return host::kOk;
}

// The checks back on: every mode is tried (a refused one once more); the first refusal is given.
int restore_transfer_modes(int* ier) {
    int failed = host::kOk;
    const int on = 1;
    for (const char* mode : kTransferModes) {
        int previous = 0, own = 0;
        // A zero return means the mode is on again, so the loop moves on. Below this point the
        // refusal is recorded first and the mode tried again; a second try that succeeds restores
        // the mode but does not clear the failure.
        if (!gj0wmm(mode, &on, &previous, &own, 8)) continue;
        if (!failed) {
            failed = host::kFailed;
            *ier = own;
        }
        // The second try reports into its own variable, so *ier keeps the code of the first
        // refusal.
        int again = 0;
        gj0wmm(mode, &on, &previous, &again, 8);
    }
    return failed;
}

// Whether a stack of 4-byte handles (as the host stores them) holds an object.
int holds(int stack, int object, bool* found, int* ier) {
    int position = 0, present = 0;
    if (egrpil(&stack, &object, &position, &present, ier)) return host::kFailed;
    *found = present != 0;
    return host::kOk;
}

// The limits of a part, their geometry copies erased.
struct Limits {
    const int* model;
    int objects = 0, geometry = 0;
    std::vector<int> list;
    explicit Limits(const int* m) : model(m) {}
    Limits(const Limits&) = delete;
    Limits& operator=(const Limits&) = delete;
    // Fills list in the host's order, so list[3] is the fourth limit. Meant to be called once per
    // object, since list is appended to and not cleared.
    int read(const int* part, int* ier) {
        if (gj7rlim(model, part, &objects, &geometry, ier)) return host::kFailed;
        const int one = 1;
        // The geometry elements are erased from the model before the stack that names them is
        // freed; the other way round, nothing would be left to find them by. If the erase is
        // refused, the handle is still held and the destructor gets another go.
        if (geometry && gisras(model, &geometry, &one, ier)) return host::kFailed;
        hulparts::free_stack(&geometry);
        int size = 0, count = 0;
        if (objects && gusinf(&objects, &size, &count, ier)) return host::kFailed;
        // Host stacks count from 1, hence the loop bounds. With no object stack count stays 0 and
        // the list is left empty, which is not an error.
        for (int i = 1; i <= count; ++i) {
            int limit = 0;
            if (host::read_handle(objects, i, &limit, ier)) return host::kFailed;
            list.push_back(limit);
        }
        return host::kOk;
    }
    ~Limits() {
        // Errors during clean-up go to a scratch variable, so leaving the scope on a failure path
        // cannot overwrite the code the caller is about to return.
        int scratch = 0;
        const int one = 1;
        if (geometry) gisras(model, &geometry, &one, &scratch);
        hulparts::free_stack(&geometry);
        hulparts::free_stack(&objects);
    }
};

// State shared by the steps of one transfer. compound_faces fills components and web, and
// slave_links reads both, so the order of the two calls matters. web stays 0 when every component
// turned out to have a face.
struct Transfer {
    const int* model;
    int part, new_part;
    host::Name8 cls, new_cls;
    int web = 0;
    std::vector<int> components;
};

// Reads one numeric role of a connection. *failed is sticky: once it is set, later calls skip the
// host and return 0, so several reads can be written in a row and tested once afterwards. The
// value means nothing until *failed has been checked.
double read_role(const Transfer& t, int connection, const host::Name8& connection_cls, int object,
                 const host::Name8& object_cls, const char* role, int* ier, int* failed) {
    double value = 0;
    if (!*failed)
        *failed = sh2rcnxa(t.model, &connection, connection_cls.data(), &object, object_cls.data(), role, &value, ier,
                           8, 8, 8);
    return value;
}

// The local-connection links of the compound's faces that name the part are made again to the new
// part, with their offset and angle.
int compound_faces(Transfer& t, int* ier) {
    int compound = 0, web = 0, count = 0;
    OwnedStack components;
    if (gj7icw1(t.model, &t.part, &compound, &web, &components.handle, &count, ier) ||
        hulparts::read_words(components.handle, t.components, ier))
        return host::kFailed;
    for (int component : t.components) {
        host::Name8 cls, type;
        int face = 0;
        const int any = 2;
        if (gj0erx(t.model, &component, cls.data(), type.data(), ier, 8, 8) ||
            gj7tfa1(t.model, &component, cls.data(), &any, &face, ier, 8))
            return host::kFailed;
        // A component without a face is remembered as the web and has no links remade here. If
        // there were several, the last one would be kept.
        if (!face) {
            t.web = component;
            continue;
        }
        OwnedStack links, link_classes;
        const int one = 1;
        if (gj0rse(t.model, &component, cls.data(), "BELONGS ", "LOG_LINK", &one, "F2CXLOCS", &links.handle,
                   &link_classes.handle, ier, 8, 8, 8, 8))
            return host::kFailed;
        std::vector<int> found;
        if (hulparts::read_words(links.handle, found, ier)) return host::kFailed;
        const host::Name8 located("F2CXLOCS");
        for (int link : found) {
            OwnedStack related, names, seconds;
            bool names_part = false;
            if (gj7acshp(t.model, &link, &related.handle, &names.handle, &seconds.handle, ier) ||
                holds(related.handle, t.part, &names_part, ier))
                return host::kFailed;
            // Links that do not relate to the old part belong to other neighbours and are left
            // alone.
            if (!names_part) continue;
            int failed = 0;
            // Both values are read from the old link while it still exists; it is deleted further
            // down, after its replacement has been made.
            const double offset = read_role(t, link, located, component, cls, "F2LOREOF", ier, &failed);
            const double angle = read_role(t, link, located, component, cls, "F2LOREAG", ier, &failed);
            if (failed) return host::kFailed;
            Limits limits(t.model);
            if (limits.read(&t.new_part, ier)) return host::kFailed;
            int fourth = 0;
            host::Name8 fourth_cls, fourth_type;
            // With four or more limits the new link is borne by the fourth one, index 3. With
            // three or fewer, fourth stays 0 and the new part itself is passed instead, together
            // with its own class.
            if (limits.list.size() >= 4) {
                fourth = limits.list[3];
                if (gj0erx(t.model, &fourth, fourth_cls.data(), fourth_type.data(), ier, 8, 8)) return host::kFailed;
            }
            const int zero = 0;
            const host::Name8 blank;
            int made = 0;
            const int* borne = fourth ? &fourth : &t.new_part;
            const char* borne_cls = fourth ? fourth_cls.data() : t.new_cls.data();
            // The || keeps the order: the old link is deleted only once its replacement has been
            // created, so a refused creation leaves the old link standing.
            if (gj7ccx1a(t.model, &component, cls.data(), &zero, blank.data(), &t.new_part, t.new_cls.data(), borne,
                         borne_cls, located.data(), &offset, &angle, blank.data(), &made, ier, 8, 8, 8, 8, 8,
                         8) ||
                gj2xde(t.model, &link, located.data(), ier, 8))
                return host::kFailed;
        }
    }
    return host::kOk;
}

// The plate links in which the part is slave: each object they relate is connected to the new
// part the same way, and the old link goes.
int slave_links(Transfer& t, int* ier) {
    OwnedStack connections, classes;
    // Both are stacks whose entries are stacks themselves, one inner stack per connection. They
    // are plain handles, so every return after the query below has to go through release.
    int elements = 0, fourth = 0;
    // The piles go on either path; a refused release is a failure, though what it held is freed.
    auto release = [&](int* err) {
        int r = host::kOk;
        for (int* pile : {&elements, &fourth}) {
            int own = 0;
            if (finppl(pile, &own)) {
                hulparts::free_stack_of_stacks(pile);
                if (!r) *err = own;
                r = host::kFailed;
            }
        }
        return r;
    };
    const int word = 0, one = 1;
    if (gj7rcxms(t.model, &t.part, t.cls.data(), &word, &one, "F2CXLPLA", "SLAVE   ", &connections.handle,
                 &classes.handle, &elements, &fourth, ier, 8, 8, 8)) {
        // The release error goes into a local, so *ier still tells why the query failed.
        int own = 0;
        release(&own);
        return host::kFailed;
    }
    std::vector<int> found, related_stacks, class_stacks;
    if (hulparts::read_words(connections.handle, found, ier) || hulparts::read_words(elements, related_stacks, ier) ||
        hulparts::read_words(fourth, class_stacks, ier)) {
        int own = 0;
        release(&own);
        return host::kFailed;
    }
    int failed = 0;
    // The outputs run in parallel: entry i of found, of classes, of related_stacks and of
    // class_stacks describes the same connection. The vectors count from 0 and the host stacks
    // from 1, hence i + 1 and, inside, j + 1.
    for (std::size_t i = 0; i < found.size() && !failed; ++i) {
        int connection = found[i];
        host::Name8 connection_cls;
        const int at = static_cast<int>(i + 1);
        std::vector<int> related;
        if (gusrea(&classes.handle, &at, connection_cls.data(), ier) ||
            (i < related_stacks.size() && hulparts::read_words(related_stacks[i], related, ier))) {
            failed = 1;
            break;
        }
        for (std::size_t j = 0; j < related.size() && !failed; ++j) {
            int object = related[j];
            // The related objects include the part being replaced, and it must not be linked to
            // its successor.
            if (object == t.part) continue;
            host::Name8 object_cls;
            const int k = static_cast<int>(j + 1);
            if (i >= class_stacks.size() || gusrea(&class_stacks[i], &k, object_cls.data(), ier)) {
                failed = 1;
                break;
            }
            int limited = 0, slot = 0, contour = 0;
            if (gj0pto("F2PLIMIT", object_cls.data(), &limited, ier, 8, 8) ||
                gj0pto("F8CNTRS ", object_cls.data(), &contour, ier, 8, 8) ||
                gj0pto("F2SLOT  ", object_cls.data(), &slot, ier, 8, 8)) {
                failed = 1;
                break;
            }
            // Three class tests decide whether the object is treated as an edge. For an edge the
            // owning part is looked up, as the bounding case below depends on it; anything else is
            // tested for being a hole or the web.
            const bool edge = limited || contour || slot;
            int owner = 0;
            host::Name8 owner_cls;
            if (edge) {
                if (f2vfat(t.model, &object, object_cls.data(), &owner, owner_cls.data(), ier, 8, 8)) {
                    failed = 1;
                    break;
                }
            } else {
                int hole = 0;
                if (gj0pto("F2BAHOLE", object_cls.data(), &hole, ier, 8, 8)) {
                    failed = 1;
                    break;
                }
                // Holes and slots stay with the old part; the compound's web keeps its own links.
                if (hole || object == t.web) continue;
            }
            const double offset =
                read_role(t, connection, connection_cls, t.part, t.cls, "F2LOPOOF", ier, &failed);
            // The link type goes with the new link by its title.
            host::Name8 title;
            // For F2CXLOCS links the title stays blank. For the others the numeric type is turned
            // into its title by sh2tit, because the creation call takes text and not the number.
            if (!failed && connection_cls.raw() != "F2CXLOCS") {
                double type = read_role(t, connection, connection_cls, t.part, t.cls, "F2LICOTY", ier, &failed);
                const int two = 2;
                if (!failed && sh2tit(&two, &type, title.data(), ier, title.size())) failed = 1;
            }
            if (failed) break;
            // A bounding link of an edge of the compound's parts goes through the new part's limit
            // at the same place among the limits.
            int through = 0;
            host::Name8 through_cls;
            // All three conditions must hold: an edge, a bounding link, and an owner among the
            // components gathered by compound_faces. Otherwise through stays 0 and the object
            // itself bears the new link.
            if (edge && connection_cls.raw() == "F2CXBOUN" &&
                std::find(t.components.begin(), t.components.end(), owner) != t.components.end()) {
                Limits limits(t.model);
                if (limits.read(&t.new_part, ier)) {
                    failed = 1;
                    break;
                }
                // The match is by handle, and the first related object found among the limits
                // wins. With related objects 11 and 52 and limits 51, 52 and 53, through becomes
                // 52. Without a match it stays 0.
                for (std::size_t r = 0; r < related.size() && !through; ++r)
                    for (int limit : limits.list)
                        if (limit == related[r]) through = limit;
                host::Name8 type;
                if (through && gj0erx(t.model, &through, through_cls.data(), type.data(), ier, 8, 8)) {
                    failed = 1;
                    break;
                }
            }
            const host::Name8 blank;
            const int zero = 0;
            int made = 0;
            // The new part takes the old one's place as the link's slave.
            const int* borne = through ? &through : &object;
            const char* borne_cls = through ? through_cls.data() : object_cls.data();
            // One link is made for each related object that gets this far. An old link that
            // relates the part to two such objects therefore ends as two new links, each with the
            // offset read from the old one.
            if (gj7ccx1(t.model, &t.new_part, t.new_cls.data(), &zero, title.data(), &object, object_cls.data(), borne,
                        borne_cls, connection_cls.data(), &offset, blank.data(), &made, ier, 8, 8, 8, 8, 8, 8))
                failed = 1;
        }
        // Deleted after the inner loop, because the offset and type are read from the old link
        // again for each related object. On a failure this link stays, while the connections
        // handled before it have already been replaced.
        if (!failed && gj2xde(t.model, &connection, connection_cls.data(), ier, 8)) failed = 1;
    }
    int own = 0;
    // After an earlier failure the release error is kept apart, so the first cause reaches the
    // caller. If all went well so far, a refused release becomes the reported error.
    if (release(failed ? &own : ier)) failed = 1;
    return failed ? host::kFailed : host::kOk;
}

// The objects the part contains go under the new part.
int contained_objects(Transfer& t, int* ier) {
    OwnedStack sons, classes;
    if (j70rson(t.model, &t.part, "        ", &sons.handle, &classes.handle, ier, 8)) return host::kFailed;
    int size = 0, count = 0;
    if (sons.handle && gusinf(&sons.handle, &size, &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        // Each entry pairs a dependent object with the part it hangs on.
        std::array<unsigned char, 8> pair{};
        if (gusrea(&sons.handle, &i, pair.data(), ier)) return host::kFailed;
        // The host stores handles most significant byte first. The dependent object is in the
        // first four bytes of the entry; the other four are not used.
        const int son = static_cast<int>(host::load_be32(pair.data()));
        if (gj0rce(t.model, &t.part, "HAS     ", "CONTAINS", "UNLINK  ", &son, ier, 8, 8, 8) ||
            gj0rce(t.model, &t.new_part, "HAS     ", "CONTAINS", "LINK    ", &son, ier, 8, 8, 8))
            return host::kFailed;
    }
    return host::kOk;
}

constexpr int kPointType = 1, kLineType = 2, kCurveType = 3;
constexpr int kNotAPoint = 27;
// The orientation angle is kept in radians; a member without a support lies at three quarters of
// a turn, as a pillar made on its own does.
constexpr double kOrientationScale = 1.0;
constexpr double kFreeOrientation = 4.71238898038469;
// The side an orientation turns to is told by the model's second axis.
constexpr std::array<double, 3> kSide = {0, 1, 0};

// Reads a point's coordinates as three 8-byte big-endian numbers, hence the 24-byte buffer and the
// step of 8. *xyz is left untouched when the read fails.
int point_of(const int* model, int point, std::array<double, 3>* xyz, int* ier) {
    unsigned char w[24];
    const int three = 3;
    if (girmat(model, &point, &three, w, ier)) return host::kFailed;
    for (std::size_t i = 0; i < 3; ++i) (*xyz)[i] = host::load_be_f64(w + 8 * i);
    return host::kOk;
}

// The unit axis of a member, from the two ends its graphic gives; the temporaries are erased.
int member_axis(const int* model, int member, std::array<double, 3>* axis, int* ier) {
    int graphic = 0, p1 = 0, p2 = 0, temporaries = 0;
    if (gwrsgr(model, &member, &graphic, ier) || gw3an2(model, &graphic, &p1, &p2, &temporaries, ier))
        return host::kFailed;
    std::array<double, 3> a{}, b{};
    // The failure is noted and not returned at once, because the end points and temporaries below
    // must be erased either way. The clean-up reports into scratch, so *ier still holds the read
    // error.
    int failed = point_of(model, p1, &a, ier) || point_of(model, p2, &b, ier);
    int scratch = 0;
    std::vector<int> made;
    if (hulparts::read_words(temporaries, made, &scratch)) hulparts::read_words(temporaries, made, &scratch);
    // The temporaries are reachable from nowhere else: a refused erase is tried once more.
    for (int e : made)
        if (e && gidelt(model, &e, &scratch)) gidelt(model, &e, &scratch);
    hulparts::free_stack(&temporaries);
    for (int* p : {&p1, &p2})
        if (*p && gieras(model, p, &scratch)) gieras(model, p, &scratch);
    if (failed) return host::kFailed;
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    *axis = length > 0 ? std::array<double, 3>{dx / length, dy / length, dz / length} : std::array<double, 3>{};
    return host::kOk;
}

// A point element's type check: 27 with the element, its type and its subtype.
int must_be_point(const int* model, int element, int* ier) {
    int type = 0, form = 0;
    if (girtps(model, &element, &type, &form, ier)) return host::kFailed;
    if (type == kPointType) return host::kOk;
    *ier = kNotAPoint;
    const int three = 3, none = 0;
    const int values[3] = {element, type, form};
    guepar(ier, &three, values, &none, nullptr, &none, nullptr, nullptr, 0);
    return host::kFailed;
}

}  // namespace

extern "C" {

int sh2minv(const int* model, const int* member, int* ier) {
    (void)model, (void)member;
    *ier = 0;
    if (gueror(ier)) return hulparts::failed(ier, "SH2MINV ");
    return host::kOk;
}

// Makes a linear member between two points, along a support if one is given, then sets its
// placement and orientation attributes. direction serves only to work out the orientation, and
// only when there is a support. Helper elements are kept in line and copy, and both are released
// on success as well as on failure.
int sh2glin(const int* model, const int* context, const double* direction, const int* support, const int* start,
            const int* end, const int* placement, const int* reversal, int* member, int* ier) {
    (void)context, (void)placement;
    *ier = 0;
    *member = 0;
    int line = 0, copy = 0;
    // Tries each erase up to twice and clears the handle only when one succeeds. Errors stay in
    // scratch, so fail can release first and still report the original code.
    auto release = [&] {
        int scratch = 0;
        for (int* e : {&line, &copy})
            if (*e && (gieras(model, e, &scratch) == host::kOk || gieras(model, e, &scratch) == host::kOk)) *e = 0;
    };
    auto fail = [&] {
        release();
        return hulparts::failed(ier, "SH2GLIN ");
    };
    // The end is not examined if the start is refused, so the error names the first wrong element.
    if (must_be_point(model, *start, ier) || must_be_point(model, *end, ier)) return fail();
    double tol[5] = {};
    if (girtol(model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return fail();
    // A line is taken as it is and a curve as the line it stands for; anything else is no support.
    int along = 0;
    if (*support != 0) {
        int type = 0, form = 0;
        if (girtps(model, support, &type, &form, ier)) return fail();
        if (type == kLineType) {
            along = *support;
        } else if (type == kCurveType) {
            // The line derived from a curve is a temporary of this call, so it goes into line,
            // where release finds it. A support that is already a line belongs to the caller and
            // is never put there.
            if (j70xctl(model, support, &line, ier)) return fail();
            along = line;
        }
    }
    const int option = 3;
    if (along) {
        // Without a support, along is 0 and the member starts from a duplicate of the start point,
        // which release erases at the end.
        if (gwwmem(model, &option, &along, start, end, member, ier)) return fail();
    } else if (j70xdup(model, start, &copy, ier) || gwwmem(model, &option, &along, &copy, end, member, ier)) {
        return fail();
    }
    const int placed = 7;
    if (gwwati(model, member, "PLACEM  ", &placed, ier, 8)) return fail();
    double orientation = kFreeOrientation;
    if (along) {
        std::array<double, 3> axis{};
        if (member_axis(model, *member, &axis, ier)) return fail();
        // tol[0] is the first tolerance girtol gives, and it serves for this scalar as well as for
        // the angle below. The branch is entered when the axis points against direction or is
        // about square to it, and the axis is then read afresh so the angle rests on what the
        // graphic now gives.
        if (j70xsca(axis.data(), direction) < tol[0]) {
            if (sh2minv(model, member, ier) || member_axis(model, *member, &axis, ier)) return fail();
        }
        const double scalar = j70xsca(axis.data(), direction);
        // The absolute value keeps the angle between 0 and a quarter turn whichever way the axis
        // runs. The cap at 1.0 matters because rounding can give slightly more, and acos would
        // then return NaN. A scalar of 0.5 or -0.5 gives about 1.047 radians.
        double angle = std::acos(std::min(1.0, std::fabs(scalar))) * kOrientationScale;
        // An angle within the tolerance is not stored: orientation then keeps the value of
        // kFreeOrientation, as for a member without a support.
        if (std::fabs(angle) > tol[0]) {
            std::array<double, 3> normal{};
            gumvec(axis.data(), kSide.data(), normal.data());
            // acos cannot tell the two sides apart, so the sign comes from comparing direction
            // with the normal built from the axis and kSide. The 1.047 above is stored as -1.047
            // when that product is negative.
            if (j70xsca(direction, normal.data()) < 0) angle = -angle;
            orientation = angle;
        }
    }
    if (gwwati(model, member, "ORIENT  ", &orientation, ier, 8)) return fail();
    if (*reversal == 1 && sh2minv(model, member, ier)) return fail();
    release();
    if (hulparts::report(ier, "SH2GLIN ")) return host::kFailed;
    return host::kOk;
}

// Moves the links and contained objects of part to new_part; the old part itself is not deleted
// here. The two classes are read before the modes are touched, since the later steps pass them
// along with the handles.
int sh2mlnk(const int* model, const int* part, const int* new_part, const int* unused, int* ier) {
    (void)unused;
    *ier = 0;
    Transfer t{model, *part, *new_part, {}, {}, 0, {}};
    host::Name8 type;
    // The || chain fixes the order and stops at the first failure. compound_faces has to come
    // before slave_links, which relies on the components and web it records.
    const bool done = !(gj0erx(model, part, t.cls.data(), type.data(), ier, 8, 8) ||
                        gj0erx(model, new_part, t.new_cls.data(), type.data(), ier, 8, 8) ||
                        set_transfer_modes(0, ier) || compound_faces(t, ier) || slave_links(t, ier) ||
                        contained_objects(t, ier));
    // The checks come back on whichever way the transfer ends.
    int own = 0;
    if (!done) {
        // The restore error is dropped here, so *ier keeps the reason the transfer stopped.
        restore_transfer_modes(&own);
        return host::kFailed;
    }
    // A refused restore makes the whole call fail although the links have already been moved, so a
    // failed return does not mean that the model is unchanged.
    return restore_transfer_modes(ier);
}

}  // extern "C"
