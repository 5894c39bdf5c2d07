// The objects around a part whose links are still missing: for a plate its limit edges that take
// part in no connection and hold no contour group, for a member its connectors when none of them
// has a physical link yet. And the offsets of a part's attachment groups, kept in line with its
// welded length, its support's extent and its local connection.
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

constexpr int kNotInList = 11210;

// Whether cls is one of the plate sections: error 11210 is the host's "no".
int plate_section(const char* cls, bool* section, int* ier) {
    // A class outside the list is an ordinary answer here, so error reporting is kept quiet for
    // the whole lookup.
    host::SilentErrors quiet;
    const int one = 1;
    int position = 0;
    *section = false;
    // A zero return means the class was found in F2PLASEC, and the position itself is not used.
    if (!ibipvo(&one, "F2PLASEC", cls, &position, ier, 8, 8)) {
        *section = true;
        return host::kOk;
    }
    // Any other code is a real failure and stays in ier for the caller. Only the "not in list"
    // code is cleared, so that a plain "no" leaves ier at 0.
    if (*ier != kNotInList) return host::kFailed;
    *ier = 0;
    gj0rjo();
    return host::kOk;
}

// Gathers the CONNECTR objects of a member, then the physical links of those connectors, and fills
// count and list only when there is no link at all. On the other successful exits both stay as the
// caller set them, so they must come in as 0. Three connectors without a link give a count of 3,
// while one link on one of them gives 0.
int member_connectors(const int* model, const int* part, const char* cls, int* count, int* list, int* ier,
                      hulparts::OwnedStack& connectors, hulparts::OwnedStack& physical) {
    host::Name8 type;
    int longitudinal = 0;
    if (gj7rtyp(model, part, type.data(), ier, 8) || gj0pto("J7LONGI ", type.data(), &longitudinal, ier, 8, 8))
        return host::kFailed;
    // A J7LONGI member has nothing to report, whatever its connectors, and this is a success.
    if (longitudinal) return host::kOk;
    if (gj2sss(model, part, cls, "CONNECTR", &connectors.handle, ier, 8, 8)) return host::kFailed;
    std::vector<int> found;
    if (hulparts::read_words(connectors.handle, found, ier)) return host::kFailed;
    if (found.empty()) return host::kOk;
    for (int connector : found) {
        host::Name8 connector_cls, connector_type;
        int none = -1;
        const int all = 0;
        // Each pass hands the same physical handle to the search, and the links are counted once
        // after the loop. The decision is therefore about the connectors as a group and not about
        // each one.
        if (gj0erx(model, &connector, connector_cls.data(), connector_type.data(), ier, 8, 8) ||
            gj0rse1(model, &connector, connector_cls.data(), "BELONGS ", "PHS_LINK", &all, "        ",
                    &physical.handle, &none, ier, 8, 8, 8, 8))
            return host::kFailed;
    }
    int size = 0, links = 0;
    // The handle stays 0 when no search made a stack. Then there is nothing to ask about and links
    // keeps its 0.
    if (physical.handle > 0 && hulparts::stack_info(physical.handle, &size, &links, ier)) return host::kFailed;
    if (links > 0) return host::kOk;
    // The caller gets a stack of its own through egcpil. Handing out connectors.handle would not
    // do, as its OwnedStack still owns it.
    if (egcpil(&connectors.handle, list, ier)) return host::kFailed;
    *count = static_cast<int>(found.size());
    return host::kOk;
}

// Walks the plate's edges and appends to list those with no master connection, no contour group
// and a last sh2wrds word other than 1. The count is the number of words in the list, twice the
// number of edges: three kept edges give 6. The list must come in as 0, since that is how the
// first push knows it has to make the stack.
int plate_edges(const int* model, const int* part, const char* cls, int* count, int* list, int* ier,
                hulparts::OwnedStack& limiting, hulparts::OwnedStack& edges) {
    int sides = 0;
    if (gj7rc2(model, part, cls, &sides, &limiting.handle, &edges.handle, ier, 8)) return host::kFailed;
    std::vector<int> objects;
    if (hulparts::read_words(edges.handle, objects, ier)) return host::kFailed;
    for (int object : objects) {
        host::Name8 object_cls, object_type;
        if (gj0erx(model, &object, object_cls.data(), object_type.data(), ier, 8, 8)) return host::kFailed;
        hulparts::OwnedStack connections, classes, groups, group_classes;
        int elements = 0, fourth = 0;
        // Releases both piles into a scratch code, so the error already in ier is the one the
        // caller sees. The capture is by reference, which lets it act on the handles as they stand
        // at the time of the call.
        auto release_piles = [&] {
            int scratch = 0;
            finppl(&elements, &scratch);
            finppl(&fourth, &scratch);
        };
        const int word = 0, any = 0;
        if (gj7rcxms(model, &object, object_cls.data(), &word, &any, "        ", "MASTER  ", &connections.handle,
                     &classes.handle, &elements, &fourth, ier, 8, 8, 8)) {
            release_piles();
            return host::kFailed;
        }
        int size = 0, masters = 0;
        // No connection stack means no master connection, and masters keeps its 0.
        if (connections.handle && hulparts::stack_info(connections.handle, &size, &masters, ier)) {
            release_piles();
            return host::kFailed;
        }
        // An edge with at least one master connection is passed over here, but its piles are still
        // released at the end of the pass.
        if (masters == 0) {
            const int one = 1, mode = 3, read = 0;
            int w[9] = {};
            char text[8];
            int held = 0;
            // The order matters: the group stack has to exist before it is counted, and held stays
            // 0 when the search made none. The words of the edge are read last, and of the nine
            // only w[8] is used.
            if (gj0rse(model, &object, object_cls.data(), "HAS     ", "HAS_GRPH", &one, "F2CTRGR2", &groups.handle,
                       &group_classes.handle, ier, 8, 8, 8, 8) ||
                (groups.handle > 0 && hulparts::stack_info(groups.handle, &size, &held, ier)) ||
                sh2wrds(model, &object, &mode, &read, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8],
                        text, ier, sizeof text)) {
                release_piles();
                return host::kFailed;
            }
            // Listed twice in a row, as the link makers read the list in pairs.
            if (held == 0 && w[8] != 1) {
                // The stack is made only for the first edge kept, so a plate without such edges
                // returns list 0 and count 0. The count is read back from the stack after each
                // pair.
                if ((*list == 0 && hulparts::new_stack(4, list, ier)) || hulparts::push_word(*list, object, ier) ||
                    hulparts::push_word(*list, object, ier) || hulparts::stack_info(*list, &size, count, ier)) {
                    // A partly filled list is left as it is here, since the failure exit of sh2vlp
                    // frees it and resets the count.
                    release_piles();
                    return host::kFailed;
                }
            }
        }
        // The piles' release is a step of the walk: its failure fails it.
        if (finppl(&elements, ier) || finppl(&fourth, ier)) {
            release_piles();
            return host::kFailed;
        }
    }
    return host::kOk;
}

// Field 230 of a key-1 group holds the order that selects the offset formula, and field 228 holds
// the offset itself.
constexpr int kOrderFieldLinks = 230, kOffsetField = 228;

// A double attribute of a connection whose group and attribute share the role's name (0 when absent).
int connection_value(const int* model, const int* connection, const char* role, double* value, int* ier) {
    const int first = 1;
    int held = 0;
    char type[8];
    *value = 0;
    if (gj0ari(model, connection, "F2CXLOCS", role, &first, role, value, &held, type, ier, 8, 8, 8, sizeof type))
        return host::kFailed;
    // When nothing is held the result is set to 0 again, so whatever the call may have put there
    // does not count.
    if (!held) *value = 0;
    return host::kOk;
}

// An integer or real value of a key-1 group (0 when absent).
int group_value(const int* pile, const int* stack, int group, int field, int* integer, double* real, int* ier) {
    const int key = 1, occurrence = 1;
    int type = 0, length = 0;
    char text[hulparts::kValueLen];
    *integer = 0;
    *real = 0;
    if (j70xrea(pile, stack, &group, &key, &occurrence, &field, &type, text, &length, real, integer, ier, sizeof text))
        return host::kFailed;
    // The host reports which kind it read, 2 for an integer and 1 for a real, and the other output
    // is cleared. A field holding the real 12.5 gives integer 0 and real 12.5.
    if (type != 2) *integer = 0;
    if (type != 1) *real = 0;
    return host::kOk;
}


}  // namespace

namespace hulparts {

// Starts from the element, takes its F2CXLPLA links, and writes the offset as F2LOPOOF on those
// for which gj2xrc answers 0 against the part. The other links are left alone, and an element
// without links is a success with nothing written.
int pass_offset_to_links(const int* model, const int* part, const char* cls, const int* element, double offset, int* ier) {
    host::Name8 element_cls, element_type;
    if (gj0erx(model, element, element_cls.data(), element_type.data(), ier, 8, 8)) return host::kFailed;
    hulparts::OwnedStack links;
    int none = -1;
    const int one = 1;
    if (gj0rse1(model, element, element_cls.data(), "BELONGS ", "PHS_LINK", &one, "F2CXLPLA", &links.handle, &none,
                ier, 8, 8, 8, 8))
        return host::kFailed;
    std::vector<int> found;
    if (links.handle > 0 && hulparts::read_words(links.handle, found, ier)) return host::kFailed;
    for (int link : found) {
        host::Name8 link_cls, link_type;
        int result = 0, flag = -1;
        if (gj0erx(model, &link, link_cls.data(), link_type.data(), ier, 8, 8) ||
            gj2xrc(model, &link, link_cls.data(), part, cls, &result, &flag, ier, 8, 8))
            return host::kFailed;
        if (result == 0 && sh2ccnxa(model, &link, link_cls.data(), part, cls, "F2LOPOOF", &offset, ier, 8, 8, 8))
            return host::kFailed;
    }
    return host::kOk;
}

}  // namespace hulparts

extern "C" {

// Chooses the walk by class: plate sections get an empty result, plates their edges, members their
// connectors, and other classes an empty result too. On success a nonzero list belongs to the
// caller, who must free it as sh2proct does.
int sh2vlp(const int* model, const int* part, int* count, int* list, int* ier) {
    *ier = 0;
    *count = 0;
    *list = 0;
    // Frees a list begun before the error and resets the count, so a failed call hands out nothing
    // to free.
    auto fail = [&] {
        hulparts::free_stack(list);
        *count = 0;
        gueror(ier);
        return host::kFailed;
    };
    host::Name8 cls, type;
    if (gj0erx(model, part, cls.data(), type.data(), ier, 8, 8)) return fail();
    bool section = false;
    if (plate_section(cls.data(), &section, ier)) return fail();
    // Sections leave before the F2BPLATE test, so their edges are never walked even if the class
    // would also pass as a plate.
    if (section) return host::kOk;
    int plate = 0, member = 0;
    if (gj0pto("F2BPLATE", cls.data(), &plate, ier, 8, 8)) return fail();
    if (plate) {
        hulparts::OwnedStack limiting, edges;
        if (plate_edges(model, part, cls.data(), count, list, ier, limiting, edges)) return fail();
        return host::kOk;
    }
    if (gj0pto("F8MEMPHY", cls.data(), &member, ier, 8, 8)) return fail();
    if (!member) return host::kOk;
    hulparts::OwnedStack connectors, physical;
    if (member_connectors(model, part, cls.data(), count, list, ier, connectors, physical)) return fail();
    return host::kOk;
}

// Reduces the result of sh2vlp to 0 or 1 and frees the list, of which only the count matters here.
int sh2proct(const int* model, const int* part, int* found, int* ier) {
    *found = 0;
    int count = 0, list = 0;
    const int failed = sh2vlp(model, part, &count, &list, ier);
    if (!failed) *found = count != 0 ? 1 : 0;
    if (list) {
        // The release has its own code, so that an error from sh2vlp is not overwritten. The
        // release code reaches ier only when the search itself had succeeded.
        int own = 0;
        if (gusend(&list, &own)) {
            if (!failed) *ier = own;
            return host::kFailed;
        }
    }
    return failed ? host::kFailed : host::kOk;
}

// Recomputes the offset of each key-1 group of order 2 or 4 and writes it where it has moved by
// more than the tolerance. Groups are handled one after the other, and those already written stay
// written when a later one fails.
int sh2uoef(const int* model, const int* part, const int* support, const int* pile, const int* stack, int* ier) {
    *ier = 0;
    int temporary = 0;
    auto fail = [&] {
        if (f2tdbg()) std::printf(">>>   sh2uoef sort en erreur :%d\n", *ier);
        int scratch = 0;
        // The element made for the support's extent is erased if it is still there, with a scratch
        // code so that ier keeps the first error.
        if (temporary) gieras(model, &temporary, &scratch);
        return host::kFailed;
    };
    double t[5];
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return fail();
    host::Name8 cls, type;
    if (gj0erx(model, part, cls.data(), type.data(), ier, 8, 8)) return fail();
    // Without a local connection the edge is taken square and without offset.
    double edge_offset = 0, angle = 0;
    {
        hulparts::OwnedStack links;
        int none = -1;
        const int one = 1;
        if (gj0rse(model, part, cls.data(), "BELONGS ", "LOG_LINK", &one, "F2CXLOCS", &links.handle, &none, ier, 8, 8,
                   8, 8))
            return fail();
        std::vector<int> found;
        if (links.handle > 0 && hulparts::read_words(links.handle, found, ier)) return fail();
        // Only the first F2CXLOCS connection counts, and any further ones are not read.
        if (!found.empty() && (connection_value(model, &found.front(), "F2LOREOF", &edge_offset, ier) ||
                               connection_value(model, &found.front(), "F2LOREAG", &angle, ier)))
            return fail();
    }
    // The angle is in radians, and only the size of its cosine is used, so its sign makes no
    // difference. An angle of 0 gives 1, and 2π/3 gives 0.5.
    const double c = std::fabs(std::cos(angle));
    const int no_plate = 0;
    double welded = 0, support_length = 0, point[3];
    int word = 0;
    if (sh2xwidl(model, part, &no_plate, pile, stack, &welded, ier) ||
        gj7rextp(model, support, &temporary, point, &word, &support_length, ier))
        return fail();
    if (temporary) {
        const int made = temporary;
        // Forgotten before the erasure, so that the failure exit does not try to erase the same
        // element again.
        temporary = 0;
        if (gieras(model, &made, ier)) return fail();
    }
    int plate = 0;
    if (gj0pto("F2BPLATE", cls.data(), &plate, ier, 8, 8)) return fail();
    const int key = 1;
    int n = 0;
    if (j70xnud(pile, stack, &key, &n, ier)) return fail();
    for (int g = 1; g <= n; ++g) {
        int order = 0;
        double unused = 0;
        if (group_value(pile, stack, g, kOrderFieldLinks, &order, &unused, ier)) return fail();
        // A group without an order reads as 0 and is skipped here like the orders other than 2 and
        // 4.
        if (order != 2 && order != 4) continue;
        const double half = (welded * c - support_length) * 0.5;
        // The two orders share half the difference of lengths and take the edge offset with
        // opposite signs. With a welded length of 100, a support of 60, an edge offset of 5 and
        // angle 0, half is 20, so order 2 gives 25 and order 4 gives 15.
        const double offset = order == 2 ? half + edge_offset * c : half - edge_offset * c;
        int unused_integer = 0;
        double stored = 0;
        if (group_value(pile, stack, g, kOffsetField, &unused_integer, &stored, ier)) return fail();
        // An unchanged offset leaves both the record and the links untouched. An absent one reads
        // as 0, so a new offset within the tolerance of 0 is not written either.
        if (std::fabs(stored - offset) <= t[0]) continue;
        const int first = 1, field = kOffsetField;
        if (j70xmaf(pile, stack, &g, &key, &first, &field, &offset, ier)) return fail();
        // The record is changed first, then for plates the same offset goes to the links found
        // from the support. For other classes only the record changes.
        if (plate && hulparts::pass_offset_to_links(model, part, cls.data(), support, offset, ier)) return fail();
    }
    return host::kOk;
}

}  // extern "C"
