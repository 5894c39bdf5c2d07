// Connections of a part that has become free: its support and location connection made where it
// has none that holds, its ordinary connections checked and deleted where they no longer hold,
// its solid's support refitted, and its contour objects removed.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/projections.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/relation_paths.h"
#include "host/objects/relation_reads.h"
#include "host/objects/routines.h"
#include "host/ship/plate_family.h"
#include "host/ship/structure_links.h"
#include "host/ship/support_objects.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"

namespace {
constexpr int kZero = 0;  // object-layer deletion of an ordinary object

using host::Name8;
using hulfreep::class_of;
using hulfreep::OwnedList;

const host::Bound<int(const int*, const int*, const int*, int*)> sh2eras_of_gmt{"HULGMT", "SH2ERAS"};
const host::Bound<int(const int*, const int*, char*, int*, int*, int*, std::size_t)> j70xrp6_of_parts{"HULPARTS",
                                                                                                     "J70XRP6"};

// The ordinary connection classes, then the location connection's.
constexpr char kConnectionClasses[] =
    "F2CXATTDF2CXBOUNF2CXBOUSF2CXLOCHF2CXLOCPF2CXLOCOF2CXLOCSF2CXLOSEF2CXLRSTF2CXCOLLF2CXCOVEF2CXLOCR";
// The names stand eight characters apart without separators. The first 11 are the ordinary
// connections; the location connection must stay last, because it is found at offset 8 * 11 = 88.
// A new class goes before it, with this count raised.
constexpr int kConnectionClassCount = 12;
// Four names of eight characters; the blank after F2COVER is part of its name and keeps F2COLLAR
// at its place.
constexpr char kPartClasses[] = "F2BPLATEF8MEMPHYF2COVER F2COLLAR";
constexpr char kContourClasses[] = "F8CTRMBRF8CTRMB2F2CTRPLA";

bool is_representation(int type, int form) { return type == 17 && form == 2; }

int hide(const int* model, int element, int* ier) {
    const int zero = 0;
    return gicsho(model, &element, &zero, ier);
}

int element_type(const int* model, int element, int* type, int* form, int* ier) {
    *type = *form = 0;
    // Element 0 is accepted and gives type 0 and form 0, so callers can test the type without
    // first checking that an element exists.
    return element == 0 ? host::kOk : girtps(model, &element, type, form, ier);
}

// Hides a support's geometry by its type: a face with (bases) its base surface, a skin's faces
// with their bases, and the element itself.
int hide_support(const int* model, int element, bool bases, int* ier) {
    int type = 0, form = 0;
    if (element_type(model, element, &type, &form, ier)) return host::kFailed;
    if (type == 6 && bases) {
        // A base of 0 means there is none to hide, which is no error.
        int base = 0, base_type = 0;
        if (girbas(model, &element, &base, &base_type, ier) || (base && hide(model, base, ier))) return host::kFailed;
    }
    if (type == 13) {
        OwnedList faces, senses, third;
        // The host hands over three lists and only the faces are read, but each has an owner here
        // so that all are released on every return.
        if (gsfisk(model, &element, &faces.handle, &senses.handle, &third.handle, ier)) return host::kFailed;
        std::vector<int> listed;
        if (hulfreep::read_handles(faces.handle, listed, ier)) return host::kFailed;
        for (int face : listed) {
            int base = 0, base_type = 0;
            if (bases && (girbas(model, &face, &base, &base_type, ier) || (base && hide(model, base, ier))))
                return host::kFailed;
            if (hide(model, face, ier)) return host::kFailed;
        }
    }
    return hide(model, element, ier);
}

// An object and each element that represents it hidden, with the bases of their faces.
int hide_object(const int* model, int object, int* ier) {
    // The object goes first, then its elements; the first failure stops the work and leaves the
    // rest visible.
    if (hide(model, object, ier)) return host::kFailed;
    OwnedList elements;
    std::vector<int> listed;
    if (gj2erp(model, &object, &elements.handle, ier) || hulfreep::read_handles(elements.handle, listed, ier))
        return host::kFailed;
    for (int e : listed)
        if (hide_support(model, e, true, ier)) return host::kFailed;
    return host::kOk;
}

// The part linked by a new location connection, at offset 0, to a support object made from the
// support element; the support object is hidden with its geometry.
int locate_on(const int* model, int part, const Name8& cls, int support, int* ier) {
    // The steps depend on each other from left to right: the connection needs the support object's
    // handle and class, and the chain stops at the first failure. The result is just zero or
    // non-zero; the host's code is in ier.
    int object = 0, connection = 0;
    Name8 object_cls;
    const int zero = 0;
    const double offset = 0.0;
    return gj7msa(model, &support, &object, ier) || class_of(model, object, &object_cls, ier) ||
           hide_object(model, object, ier) ||
           gj7ccx1(model, &object, object_cls.data(), &zero, "        ", &part, cls.data(), &part, cls.data(),
                   "F2CXLOCR", &offset, "        ", &connection, ier, 8, 8, 8, 8, 8, 8);
}

// The objects related to one under a relation and kind, of a list of classes (with their classes).
int related(const int* model, int object, const Name8& cls, const char* relation, const char* kind, int count,
            const char* classes, std::vector<int>& out, std::vector<Name8>& out_cls, bool across, int* ier) {
    // The class list is a run of count names of eight characters each. The two results run in
    // parallel, so out_cls[i] is the class of out[i]. In this code the BELONGS searches go across
    // and the HAS searches do not.
    OwnedList objects, names;
    const Name8 r(relation), k(kind);
    const auto search = across ? gj0rse1 : gj0rse;
    if (search(model, &object, cls.data(), r.data(), k.data(), &count, classes, &objects.handle, &names.handle, ier,
               8, 8, 8, 8))
        return host::kFailed;
    return hulfreep::read_handles(objects.handle, out, ier) || hulfreep::read_names(names.handle, out_cls, ier);
}

int delete_contours(const int* model, int part, const Name8& cls, int* ier) {
    // The contours are collected before the first is deleted, so the deletions do not disturb the
    // search. No contours at all is a success.
    std::vector<int> contours;
    std::vector<Name8> classes;
    if (related(model, part, cls, "HAS", "HAS_GRPH", 3, kContourClasses, contours, classes, false, ier))
        return host::kFailed;
    for (int c : contours) {
        Name8 c_cls;
        if (class_of(model, c, &c_cls, ier) || gj0edx(model, &c, c_cls.data(), &kZero, ier, c_cls.size())) return host::kFailed;
    }
    return host::kOk;
}

// The first location connection that belongs to the part, 0 when none.
int location_of(const int* model, int part, const Name8& cls, int* connection, Name8* connection_cls, int* ier) {
    *connection = 0;
    std::vector<int> found;
    // The search covers the last class of the packed list alone. Further connections found are
    // ignored, and connection_cls, which may be null, is written only when there is one.
    std::vector<Name8> classes;
    if (related(model, part, cls, "BELONGS", "LOG_LINK", 1, kConnectionClasses + 8 * (kConnectionClassCount - 1), found,
                classes, true, ier))
        return host::kFailed;
    if (!found.empty()) {
        *connection = found.front();
        if (connection_cls && !classes.empty()) *connection_cls = classes.front();
    }
    return host::kOk;
}

// A new support element for the part (0 when the host builds none); its work list goes at once.
int build_support(const int* model, int part, int* support, int* ier) {
    int three = 3;
    int a = 0, b = 0, c = 0;
    // Success does not mean that there is a support: callers must test it for 0 before they link
    // or erase anything.
    OwnedList work;
    return gj7cfpd(model, &part, &three, &a, &b, &c, &work.handle, support, ier);
}

int erase_with_geometry(const int* model, int element, int* ier) {
    const int one = 1;
    return sh2eras_of_gmt(model, &element, &one, ier);
}

// The three lines that ask for an element whose side cannot be read to be deleted.
int notice(const int* model, int element, int* ier) {
    host::Fixed<72> id;
    int length = 0;
    if (giride(model, &element, &length, id.data(), ier, id.size())) return host::kFailed;
    // The length becomes the precision of the print below, which bounds the read of a buffer that
    // need not be terminated; clamping keeps it within the 72 characters.
    length = std::clamp(length, 0, 72);
    std::printf(" Severe problem with element, jele= %d\n The velka ID of this element is  =%.*s\n Try to delete it....\n",
                element, length, id.data());
    std::fflush(stdout);
    return host::kOk;
}

// The part's ordinary connections checked: each is deleted by the part's side on it and by
// whether other models share it.
int check_connections(const int* model, int part, const Name8& cls, int* ier) {
    // Works in two passes: the first records a side and a code for each connection, the second
    // deletes. The sides are thus all read while every connection still exists. Code 0 stands for
    // a connection that is not flagged, 1 for a flagged one with no other handle listed, 2 for one
    // with others, and kKept for an unreadable side.
    std::vector<int> connections;
    std::vector<Name8> classes;
    if (related(model, part, cls, "BELONGS", "LOG_LINK", kConnectionClassCount - 1, kConnectionClasses, connections,
                classes, true, ier))
        return host::kFailed;
    // This code appears in no deletion rule below, which is what keeps such a connection.
    constexpr int kKept = 3;  // a side that could not be read where others share the connection
    std::vector<int> sides, codes;
    for (std::size_t i = 0; i < connections.size() && i < classes.size(); ++i) {
        int connection = connections[i], flag = 0, status = 0, side = 0, code = 0;
        host::Fixed<16> name;
        if (shhnmml(model, &connection, classes[i].data(), &flag, name.data(), &status, ier, 8, name.size()))
            return host::kFailed;
        if (flag == 0) {
            if (hulfreep::link_side(model, connection, classes[i], part, cls, &side, ier)) {
                // Only a broken part is tolerated. It is reported and counted as side 0, which
                // with code 0 leads to the deletion of the connection; any other error stops the
                // check.
                if (*ier != hulfreep::kBrokenPart) return host::kFailed;
                hulfreep::forget_error(ier);
                side = 0;
                if (notice(model, part, ier)) return host::kFailed;
            }
        } else {
            int count = 0;
            OwnedList named;
            std::vector<int> found;
            if (gj0esm(model, &connection, classes[i].data(), &count, &named.handle, ier, 8) ||
                hulfreep::read_handles(named.handle, found, ier))
                return host::kFailed;
            // The list may name the connection itself, so it is taken out; what remains are the
            // others that share it.
            std::erase(found, connection);
            if (found.empty()) {
                code = 1;
                if (hulfreep::link_side(model, connection, classes[i], part, cls, &side, ier)) {
                    // Unlike in the unflagged case, any error is dropped here, and the connection
                    // is kept.
                    hulfreep::forget_error(ier);
                    code = kKept;
                }
            } else {
                code = 2;
                // Code 2 is never deleted, whatever side is read last. The loop still matters,
                // because it prints the notice for each broken part among the others and stops on
                // any other error.
                for (int other : found) {
                    if (hulfreep::link_side(model, connection, classes[i], other, cls, &side, ier) == host::kOk)
                        continue;
                    if (*ier != hulfreep::kBrokenPart) return host::kFailed;
                    hulfreep::forget_error(ier);
                    side = 0;
                    if (notice(model, other, ier)) return host::kFailed;
                }
            }
        }
        // One entry is added per connection, also after a tolerated error, so the indexes of
        // sides, codes, connections and classes stay in step.
        sides.push_back(side);
        codes.push_back(code);
    }
    for (std::size_t i = 0; i < sides.size(); ++i) {
        // Side 0 is dropped with code 0 or 1, side 1 only with code 0. So a side 1 connection that
        // is flagged but has no others (code 1) stays, and so does everything with code 2 or 3.
        const bool drop = (sides[i] == 0 && (codes[i] == 0 || codes[i] == 1)) || (sides[i] == 1 && codes[i] == 0);
        if (drop && gj0edx(model, &connections[i], classes[i].data(), &kZero, ier, classes[i].size())) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

// Runs in stages whose order matters: first support and connection, contours, ordinary connections
// (mode 0), test of the location reference, test against the solid, relinking, then contours
// again. An error at any stage ends the call, and the changes made by earlier stages are not
// undone here.
int sh2grc(const int* model, const int* part_arg, const int* mode, int* ier) {
    host::Bracket br("SH2GRC", ier);
    auto failed = [&] {
        std::printf(" <sh2grc>   IER :  %d\n", *ier);
        std::fflush(stdout);
        return br.fail();
    };
    const int part = *part_arg;
    double tol[5] = {0, 0, 0, 0, 0};
    if (girtol(model, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return failed();
    Name8 cls, type;
    if (class_of(model, part, &cls, ier)) return failed();
    const int four = 4;
    int position = 0;
    if (ibipvo(&four, kPartClasses, cls.data(), &position, ier, 8, 8)) return failed();
    if (hulfreep::representation_type(model, part, &type, ier)) return failed();
    bool face = false, sheet = false, longitudinal = false;
    // An empty type leaves all three flags false, so the first support stage is passed over and
    // the later test of the location connection decides alone.
    if (!type.text().empty()) {
        int answer = 0;
        if (gj0pto("J7FACTY0", type.data(), &answer, ier, 8, 8)) return failed();
        face = answer != 0;
        if (gj0pto("J7SHETY0", type.data(), &answer, ier, 8, 8)) return failed();
        sheet = answer != 0;
        if (gj0pto("J7LONGI ", type.data(), &answer, ier, 8, 8)) return failed();
        longitudinal = answer != 0;
    }
    // Modes other than 0 and 1 succeed without changing the part.
    if (*mode != 0 && *mode != 1) return br.ok();

    // The part's support, and its location connection where it has to be made.
    int support = 0, curve_support = 0;
    bool relink = false;
    if (face || sheet) {
        int value = 0;
        if (gj7rcsu(model, &part, &curve_support, &value, ier)) return failed();
        // A part that already has a curve support keeps it; a support is looked for only when
        // there is none.
        if (curve_support == 0) {
            int temporary = 0;
            double direction[3];
            if (gj7rsup1(model, &part, &temporary, &support, direction, ier)) return failed();
            // Throughout, relink is set true only with a non-zero support, so the code that links
            // or erases under it needs no further test for 0.
            relink = support != 0;
            // The temporary element was needed only to find the support and would otherwise remain
            // in the model.
            if (temporary && gieras(model, &temporary, ier)) return failed();
            if (support && hide_support(model, support, true, ier)) return failed();
        }
    } else if (longitudinal) {
        host::Fixed<16> name;
        int location = 0, other = 0;
        if (j70xrp6_of_parts(model, &part, name.data(), &location, &other, ier, name.size())) return failed();
        // The new support is built before the old connection is touched: when the host builds
        // none, relink is false and the part keeps the connection it has.
        if (build_support(model, part, &support, ier)) return failed();
        relink = support != 0;
        int located_curve = 0;
        Name8 location_cls;
        if (location) {
            // The curve support is looked up first because the search starts from the location
            // connection, which is deleted just below.
            std::vector<int> found;
            std::vector<Name8> found_cls;
            if (class_of(model, location, &location_cls, ier) ||
                related(model, location, location_cls, "HAS", "LOG_LINK", 1, "J7CRVSUP", found, found_cls, false, ier))
                return failed();
            if (!found.empty()) located_curve = found.front();
        }
        if (location && relink) {
            if (gj0edx(model, &location, location_cls.data(), &kZero, ier, location_cls.size())) return failed();
            // The curve support may be shared: one that cannot go stays.
            if (located_curve && gj0edx(model, &located_curve, "J7CRVSUP", &kZero, ier, 8)) hulfreep::forget_error(ier);
        }
    }
    // Done before the location test further down, which searches afresh and so also sees the
    // connection made here.
    if (relink) {
        if (locate_on(model, part, cls, support, ier)) return failed();
        if (sheet && hulfreep::mark_sheet_located(model, part, ier)) return failed();
    }
    if (delete_contours(model, part, cls, ier)) return failed();

    if (*mode == 0 && check_connections(model, part, cls, ier)) return failed();

    // The location connection: kept while its reference still carries the part where it lies.
    relink = false;
    support = 0;
    int location = 0, plane = 0;
    if (location_of(model, part, cls, &location, nullptr, ier)) return failed();
    if (location) {
        Name8 location_cls;
        std::vector<int> found;
        std::vector<Name8> found_cls;
        if (class_of(model, location, &location_cls, ier) ||
            related(model, location, location_cls, "HAS", "LOG_LINK", 1, "F2PLNREF", found, found_cls, false, ier))
            return failed();
        if (!found.empty()) plane = found.front();
    }
    int geometry = 0, geometry_type = 0, geometry_form = 0;
    // Covers two cases: no location connection at all, and one without an F2PLNREF object. A
    // support is then built only for geometry of type 17, form 2.
    if (plane == 0) {
        if (hulfreep::geometry_element(model, part, &geometry, ier) ||
            element_type(model, geometry, &geometry_type, &geometry_form, ier))
            return failed();
        if (is_representation(geometry_type, geometry_form)) {
            if (build_support(model, part, &support, ier)) return failed();
            relink = support != 0;
        }
    } else {
        Name8 plane_cls;
        int surface = 0, unspecified = 0;
        if (class_of(model, plane, &plane_cls, ier) || gj0pto("J7SURSUP", plane_cls.data(), &surface, ier, 8, 8) ||
            gj0pto("J7UNSPRF", plane_cls.data(), &unspecified, ier, 8, 8))
            return failed();
        // A reference whose class answers neither question keeps this 0 and so fails the test for
        // exactly one connection below: a new support is then sought.
        int count = 0;
        bool in_use = false, geometry_good = true;
        if (surface || unspecified) {
            OwnedList elements;
            std::vector<int> listed;
            if (gj2erp(model, &plane, &elements.handle, ier) || hulfreep::read_handles(elements.handle, listed, ier))
                return failed();
            for (int e : listed) {
                int o[5] = {0, 0, 0, 0, 0};
                if (girele(model, &e, &o[0], &o[1], &o[2], &o[3], &o[4], ier)) return failed();
                // One element with a non-zero second value from girele is enough to mark the
                // reference as in use.
                in_use = in_use || o[1] != 0;
            }
            // A reference without any element cannot carry the part.
            geometry_good = !listed.empty();
            std::vector<int> located;
            std::vector<Name8> located_cls;
            if (related(model, plane, plane_cls, "BELONGS", "LOG_LINK", 1,
                        kConnectionClasses + 8 * (kConnectionClassCount - 1), located, located_cls, true, ier))
                return failed();
            // Counts the location connections on the same reference. With 2, the reference is
            // shared and the part gets a support of its own.
            count = static_cast<int>(located.size());
            double offset = 0;
            int exists = 0, one = 1;
            Name8 value_type, location_cls;
            if (class_of(model, location, &location_cls, ier) ||
                gj0ari(model, &location, location_cls.data(), "F2LOPOOF", &one, "F2LOPOOF", &offset, &exists,
                       value_type.data(), ier, 8, 8, 8, 8))
                return failed();
            // Measured on the absolute value, so offsets to either side count alike: with a
            // tolerance of 0.001, both 5 and -5 reject the reference, while 0.0005 is accepted.
            if (std::fabs(offset) > tol[0]) geometry_good = false;
        }
        // The reference is kept only with exactly one connection, no element in use and good
        // geometry; one miss is enough to seek a new support.
        if (count != 1 || in_use || !geometry_good) {
            if (hulfreep::geometry_element(model, part, &geometry, ier) ||
                element_type(model, geometry, &geometry_type, &geometry_form, ier))
                return failed();
            int temporary = 0;
            double direction[3];
            if (gj7rsup1(model, &part, &temporary, &support, direction, ier)) {
                // Failure to find a support this way is not final: the error is dropped and
                // build_support is tried, unless a support was already returned.
                hulfreep::forget_error(ier);
                if (support == 0 && build_support(model, part, &support, ier)) return failed();
            } else {
                if (temporary && gieras(model, &temporary, ier)) return failed();
                int t = 0, f = 0;
                if (element_type(model, support, &t, &f, ier)) return failed();
                // Supports of type 4, 5, 6 or 13 are taken as they are. For geometry of type 17,
                // form 2, any other is erased and rebuilt; a support of 0 has type 0 and so also
                // comes here, which is why the erase tests for it.
                if (t != 4 && t != 5 && t != 6 && t != 13 && is_representation(geometry_type, geometry_form)) {
                    if (support && erase_with_geometry(model, support, ier)) return failed();
                    support = 0;
                    if (build_support(model, part, &support, ier)) return failed();
                }
            }
            relink = support != 0;
        }
    }

    // The solid's construction: a prism between limits wants a support that is no plane.
    if (hulfreep::geometry_element(model, part, &geometry, ier) ||
        element_type(model, geometry, &geometry_type, &geometry_form, ier))
        return failed();
    if (is_representation(geometry_type, geometry_form)) {
        int current = 0, extra = 0;
        if (girctr(model, &current, &extra, ier)) return failed();
        // The value is needed for gicctr below, so an identity (nine matrix values, then a zero
        // shift) is made when girctr gives 0.
        if (current == 0) {
            const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
            const int zero = 0;
            if (giwtra(model, " ", &zero, identity, &current, ier, 1)) return failed();
        }
        int kind = 0, value = 0, value2 = 0, made[2] = {0, 0};
        // Up to two elements may come back in made. They belong to this call and must be erased,
        // whatever kind is found.
        if (sh2asp(model, &geometry, &kind, &value, &made[0], &made[1], &value2, ier)) return failed();
        for (int& e : made) {
            if (e == 0) continue;
            // Before each erase, gicctr receives the values that girctr gave before sh2asp ran.
            if (gicctr(model, &current, &extra, ier) || gieras(model, &e, ier)) {
                int scratch = 0;
                for (int& other : made)
                    if (other && &other != &e) gieras(model, &other, &scratch);
                return failed();
            }
            // Marks the element as gone: if the second one fails, the clean-up does not erase the
            // first again.
            e = 0;
        }
        if (kind == 24) {
            if (!relink) {
                int value_word = 0;
                if (gj7rcsu(model, &part, &curve_support, &value_word, ier)) return failed();
                // Without a curve support there is nothing to compare, and no new connection is
                // made.
                if (curve_support) {
                    OwnedList elements;
                    std::vector<int> listed;
                    if (gj2erp(model, &curve_support, &elements.handle, ier) ||
                        hulfreep::read_handles(elements.handle, listed, ier))
                        return failed();
                    int t = 0, f = 0;
                    if (!listed.empty() && element_type(model, listed.front(), &t, &f, ier)) return failed();
                    // Only the first element is judged. Type 4 leaves the connection as it is; any
                    // other type asks for a new support.
                    if (!listed.empty() && t != 4) {
                        if (build_support(model, part, &support, ier)) return failed();
                        relink = support != 0;
                    }
                }
            } else {
                int t = 0, f = 0;
                if (element_type(model, support, &t, &f, ier)) return failed();
                if (t != 4) {
                    int fresh = 0;
                    if (build_support(model, part, &fresh, ier)) return failed();
                    // The earlier support is erased only once its replacement exists. If none is
                    // built, it remains and is linked below.
                    if (fresh) {
                        if (erase_with_geometry(model, support, ier)) return failed();
                        support = fresh;
                    }
                }
            }
        }
    }

    // A new location connection on a support object made from the support element.
    if (relink) {
        // The bases may be left out here, because locate_on hides the elements of the new support
        // object together with their bases.
        if (hide_support(model, support, false, ier)) return failed();
        int old = 0;
        Name8 old_cls;
        // The old connection goes before the new one is made, so that the two do not stand side by
        // side; old_cls is valid only when old is not 0.
        if (location_of(model, part, cls, &old, &old_cls, ier) ||
            (old && gj0edx(model, &old, old_cls.data(), &kZero, ier, old_cls.size()))) return failed();
        if (locate_on(model, part, cls, support, ier)) return failed();
    }

    if (*mode == 0) {
        int value = 0;
        if (sh2ddsk(model, &part, &value, ier)) return failed();
    }
    // Repeated because the relinking and, in mode 0, sh2ddsk have run since the first removal; the
    // part must end without contour objects.
    if (delete_contours(model, part, cls, ier)) return failed();
    return br.ok();
}

}  // extern "C"
