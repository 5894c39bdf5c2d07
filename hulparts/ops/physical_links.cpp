// The objects around a part whose links are still missing: for a plate its limit edges that take
// part in no connection and hold no contour group, for a member its connectors when none of them
// has a physical link yet.
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

constexpr int kNotInList = 11210;

// Whether cls is one of the plate sections: error 11210 is the host's "no".
int plate_section(const char* cls, bool* section, int* ier) {
    host::SilentErrors quiet;
    const int one = 1;
    int position = 0;
    *section = false;
    if (!ibipvo(&one, "F2PLASEC", cls, &position, ier, 8, 8)) {
        *section = true;
        return host::kOk;
    }
    if (*ier != kNotInList) return host::kFailed;
    *ier = 0;
    gj0rjo();
    return host::kOk;
}

int member_connectors(const int* model, const int* part, const char* cls, int* count, int* list, int* ier,
                      hulparts::OwnedStack& connectors, hulparts::OwnedStack& physical) {
    host::Name8 type;
    int longitudinal = 0;
    if (gj7rtyp(model, part, type.data(), ier, 8) || gj0pto("J7LONGI ", type.data(), &longitudinal, ier, 8, 8))
        return host::kFailed;
    if (longitudinal) return host::kOk;
    if (gj2sss(model, part, cls, "CONNECTR", &connectors.handle, ier, 8, 8)) return host::kFailed;
    std::vector<int> found;
    if (hulparts::read_words(connectors.handle, found, ier)) return host::kFailed;
    if (found.empty()) return host::kOk;
    for (int connector : found) {
        host::Name8 connector_cls, connector_type;
        int none = -1;
        const int all = 0;
        if (gj0erx(model, &connector, connector_cls.data(), connector_type.data(), ier, 8, 8) ||
            gj0rse1(model, &connector, connector_cls.data(), "BELONGS ", "PHS_LINK", &all, "        ",
                    &physical.handle, &none, ier, 8, 8, 8, 8))
            return host::kFailed;
    }
    int size = 0, links = 0;
    if (physical.handle > 0 && hulparts::stack_info(physical.handle, &size, &links, ier)) return host::kFailed;
    if (links > 0) return host::kOk;
    if (egcpil(&connectors.handle, list, ier)) return host::kFailed;
    *count = static_cast<int>(found.size());
    return host::kOk;
}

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
        if (connections.handle && hulparts::stack_info(connections.handle, &size, &masters, ier)) {
            release_piles();
            return host::kFailed;
        }
        if (masters == 0) {
            const int one = 1, mode = 3, read = 0;
            int w[9] = {};
            char text[8];
            int held = 0;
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
                if ((*list == 0 && hulparts::new_stack(4, list, ier)) || hulparts::push_word(*list, object, ier) ||
                    hulparts::push_word(*list, object, ier) || hulparts::stack_info(*list, &size, count, ier)) {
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

}  // namespace

extern "C" {

int sh2vlp(const int* model, const int* part, int* count, int* list, int* ier) {
    *ier = 0;
    *count = 0;
    *list = 0;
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

int sh2proct(const int* model, const int* part, int* found, int* ier) {
    *found = 0;
    int count = 0, list = 0;
    const int failed = sh2vlp(model, part, &count, &list, ier);
    if (!failed) *found = count != 0 ? 1 : 0;
    if (list) {
        int own = 0;
        if (gusend(&list, &own)) {
            if (!failed) *ier = own;
            return host::kFailed;
        }
    }
    return failed ? host::kFailed : host::kOk;
}

}  // extern "C"
