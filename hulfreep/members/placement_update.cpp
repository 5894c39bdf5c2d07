// T members placed on the web's centre moved to the web's side, kept where they were by half the
// web thickness.
#include <array>
#include <cstring>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/relation_paths.h"
#include "host/objects/routines.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"

namespace {

using host::Name8;
using Name16 = host::Fixed<16>;
using Name72 = host::Fixed<72>;

const host::Bound<int(const int*, const int*, char*, int*, int*, int*, std::size_t)> placement_j70xrp6{"HULPARTS",
                                                                                                      "J70XRP6"};
const host::Bound<int(const int*, int*, char*, int*, std::size_t)> placement_sh2updt{"HULPARTS", "SH2UPDT"};
const host::Bound<int(const int*, int*, int*, double*, int*)> placement_sh2nsup{"HULPARTS", "SH2NSUP"};

constexpr int kCentre = 2, kSide = 15;

// The location connection of a member and its class.
int location_of(const int* model, int member, int* connection, Name8* cls, int* ier) {
    Name16 name;
    int element = 0;
    if (placement_j70xrp6(model, &member, name.data(), connection, &element, ier, name.size())) return host::kFailed;
    return hulfreep::class_of(model, *connection, cls, ier);
}

struct Section {
    int object;
    double tw;
    Name16 designation;
};
struct Change {
    int member;
    double offset, tw;
};

// Appends an item of a size to a list of that size.
int push(int handle, const void* item, int* ier) {
    int at = 0;
    return guspus(&handle, item, &at, ier);
}

}  // namespace

extern "C" {

int j70upts(const int* model, const int* members, int* done, int* spare, int* ier) {
    *ier = 0;
    *done = 0, *spare = 0;
    // The work lists, in the host as the other routines keep theirs.
    hulfreep::OwnedList centred, sec_objects, sec_tw, sec_names, chg_members, chg_offsets, chg_tw;
    auto failed = [&] {
        for (hulfreep::OwnedList* l : {&centred, &sec_objects, &sec_tw, &sec_names, &chg_members, &chg_offsets, &chg_tw})
            l->reset();
        if (giufin(ier) == 0) return host::kOk;
        // A standing failure hands nothing back.
        hulfreep::free_list(done);
        hulfreep::free_list(spare);
        return host::kFailed;
    };
    const int k72 = 72, k4 = 4, k8 = 8, k16 = 16;
    if (gusini(&k72, done, ier) || gusini(&k72, spare, ier) || gusini(&k4, &centred.handle, ier) ||
        gusini(&k4, &sec_objects.handle, ier) || gusini(&k8, &sec_tw.handle, ier) ||
        gusini(&k16, &sec_names.handle, ier) || gusini(&k4, &chg_members.handle, ier) ||
        gusini(&k8, &chg_offsets.handle, ier) || gusini(&k8, &chg_tw.handle, ier))
        return failed();
    const Name8 tee("F8T");
    std::vector<int> given;
    if (hulfreep::read_handles(*members, given, ier)) return failed();
    std::vector<int> centre;
    for (int m : given) {
        Name8 cls;
        if (hulfreep::class_of(model, m, &cls, ier)) return failed();
        if (!(cls == tee)) continue;
        int placement = 0;
        if (gwrati(model, &m, "PLACEM", &placement, ier, 6)) return failed();
        if (placement != kCentre) continue;
        if (hulfreep::push_handle(&centred.handle, m, ier)) return failed();
        centre.push_back(m);
        // A member that cannot be placed ends the run before any has been changed.
        int connection = 0;
        Name8 ccls;
        if (location_of(model, m, &connection, &ccls, ier)) return failed();
    }
    if (centre.empty()) {
        centred.reset();
        return host::kOk;
    }
    // The catalogue sections of the T members, in the search's order.
    std::vector<Section> sections;
    {
        hulfreep::OwnedList resources, classes;
        const int mode = 1;
        if (gj0esx(&mode, model, "F8MEMPHY", "REF_RES ", &resources.handle, &classes.handle, ier, 8, 8))
            return failed();
        std::vector<int> found;
        std::vector<Name8> found_cls;
        if (hulfreep::read_handles(resources.handle, found, ier) || hulfreep::read_names(classes.handle, found_cls, ier))
            return failed();
        for (std::size_t i = 0; i < found.size() && i < found_cls.size(); ++i) {
            if (!(found_cls[i] == tee)) continue;
            int r = found[i];
            Name8 cls, type;
            if (gj0erx(model, &r, cls.data(), type.data(), ier, 8, 8)) return failed();
            if (gj0pig(cls.data(), "F8DES   ", type.data(), ier, 8, 8, 8)) return failed();
            host::Fixed<44> text;
            Name16 designation;
            if (gwrsxi(model, &r, text.data(), designation.data(), ier, 44, 16)) return failed();
            if (designation.text().empty()) continue;
            double tw = 0.0;
            if (f8rkwd(model, &r, "GEO", "TW", &tw, ier, 3, 2)) return failed();
            if (f8cstp(model, &r, ier)) {
                hulfreep::forget_error(ier);
                gj0rjo();
            }
            unsigned char w[8];
            host::store_be_f64(w, tw);
            if (hulfreep::push_handle(&sec_objects.handle, r, ier) || push(sec_tw.handle, w, ier) ||
                push(sec_names.handle, designation.data(), ier))
                return failed();
            sections.push_back({r, tw, designation});
        }
    }
    std::vector<Change> changes;
    for (int m : centre) {
        int connection = 0;
        Name8 ccls;
        if (location_of(model, m, &connection, &ccls, ier)) return failed();
        double offset = 0.0;
        if (hulfreep::connection_value(model, connection, ccls, m, tee, "F2LOPOOF", &offset, ier))
            return failed();
        Name72 section;
        if (gwrati(model, &m, "SECTIO", section.data(), ier, 6)) return failed();
        const Name16 key(section.raw().substr(0, 16));
        for (const Section& s : sections) {
            if (!(s.designation == key)) continue;
            unsigned char o[8], t[8];
            host::store_be_f64(o, offset);
            host::store_be_f64(t, s.tw);
            if (hulfreep::push_handle(&chg_members.handle, m, ier) || push(chg_offsets.handle, o, ier) ||
                push(chg_tw.handle, t, ier))
                return failed();
            changes.push_back({m, offset, s.tw});
            break;
        }
    }
    for (int i = 1; i <= static_cast<int>(changes.size()); ++i) {
        int m = 0;
        unsigned char w[4], o[8], t[8];
        if (gusrea(&chg_members.handle, &i, w, ier) || gusrea(&chg_offsets.handle, &i, o, ier) ||
            gusrea(&chg_tw.handle, &i, t, ier))
            return failed();
        m = static_cast<int>(host::load_be32(w));
        const double offset = host::load_be_f64(o), tw = host::load_be_f64(t);
        // A member that fails here is left as far as it came; the others go on.
        auto change = [&] {
            Name72 identifier;
            int length = 0;
            if (gj2rid(model, &m, identifier.data(), &length, ier, identifier.size()) ||
                push(*done, identifier.data(), ier))
                return host::kFailed;
            int side = 1;
            if (j70uptc(model, &m, &side, ier)) return host::kFailed;
            const double moved = side == 1 ? offset - 0.5 * tw : offset + 0.5 * tw;
            const int placement = kSide;
            if (gwwati(model, &m, "PLACEM", &placement, ier, 6)) return host::kFailed;
            int connection = 0;
            Name8 ccls;
            if (location_of(model, m, &connection, &ccls, ier) ||
                hulfreep::set_connection_value(model, connection, ccls, m, tee, Name8("F2LOPOOF"), moved, ier))
                return host::kFailed;
            Name8 cls, type;
            if (gj0erx(model, &m, cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
            int part = m;
            if (placement_sh2updt(model, &part, cls.data(), ier, cls.size()) || *ier != 0) {
                gj0rjo();
                return host::kFailed;
            }
            return host::kOk;
        };
        if (change()) hulfreep::forget_error(ier);
    }
    return host::kOk;
}

int j70uptc(const int* model, const int* member, int* side, int* ier) {
    *side = 1;
    *ier = 0;
    int point = 0;
    auto erase_point = [&](int* e) {
        if (point == 0) return host::kOk;
        const int p = point;
        point = 0;
        return gieras(model, &p, e);
    };
    auto failed = [&] {
        int e = 0;
        erase_point(&e);
        return host::kFailed;
    };
    Name8 cls;
    if (hulfreep::class_of(model, *member, &cls, ier)) return failed();
    double location[6] = {}, second[3] = {}, third[3] = {};
    int word = 0;
    const int position = 1;
    if (j70aloc(model, member, cls.data(), &position, location, second, third, &word, ier, 8)) return failed();
    if (giwpt(model, location, &point, ier)) return failed();
    int support = 0, sword = 0;
    double distance = 0.0;
    if (gj7rsup(model, member, &support, &distance, &sword, ier)) return failed();
    double normal[3] = {};
    int at = point;
    if (placement_sh2nsup(model, &support, &at, normal, ier)) return failed();
    // The first axis of the member's location follows its origin.
    const double dot = location[3] * normal[0] + location[4] * normal[1] + location[5] * normal[2];
    *side = dot > 0.0 ? 1 : -1;
    if (erase_point(ier)) return host::kFailed;
    return host::kOk;
}

}  // extern "C"
