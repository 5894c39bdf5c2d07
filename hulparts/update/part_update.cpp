// The part update driver: a plate, member, face, compound web, pillar or doubler brought back in
// line with the parts, planes and limits it depends on. It reads the part's present definition
// into a fresh record, rebuilds from it what depends on it, and marks the part "MODIFIED" when
// its centre of gravity moved; the object layer's "DELTA" mode is off meanwhile.
#include "hulparts/update/part_update.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/objects/user_groups.h"
#include "host/drafting/profiles.h"
#include "host/ship/face_services.h"
#include "host/ship/face_updates.h"
#include "host/ship/member_services.h"
#include "host/ship/part_refresh.h"
#include "host/ship/pillar_services.h"
#include "host/ship/ship_services.h"
#include "host/ship/support_objects.h"
#include "host/ship/update_services.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace hulparts::update {

void tolerate(int* ier) {
    *ier = 0;
    gj0rjo();
}

int position_in(int n, const char* names, const host::Name8& cls, int* position, int* ier) {
    host::SilentErrors quiet;
    if (!ibipvo(&n, names, cls.data(), position, ier, 8, cls.size())) return host::kOk;
    *position = 0;
    if (*ier != host::objects::err::kNotInList) return host::kFailed;
    *ier = 0;
    guerjo();
    return host::kOk;
}

namespace {

constexpr char kKinds[] = "F2BPLATEF8MEMPHY";
constexpr char kPartTypes[] = "J7DOUBL0J7PILLA0";
const host::Name8 kDelta("DELTA"), kGraphics("F2PLAGRR"), kAutoCut("AUTO_CUT");

bool of_kind(const char* kind, const host::Name8& cls, int* ier, int* failed) {
    int answer = 0;
    *failed = gj0pto(kind, cls.data(), &answer, ier, 8, cls.size());
    return answer != 0;
}

int new_record(Update& u, int* ier) { return new_stack(4, &u.pile, ier) || new_stack(4, &u.stack, ier); }

// The record's entry stacks go with it (a read refused is tried once more: they are reachable
// from nowhere else).
void release_record(Update& u) {
    int scratch = 0;
    std::vector<int> held;
    if (u.stack != 0 && (!read_words(u.stack, held, &scratch) || !read_words(u.stack, held, &scratch)))
        for (int s : held) free_stack(&s);
    // A release the host refuses is done here: nothing else holds the stacks.
    for (int* s : {&u.stack, &u.pile})
        if (*s != 0 && j70xijx(s, &scratch)) free_stack(s);
    u.pile = u.stack = 0;
}

// The centre of gravity of the watched objects (one object, or a web with the compound's other
// components); a failure leaves it unknown.
int watch(Update& u, int object, bool with_components, int* ier) {
    free_stack(&u.watched);
    u.centre_known = false;
    std::vector<int> watched{object};
    if (with_components && u.components != 0 && u.component_count > 0) {
        std::vector<int> held;
        if (read_words(u.components, held, ier)) return host::kFailed;
        watched.insert(watched.end(), held.begin(), held.end());
    }
    if (new_stack(4, &u.watched, ier)) return host::kFailed;
    for (int o : watched)
        if (push_word(u.watched, o, ier)) return host::kFailed;
    gj7ccog(&u.model, &u.watched, u.centre.data(), ier);
    if (*ier == 0) u.centre_known = true;
    else tolerate(ier);
    return host::kOk;
}

int classify(Update& u, int* ier) {
    if (position_in(2, kKinds, u.cls, &u.kind, ier)) return host::kFailed;
    const int off = 0;
    if (ibawmm(kDelta.data(), &off, &u.saved_delta, ier, kDelta.size())) return host::kFailed;
    u.delta_off = true;
    if (girtol(&u.model, &u.tolerances[0], &u.tolerances[1], &u.tolerances[2], &u.tolerances[3], &u.tolerances[4], ier))
        return host::kFailed;
    if (gj7icw1(&u.model, &u.part, &u.compound, &u.web, &u.components, &u.component_count, ier))
        return host::kFailed;
    int failed = 0;
    // A sub-plate is updated as a plate of its own.
    if (u.compound != 0 && (of_kind("F2SUBPLA", u.cls, ier, &failed) || failed)) {
        if (failed) return host::kFailed;
        u.compound = u.web = 0;
        free_stack(&u.components);
        u.component_count = 0;
    }
    int twisted = 0;
    if (sh2twist(&u.model, &u.part, &twisted, ier)) return host::kFailed;
    u.twisted = twisted != 0;
    if (gj7rptyp(&u.model, &u.part, u.type.data(), ier, u.type.size())) return host::kFailed;
    // A part type outside the list is none of them, whatever the lookup says.
    if (position_in(2, kPartTypes, u.type, &u.part_type, ier)) {
        *ier = 0;
        guerjo();
        u.part_type = 0;
    }
    int sketch = 0, w1 = 0, w2 = 0;
    if (sh2rskd(&u.model, &u.part, &sketch, &w1, &w2, ier)) return host::kFailed;
    if (sketch != 0) {
        u.part_type = kSketchPlate;
        int handle = 0;
        if (sh2uskc(&u.model, &u.part, &handle, ier)) return host::kFailed;
    }
    if (u.part_type == kSketchPlate) u.kind = 0;
    u.face = of_kind("J7FACTY0", u.type, ier, &failed);
    if (failed) return host::kFailed;
    u.sheet = of_kind("J7SHETY0", u.type, ier, &failed);
    return failed;
}

// Reads the definition with the reader of the kind: mode 300, every group, into the pile and
// its companion stack.
using Reader = int (*)(const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                       const int*, const int*, const int*, int*, int*);
int read_with(Update& u, Reader reader, int object, int* ier) {
    const int mode = 300, key = 0, none = 0;
    int result = 0;
    return reader(&u.model, &object, &mode, &key, &none, &none, &u.pile, &u.stack, &none, &none, &result, ier);
}

int read_member(Update& u, int* ier) {
    const int mode = 300, key = 0, none = 0;
    int result = 0, w1 = 0, w2 = 0;
    return sh2xrup(&u.model, &u.part, &mode, &key, &none, &none, &u.pile, &u.stack, &none, &none, &result, &w1, &w2,
                   ier);
}

// A face's supports and limits from its record; a failure is let pass.
int read_face(Update& u, int* ier) {
    if (read_with(u, sh2xruf, u.part, ier)) return host::kFailed;
    const int keep = 0;
    int start = 0, end = 0;
    if (sh2mpls(&u.model, &u.pile, &u.stack, &keep, &start, &end, ier)) tolerate(ier);
    return host::kOk;
}

int rebuild_graphic(Update& u, int plate, const host::Name8& cls, int* ier) {
    const int zero = 0, one = 1;
    return gj7pgr(&u.model, &plate, cls.data(), &zero, &one, kGraphics.data(), ier, cls.size(), kGraphics.size());
}

int web_class(Update& u, host::Name8& cls, int* ier) {
    host::Name8 second;
    return gj0erx(&u.model, &u.web, cls.data(), second.data(), ier, cls.size(), second.size());
}

int member_ends(Update& u, int* ier) {
    if (sh2com(&u.model, &u.part, &u.pile, &u.stack, ier)) return host::kFailed;
    for (int end = 1; end <= 2; ++end) {
        MemberEnd& e = u.ends[static_cast<std::size_t>(end - 1)];
        if (gj7rend(&u.model, &u.part, &end, &e.value, e.word.data(), &e.stacks[0], &e.stacks[1], &e.stacks[2], ier,
                    e.word.size()))
            return host::kFailed;
        if (e.word == kAutoCut) {
            const int one = 1, zero = 0;
            if (sh2cutb(&u.model, &u.part, &end, &one, &zero, &u.cut, ier)) return host::kFailed;
            if (u.cut != 0) {
                if (geometry::sh2eras(&u.model, &u.cut, &one, ier)) return host::kFailed;
                u.cut = 0;
            }
        } else if (!e.word.text().empty()) {
            if (sh2xmop(&u.model, &u.part, u.cls.data(), &end, &e.value, &e.stacks[0], &e.stacks[1], &e.stacks[2], ier,
                        u.cls.size()))
                tolerate(ier);
        }
    }
    return host::kOk;
}

enum class Next { kPlane, kEnds, kComplete };

// The definition read by kind, and where the update goes on.
int read_definition(Update& u, Next* next, int* ier) {
    *next = Next::kPlane;
    if (u.compound == 0 && u.kind == kPlateKind) {
        if (u.sheet) {
            *next = Next::kComplete;
            return rebuild_graphic(u, u.part, u.cls, ier);
        }
        if (gj7rc2(&u.model, &u.part, u.cls.data(), &u.limit_count, &u.limits, &u.edges, ier, u.cls.size()) ||
            new_record(u, ier))
            return host::kFailed;
        u.plate = u.part;
        u.plate_cls = u.cls;
        return u.face ? read_face(u, ier) : read_with(u, sh2xruv, u.part, ier);
    }
    if (u.compound == 0 && u.kind == kMemberKind) {
        if (new_record(u, ier) || (u.face ? read_face(u, ier) : read_member(u, ier))) return host::kFailed;
        if (u.twisted) *next = Next::kEnds;
        return host::kOk;
    }
    if (u.compound != 0 && u.kind == kPlateKind) {
        host::Name8 cls;
        if (web_class(u, cls, ier)) return host::kFailed;
        u.plate = u.web;
        u.plate_cls = cls;
        if (gj7rc2(&u.model, &u.web, cls.data(), &u.limit_count, &u.limits, &u.edges, ier, cls.size()) ||
            new_record(u, ier))
            return host::kFailed;
        return read_with(u, sh2xruc, u.web, ier);
    }
    if (u.compound != 0 && u.kind == kMemberKind) {
        host::Name8 cls;
        if (web_class(u, cls, ier)) return host::kFailed;
        u.part = u.web;
        u.cls = cls;
        return new_record(u, ier) || read_with(u, sh2xruc, u.web, ier);
    }
    if (u.compound == 0 && u.kind == 0 && u.part_type == kSketchPlate) {
        *next = Next::kComplete;
        u.plate = u.part;
        u.plate_cls = u.cls;
        return rebuild_sketch_plate(u, ier);
    }
    return host::kOk;
}

int run(Update& u, int* ier) {
    if (classify(u, ier)) return host::kFailed;
    if (u.part_type != kDoubler && u.part_type != kPillar && watch(u, u.web != 0 ? u.web : u.part, u.web != 0, ier))
        return host::kFailed;
    if (u.kind == kMemberKind) {
        int count = 0, links = 0;
        if (sh2vlp(&u.model, &u.part, &count, &links, ier)) return host::kFailed;
        if (count != 0) {
            // Pending physical links: the member is regenerated whole, or not at all without them.
            if (links == 0) return host::kOk;
            free_stack(&links);
            return sh2updc(&u.model, &u.part, ier);
        }
        free_stack(&links);
    }
    if (u.part_type == kDoubler || u.part_type == kPillar) {
        int pillar = 0;
        host::Name8 pillar_cls;
        if (gj7vpil(&u.model, &u.part, u.cls.data(), &pillar, pillar_cls.data(), ier, u.cls.size(), pillar_cls.size()))
            return host::kFailed;
        if (watch(u, pillar, false, ier)) return host::kFailed;
        u.part = pillar;
        u.cls = pillar_cls;
        return sh2upil(&u.model, &pillar, &u.pile, &u.stack, ier);
    }
    if (*ier != 0) tolerate(ier);
    Next next = Next::kPlane;
    if (read_definition(u, &next, ier)) return host::kFailed;
    if (next == Next::kComplete) return host::kOk;
    if (next == Next::kPlane) {
        if (rebuild_plane_and_contour(u, ier)) return host::kFailed;
        if (u.kind == 0) return host::kOk;
    }
    if (u.kind == kMemberKind && member_ends(u, ier)) return host::kFailed;
    if (u.component_count > 0) return refresh_components(u, ier);
    return host::kOk;
}

// "DELTA" back as it was, unless the object layer says the mode is not to be put back.
int restore_delta(Update& u, int* ier) {
    if (!u.delta_off) return host::kOk;
    const int one = 1;
    if (ibawqm(&one)) return host::kOk;
    int current = 0;
    if (ibawmm(kDelta.data(), &u.saved_delta, &current, ier, kDelta.size())) return host::kFailed;
    u.delta_off = false;
    return host::kOk;
}

int moved(Update& u, bool* has_moved, int* ier) {
    *has_moved = false;
    if (!u.centre_known) return host::kOk;
    std::array<double, 3> now{};
    if (gj7ccog(&u.model, &u.watched, now.data(), ier)) {
        tolerate(ier);
        return host::kOk;
    }
    const int three = 3;
    double squared = 0;
    cadis(&three, u.centre.data(), now.data(), &squared);
    *has_moved = std::sqrt(squared) > u.tolerances[1];
    return host::kOk;
}

// Erases each contour curve and frees the stack. An erase refused is rolled back and asked once
// more: nothing else holds the curve.
void erase_curves(Update& u) {
    int scratch = 0;
    std::vector<int> held;
    if (u.curves != 0 && (!read_words(u.curves, held, &scratch) || !read_words(u.curves, held, &scratch)))
        for (int e : held)
            if (e != 0 && gieras(&u.model, &e, &scratch)) {
                tolerate(&scratch);
                gieras(&u.model, &e, &scratch);
                scratch = 0;
            }
    free_stack(&u.curves);
}

int restore_plane(Update& u, int* ier) {
    if (u.previous_plane != u.new_plane) {
        if (gicbpl(&u.model, &u.previous_plane, ier)) return host::kFailed;
        if (u.view != 0 && givras(&u.model, &u.view, ier)) return host::kFailed;
        u.previous_plane = u.new_plane = u.view = 0;
    }
    if (u.plane_temporary != 0) {
        if (gieras(&u.model, &u.plane_temporary, ier)) return host::kFailed;
        u.plane_temporary = 0;
    }
    return host::kOk;
}

// A construction plane left by an earlier update ("##" identifier) goes with its connections.
int drop_temporary_plane(Update& u, int* ier) {
    int kind = 0, plane = 0;
    if (j70rad0(&u.model, u.plane_name.data(), &kind, &plane, ier, u.plane_name.size())) return host::kFailed;
    if (kind != 3 && kind != 41) return host::kOk;
    const host::Fixed<kValueLen> name(u.plane_name.raw());
    host::Fixed<72> identifier;
    if (sh2stid(&u.model, name.data(), identifier.data(), ier, name.size(), identifier.size())) return host::kFailed;
    if (identifier.raw().substr(0, 2) != "##") return host::kOk;
    host::Name8 cls, second;
    const host::Name8 all("ALL");
    const int zero = 0;
    return gj0erx(&u.model, &plane, cls.data(), second.data(), ier, cls.size(), second.size()) ||
           gj7dcnx(&u.model, &plane, cls.data(), all.data(), ier, cls.size(), all.size()) ||
           gj0edx(&u.model, &plane, cls.data(), &zero, ier, cls.size());
}

void erase_plane_graphic(Update& u) {
    int scratch = 0;
    if (u.plane_graphic != 0 && gieras(&u.model, &u.plane_graphic, &scratch)) tolerate(&scratch);
    u.plane_graphic = 0;
}

void free_held(Update& u) {
    for (int* s : {&u.watched, &u.first_contour, &u.second_contour, &u.limits, &u.edges, &u.components,
                   &u.component_connections, &u.stiffening_list, &u.web_links, &u.component_links, &u.guard[0],
                   &u.guard[1]})
        if (*s > 0) free_stack(s);
    for (MemberEnd& e : u.ends)
        for (int& s : e.stacks) free_stack(&s);
}

void erase_cut(Update& u, int* ier) {
    if (u.cut == 0) return;
    const int one = 1;
    geometry::sh2eras(&u.model, &u.cut, &one, ier);
    u.cut = 0;
}

int complete(Update& u, int* ier) {
    if (restore_delta(u, ier)) return host::kFailed;
    bool has_moved = false;
    if (moved(u, &has_moved, ier)) return host::kFailed;
    if (has_moved) {
        const host::Name8 modified("MODIFIED"), blank;
        if (ibhcmo(&u.model, &u.part, u.cls.data(), modified.data(), blank.data(), blank.data(), ier, u.cls.size(),
                   modified.size(), blank.size(), blank.size()))
            return host::kFailed;
    }
    free_stack(&u.watched);
    free_stack(&u.first_contour);
    free_stack(&u.second_contour);
    erase_curves(u);
    free_stack(&u.limits);
    free_stack(&u.edges);
    release_record(u);
    if (restore_plane(u, ier) || drop_temporary_plane(u, ier)) return host::kFailed;
    erase_plane_graphic(u);
    free_held(u);
    erase_cut(u, ier);
    return *ier != 0;
}

void failure_exit(Update& u, int* ier) {
    if (f2tdbg()) std::printf(">>>   sh2updt sort en erreur :%d\n", *ier);
    int scratch = 0;
    restore_delta(u, &scratch);
    free_stack(&u.watched);
    scratch = 0;
    restore_plane(u, &scratch);
    if (u.plane_temporary != 0) gieras(&u.model, &u.plane_temporary, &scratch);
    u.plane_temporary = 0;
    free_stack(&u.first_contour);
    free_stack(&u.second_contour);
    erase_curves(u);
    scratch = 0;
    drop_temporary_plane(u, &scratch);
    erase_plane_graphic(u);
    free_held(u);
    scratch = 0;
    erase_cut(u, &scratch);
    release_record(u);
    j70xer(ier, "SH2UPDT ", 8);
}

}  // namespace

}  // namespace hulparts::update

extern "C" {

int sh2updt(const int* model, int* part, char* cls, int* ier, std::size_t cls_len) {
    namespace up = hulparts::update;
    *ier = 0;
    up::Update u;
    u.model = *model;
    u.part = *part;
    u.cls = host::Name8(host::CharArg(cls, cls_len).raw());
    const bool failed = up::run(u, ier) || up::complete(u, ier);
    if (failed) up::failure_exit(u, ier);
    // The part worked on: the pillar of a pillar or doubler, or a compound member's web.
    *part = u.part;
    host::CharOut(cls, cls_len).assign(u.cls.raw());
    return failed ? host::kFailed : host::kOk;
}

}  // extern "C"
