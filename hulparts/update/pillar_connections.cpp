// The connections of a pillar brought in line with its record after its geometry was rebuilt:
// what each end bears on, the doublers' attachments, a doubler no longer wanted, the other
// connections of a doubler when the pillar was turned round, and the two locations.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_relimitation.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "host/ship/pillar_services.h"
#include "host/ship/structure_links.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/free_parts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/update/pillar_record.h"
#include "hulparts/value_pile.h"

namespace {
constexpr int kZero = 0;  // object-layer deletion of an ordinary object

constexpr int kErrEnd1Doubler = 200308, kErrEnd2Doubler = 200309;
constexpr const char* kPillarSides[2] = {"TOP     ", "BOTTOM  "};
const host::Name8 kPillarBlank;

// A class of an object, blank for 0.
// The link value of a part in a connection; the connection's values that come with it are not
// wanted here and are freed.
int pillar_link_role(const int* model, int connection, const host::Name8& cls, int part, const host::Name8& part_cls,
                     int* role, int* ier) {
    int values = 0;
    const int r = gj2xrc(model, &connection, cls.data(), &part, part_cls.data(), role, &values, ier, 8, 8);
    if (values) {
        int e = 0;
        gusend(&values, &e);
    }
    return r;
}

int pillar_class_of(const int* model, int object, host::Name8* cls, int* ier) {
    *cls = host::Name8();
    if (object == 0) return host::kOk;
    host::Name8 type;
    return gj0erx(model, &object, cls->data(), type.data(), ier, 8, 8);
}

// The element a text value of the record names (0 for a blank name).
int pillar_named_element(const int* model, const int* pile, const int* stack, int key, int field, int index, int* element,
                  int* ier) {
    *element = 0;
    const int entry = 1;
    int type = 0, length = 0, integer = 0;
    double real = 0;
    char text[48];
    if (j70xrea(pile, stack, &entry, &key, &index, &field, &type, text, &length, &real, &integer, ier, sizeof text))
        return host::kFailed;
    int kind = 0;
    return j70rad0(model, text, &kind, element, ier, hulparts::pillar::kNameLen);
}

// A stack of element handles kept with the models that hold them, so that handles renumbered by
// a change are read back as they are known after it.
class PillarSavedElements {
public:
    PillarSavedElements() = default;
    PillarSavedElements(const PillarSavedElements&) = delete;
    PillarSavedElements& operator=(const PillarSavedElements&) = delete;
    ~PillarSavedElements() {
        hulparts::free_stack(&stack_);
        hulparts::free_stack(&record_);
    }
    // Makes the stack of the words and records it.
    int save(const int* model, const std::vector<int*>& words, int* ier) {
        words_ = words;
        hulparts::free_stack(&stack_);
        hulparts::free_stack(&record_);
        if (hulparts::new_stack(4, &stack_, ier)) return host::kFailed;
        for (int* w : words_)
            if (hulparts::push_word(stack_, *w, ier)) return host::kFailed;
        const int one = 1;
        return hulparts::neighbours::sh2mele(model, &one, &stack_, &record_, ier);
    }
    // Rebuilds the stack from the record and reads the words back in order. The conversion makes
    // the stack anew, so the old one goes first rather than being lost.
    int restore(const int* model, int* ier) {
        hulparts::free_stack(&stack_);
        const int two = 2;
        if (hulparts::neighbours::sh2mele(model, &two, &stack_, &record_, ier)) return host::kFailed;
        std::vector<int> back;
        if (hulparts::read_words(stack_, back, ier)) return host::kFailed;
        for (std::size_t i = 0; i < words_.size() && i < back.size(); ++i) *words_[i] = back[i];
        return host::kOk;
    }

private:
    int stack_ = 0, record_ = 0;
    std::vector<int*> words_;
};

}  // namespace

extern "C" {

int sh2rcpi(const int* model, const int* pillar_in, const int* pile, const int* stack, const int* new_doublers,
            const double* ends, int* ier) {
    *ier = 0;
    double tolerances[5];
    if (girtol(model, &tolerances[0], &tolerances[1], &tolerances[2], &tolerances[3], &tolerances[4], ier))
        return host::kFailed;
    int pillar_given = *pillar_in, pillar = 0, d[2] = {}, n[2] = {new_doublers[0], new_doublers[1]};
    if (hulparts::neighbours::gj7pldb(model, pillar_in, &pillar, &d[0], &d[1], ier)) return host::kFailed;
    host::Name8 pillar_cls, d_cls[2], n_cls[2], k1_cls;
    if (pillar_class_of(model, pillar, &pillar_cls, ier)) return host::kFailed;
    for (int k = 0; k < 2; ++k)
        if (pillar_class_of(model, d[k], &d_cls[k], ier) || pillar_class_of(model, n[k], &n_cls[k], ier)) return host::kFailed;
    int physical[2] = {};
    {
        hulparts::OwnedStack related;
        if (gj2sss(model, &pillar, pillar_cls.data(), "CONNECTR", &related.handle, ier, 8, 8)) return host::kFailed;
        std::vector<int> objects;
        if (hulparts::read_words(related.handle, objects, ier)) return host::kFailed;
        for (std::size_t i = 0; i < 2 && i < objects.size(); ++i) physical[i] = objects[i];
        if (pillar_class_of(model, physical[0], &k1_cls, ier)) return host::kFailed;
    }

    // Turned round when the new trace runs against the old one.
    double now_start[3], now_end[3];
    const int one = 1, zero = 0;
    if (gwrpts(model, &pillar, &one, &zero, now_start, now_end, ier)) return host::kFailed;
    const double before[3] = {ends[0] - ends[3], ends[1] - ends[4], ends[2] - ends[5]};
    const double after[3] = {now_start[0] - now_end[0], now_start[1] - now_end[1], now_start[2] - now_end[2]};
    const int three = 3;
    double dot = 0;
    gumsca(before, after, &three, &dot);
    const bool reversed = dot < 0.0;
    const int mapped[2] = {reversed ? 1 : 0, reversed ? 0 : 1};

    // The locations now: connection, its element and offset.
    int location[2] = {}, located[2] = {};
    double offset[2] = {};
    host::Name8 location_cls[2];
    for (int k = 0; k < 2; ++k) {
        hulparts::pillar::PillarFound f;
        std::vector<int> cs, firsts;
        std::vector<host::Name8> classes;
        if (f.read(model, pillar, pillar_cls.data(), 1, k == 0 ? "F2CXLOCR" : "F2CXLOCP", "MASTER  ", ier) ||
            f.list(cs, classes, firsts, ier))
            return host::kFailed;
        if (cs.empty()) continue;
        location[k] = cs.front();
        location_cls[k] = classes.front();
        unsigned char value[8] = {};
        if (sh2jact(model, &firsts.front(), &located[k], ier) ||
            sh2rcnxa(model, &location[k], location_cls[k].data(), &pillar, pillar_cls.data(), "F2LOPOOF", value, ier,
                     8, 8, 8))
            return host::kFailed;
        std::memcpy(&offset[k], value, sizeof offset[k]);
    }

    // The end connections now and what each end stands on.
    int end_connection[2] = {}, support[2] = {};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            const int e = k + 1;
            if (f8rpcnx(model, &pillar, &e, &end_connection[k], &support[k], ier)) return host::kFailed;
            continue;
        }
        hulparts::pillar::PillarFound f;
        std::vector<int> cs, firsts;
        std::vector<host::Name8> classes;
        if (f.read(model, d[k], d_cls[k].data(), 1, "F2CXATTD", "MASTER  ", ier) || f.list(cs, classes, firsts, ier))
            return host::kFailed;
        if (!cs.empty()) {
            end_connection[k] = cs.front();
            support[k] = firsts.front();
        }
    }

    // The other connections of each old doubler: those it is the slave of, but its own pillar's.
    std::vector<int> foreign[2];
    std::vector<host::Name8> foreign_cls[2];
    hulparts::OwnedStack foreign_stack[2], first_stack[2];
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) continue;
        hulparts::pillar::PillarFound f;
        std::vector<int> cs, firsts;
        std::vector<host::Name8> classes;
        if (f.read(model, d[k], d_cls[k].data(), 0, kPillarBlank.data(), "SLAVE   ", ier) ||
            f.list(cs, classes, firsts, ier))
            return host::kFailed;
        if (hulparts::new_stack(4, &foreign_stack[k].handle, ier) || hulparts::new_stack(4, &first_stack[k].handle, ier))
            return host::kFailed;
        for (int c : cs)
            if (hulparts::push_word(foreign_stack[k].handle, c, ier)) return host::kFailed;
        for (std::size_t i = cs.size(); i-- > 0;) {
            if (firsts[i] == physical[k]) {
                int x = 0;
                if (egdpii(&cs[i], &foreign_stack[k].handle, &x, ier)) return host::kFailed;
                continue;
            }
            if (hulparts::push_word(first_stack[k].handle, firsts[i], ier)) return host::kFailed;
            foreign[k].insert(foreign[k].begin(), cs[i]);
            foreign_cls[k].insert(foreign_cls[k].begin(), classes[i]);
        }
    }

    // A doubler that keeps other connections needs a new doubler at its end to take them.
    for (int k = 0; k < 2; ++k)
        if (!foreign[k].empty() && n[mapped[k]] == 0)
            return host::fail(ier, mapped[k] == 0 ? kErrEnd1Doubler : kErrEnd2Doubler);

    PillarSavedElements saved;
    std::vector<int*> words = {&pillar_given, &pillar,           &d[0],           &d[1],       &n[0],
                               &n[1],         &end_connection[0], &end_connection[1], &physical[0], &physical[1],
                               &support[0],   &support[1],       &located[0],     &located[1], &location[0],
                               &location[1]};
    if (saved.save(model, words, ier)) return host::kFailed;
    PillarSavedElements saved_foreign[2];
    for (int k = 0; k < 2; ++k) {
        if (foreign[k].empty()) continue;
        std::vector<int*> w;
        for (int& c : foreign[k]) w.push_back(&c);
        if (saved_foreign[k].save(model, w, ier)) return host::kFailed;
    }
    auto restore_all = [&] {
        if (saved.restore(model, ier)) return host::kFailed;
        for (int k = 0; k < 2; ++k)
            if (!foreign[k].empty() && saved_foreign[k].restore(model, ier)) return host::kFailed;
        return host::kOk;
    };

    // What the record asks for is read before anything changes: the quiet questions of the name
    // resolution roll back what is pending. The supports first: a doubler is none.
    int target[2] = {};
    if (pillar_named_element(model, pile, stack, 15, 134, 1, &target[0], ier) ||
        pillar_named_element(model, pile, stack, 16, 135, 1, &target[1], ier))
        return host::kFailed;
    for (int t : target)
        if (t != 0 && (t == d[0] || t == d[1])) return host::fail(ier, kErrEnd1Doubler);
    words.push_back(&target[0]);
    words.push_back(&target[1]);

    // The locations the record gives: value 1 the reference's, value 2 the placing one's.
    int wanted[2] = {}, wanted_active[2] = {};
    double wanted_offset[2] = {};
    for (int k = 0; k < 2; ++k)
        if (pillar_named_element(model, pile, stack, 40, 11, k + 1, &wanted[k], ier) ||
            sh2jact(model, &wanted[k], &wanted_active[k], ier) ||
            hulparts::pillar::record_real(pile, stack, 40, 228, k + 1, &wanted_offset[k], ier))
            return host::kFailed;
    words.push_back(&wanted_active[0]);
    words.push_back(&wanted_active[1]);
    if (saved.save(model, words, ier)) return host::kFailed;

    // Turned round: the other connections of each old doubler go to the new doubler of its end.
    if (reversed)
        for (int k = 0; k < 2; ++k)
            for (std::size_t i = 0; i < foreign[k].size(); ++i) {
                int c = foreign[k][i];
                const int m = mapped[k];
                int role = 0;
                if (pillar_link_role(model, c, foreign_cls[k][i], d[k], d_cls[k], &role, ier) ||
                    gj2ecx(model, &one, &n[m], n_cls[m].data(), &zero, kPillarBlank.data(), &c,
                           foreign_cls[k][i].data(), ier, 8, 8, 8) ||
                    gj2xmc(model, &c, foreign_cls[k][i].data(), &n[m], n_cls[m].data(), &role, &one, ier, 8, 8) ||
                    gj2edx(model, &one, &d[k], d_cls[k].data(), &zero, kPillarBlank.data(), &c,
                           foreign_cls[k][i].data(), ier, 8, 8, 8) ||
                    restore_all())
                    return host::kFailed;
            }

    const double none = 0.0;
    auto attach = [&](int doubler, const host::Name8& cls, int to) {
        host::Name8 to_cls;
        int made = 0;
        if (pillar_class_of(model, to, &to_cls, ier) ||
            gj7ccx1(model, &to, to_cls.data(), &zero, kPillarBlank.data(), &doubler, cls.data(), &doubler,
                    cls.data(), "F2CXATTD", &none, kPillarBlank.data(), &made, ier, 8, 8, 8, 8, 8, 8))
            return host::kFailed;
        return restore_all();
    };
    auto bear = [&](int k, int on) {
        host::Name8 on_cls;
        int made = 0;
        if (pillar_class_of(model, on, &on_cls, ier) ||
            gj7ccx1(model, &on, on_cls.data(), &zero, kPillarBlank.data(), &physical[k], k1_cls.data(), &pillar,
                    pillar_cls.data(), "F2CXBOUN", &none, kPillarSides[k], &made, ier, 8, 8, 8, 8, 8, 8))
            return host::kFailed;
        return restore_all();
    };
    auto remove = [&](int connection) {
        if (connection == 0) return host::kOk;
        host::Name8 cls;
        if (pillar_class_of(model, connection, &cls, ier) || gj2xde(model, &connection, cls.data(), ier, 8))
            return host::kFailed;
        return restore_all();
    };
    for (int k = 0; k < 2; ++k) {
        if (n[k] != 0 && d[k] != 0) {
            if (support[k] == target[k]) continue;
            if (remove(end_connection[k]) || attach(n[k], n_cls[k], target[k])) return host::kFailed;
        } else if (n[k] != 0) {
            if (remove(end_connection[k]) || bear(k, n[k]) || attach(n[k], n_cls[k], target[k])) return host::kFailed;
        } else if (d[k] != 0) {
            int now = 0, element = 0;
            const int e = k + 1;
            if (f8rpcnx(model, &pillar, &e, &now, &element, ier) || remove(now) || remove(end_connection[k]))
                return host::kFailed;
            // The doubler goes as a deletion of the part takes it: with the connections of its own
            // (a location connection holds it) first. That deletion answers through the error.
            if (sh2del(model, &d[k], d_cls[k].data(), ier, d_cls[k].size()) || *ier != 0 || restore_all() ||
                bear(k, target[k]))
                return host::kFailed;
        } else if (support[k] != target[k]) {
            if (remove(end_connection[k]) || bear(k, target[k])) return host::kFailed;
        }
    }

    if (saved.restore(model, ier)) return host::kFailed;
    for (int k = 0; k < 2; ++k) {
        // A location the pillar does not have is left alone.
        if (location[k] == 0) continue;
        if (wanted_active[k] != located[k]) {
            host::Name8 old_cls, new_cls;
            int role = 0;
            if (pillar_class_of(model, located[k], &old_cls, ier) || pillar_class_of(model, wanted_active[k], &new_cls, ier) ||
                pillar_link_role(model, location[k], location_cls[k], located[k], old_cls, &role, ier) ||
                gj2ecx(model, &one, &wanted_active[k], new_cls.data(), &zero, kPillarBlank.data(), &location[k],
                       location_cls[k].data(), ier, 8, 8, 8) ||
                gj2xmc(model, &location[k], location_cls[k].data(), &wanted_active[k], new_cls.data(), &role, &zero,
                       ier, 8, 8) ||
                sh2ccnxa(model, &location[k], location_cls[k].data(), &pillar, pillar_cls.data(), "F2LOPOOF",
                         &wanted_offset[k], ier, 8, 8, 8) ||
                gj2edx(model, &one, &located[k], old_cls.data(), &zero, kPillarBlank.data(), &location[k],
                       location_cls[k].data(), ier, 8, 8, 8))
                return host::kFailed;
        } else if (wanted_offset[k] != offset[k]) {
            if (sh2ccnxa(model, &location[k], location_cls[k].data(), &pillar, pillar_cls.data(), "F2LOPOOF",
                         &wanted_offset[k], ier, 8, 8, 8))
                return host::kFailed;
        }
    }
    return host::kOk;
}

}  // extern "C"
