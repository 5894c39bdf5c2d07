// Pillars: whether an object is a pillar or a plate section one bounds, what each end of a
// pillar stands on, and the objects attached at its ends.
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/ship/structure_links.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"

namespace {

using host::Name8;
using hulfreep::class_of;
using hulfreep::of_family;

constexpr int kPillarMastersAmbiguous = 4;
// Status 2 from shhnmml gives this code and ends the check of sh2amml as a failure; status 4 gives
// the next code, which is handed back with a successful return.
constexpr int kOtherModelHolds = 110018;
constexpr int kOtherModelReads = 110017;

// A member whose part type is a pillar's. With tolerant false only "not of the family" answers
// are dropped.
int is_pillar(const int* model, int object, const Name8& cls, bool* pillar, int* ier, bool tolerant) {
    *pillar = false;
    // The class is tested first, so the part type is asked of members alone. An object of another
    // class is a plain no, not an error.
    bool member = false;
    if (of_family("F8MEMPHY", cls, &member, ier, tolerant)) return host::kFailed;
    if (!member) return host::kOk;
    Name8 type;
    if (hulfreep::part_type(model, object, &type, ier)) return host::kFailed;
    return of_family("J7PILLA0", type, pillar, ier, tolerant);
}

// The objects linked to the object through connections of a class, appended to the two lists.
int linked_through(const int* model, int object, const Name8& cls, const char* connection_cls, int* objects,
                   int* classes, int* ier) {
    // Because the results are appended, gj7ipil can gather both ends of a pillar in one pair of
    // lists, and sh2amml can add to the lists it got back.
    const int one = 1;
    return gj0rse1(model, &object, cls.data(), "BELONGS ", "LOG_LINK", &one, Name8(connection_cls).data(), objects,
                   classes, ier, 8, 8, 8, 8);
}

// The support that a doubling's attachment gives: none without a masters pile, error 4 unless
// the pile and its one entry each hold one entry.
int doubling_support(const int* model, int doubling, const Name8& cls, int* support, int* ier) {
    *support = 0;
    // The pile is a list of lists. A pile holding list 70, which holds 512, gives support 512; a
    // pile holding 70 and 71 gives the error; an empty pile leaves 0 and succeeds.
    hulfreep::OwnedList connections, classes;
    int pile = 0;
    if (hulfreep::role_connections(model, doubling, cls, Name8("F2CXATTD"), Name8("MASTER"), &connections.handle,
                                   &classes.handle, &pile, ier)) {
        hulfreep::free_pile(&pile);
        return host::kFailed;
    }
    std::vector<int> entries, held;
    int status = hulfreep::read_handles(pile, entries, ier);
    if (status == host::kOk && !entries.empty()) {
        if (entries.size() != 1 || hulfreep::read_handles(entries.front(), held, ier) || held.size() != 1) {
            // The error is posted just when nothing else has set a code, so a failed reading of
            // the inner list keeps its own.
            if (*ier == 0) *ier = host::post_error(kPillarMastersAmbiguous, {}, {doubling});
            status = host::kFailed;
        } else {
            *support = held.front();
        }
    }
    hulfreep::free_pile(&pile);
    return status;
}

}  // namespace

extern "C" {

// For a pillar the object itself is the answer; for a plate section the search is left to gj7ipil.
// An object that is neither gives 0 and a blank class with success. When a section has a pillar,
// cls comes back holding the pillar's class, which gj7pldb relies on.
int gj7vpil(const int* model, const int* object, char* cls, int* pillar, char* pillar_cls, int* ier,
            std::size_t cls_len, std::size_t pillar_cls_len) {
    host::Bracket br("GJ7VPIL", ier);
    *pillar = 0;
    host::CharOut(pillar_cls, pillar_cls_len).clear();
    const Name8 c(host::CharArg(cls, cls_len).text());
    bool section = false;
    if (of_family("F2PLASEC", c, &section, ier)) return br.fail();
    if (section) {
        // gj7ipil has to be given lists for the attached objects. They are not wanted here and go
        // with this scope.
        hulfreep::OwnedList objects, classes;
        if (gj7ipil(model, object, cls, pillar, &objects.handle, &classes.handle, ier, cls_len)) return br.fail();
        Name8 found;
        if (*pillar && class_of(model, *pillar, &found, ier)) return br.fail();
        if (*pillar) host::CharOut(pillar_cls, pillar_cls_len).assign(found.text());
        return br.ok();
    }
    bool is = false;
    if (is_pillar(model, *object, c, &is, ier, true)) return br.fail();
    if (is) {
        *pillar = *object;
        host::CharOut(pillar_cls, pillar_cls_len).assign(c.text());
    }
    return br.ok();
}

int gj7ipil(const int* model, const int* object, char* cls, int* pillar, int* objects, int* classes, int* ier,
            std::size_t cls_len) {
    host::Bracket br("GJ7IPIL", ier);
    *pillar = 0;
    // The lists are the caller's; a failure hands none back.
    auto failed = [&] {
        hulfreep::free_list(objects);
        hulfreep::free_list(classes);
        return br.fail();
    };
    // A copy of the incoming class, since cls is overwritten with the pillar's class further down.
    const Name8 c(host::CharArg(cls, cls_len).text());
    bool section = false;
    if (of_family("F2PLASEC", c, &section, ier)) return failed();
    if (section) {
        if (linked_through(model, *object, c, "F2CXBOUN", objects, classes, ier)) return failed();
        std::vector<int> bounding;
        std::vector<Name8> bounding_cls;
        if (hulfreep::read_handles(*objects, bounding, ier) || hulfreep::read_names(*classes, bounding_cls, ier))
            return failed();
        // The search ends with the first bounding object that has a pillar among its members;
        // later ones are not looked at.
        for (std::size_t i = 0; i < bounding.size() && *pillar == 0 && i < bounding_cls.size(); ++i) {
            hulfreep::OwnedList members, member_cls;
            const int one = 1;
            if (gj2xse(model, &bounding[i], bounding_cls[i].data(), &one, "F8MEMPHY", &members.handle,
                       &member_cls.handle, ier, 8, 8))
                return failed();
            member_cls.reset();
            std::vector<int> found;
            if (hulfreep::read_handles(members.handle, found, ier)) return failed();
            for (int m : found) {
                Name8 mc;
                bool is = false;
                if (class_of(model, m, &mc, ier) || is_pillar(model, m, mc, &is, ier, false)) return failed();
                // The last pillar among the members of one bounding object is the one taken.
                if (is) *pillar = m;
            }
        }
        // Without a pillar this is a success, and the lists still hold the section's bounding
        // objects, which sh2amml goes on to check.
        if (*pillar == 0) return br.ok();
    } else {
        bool is = false;
        if (is_pillar(model, *object, c, &is, ier, true)) return failed();
        if (!is) return br.ok();
        *pillar = *object;
    }
    // The bounding objects served to find the pillar. Empty lists replace them so that the caller
    // receives only what is attached at the pillar's ends.
    hulfreep::free_list(objects);
    hulfreep::free_list(classes);
    const int four = 4, eight = 8;
    if (gusini(&four, objects, ier) || gusini(&eight, classes, ier)) return failed();
    Name8 pc;
    if (class_of(model, *pillar, &pc, ier)) return failed();
    host::CharOut(cls, cls_len).assign(pc.text());
    int d[2] = {0, 0}, s[2] = {0, 0};
    Name8 dc[2];
    if (gj7rpiex(model, pillar, pc.data(), &d[0], dc[0].data(), &d[1], dc[1].data(), &s[0], &s[1], ier, 8, 8, 8))
        return failed();
    for (int end = 0; end < 2; ++end) {
        // An end with a doubling is followed from the doubling, an end without one from the
        // pillar. With a doubling at the second end alone, the first pass asks the pillar and the
        // second asks the doubling.
        const int status = d[end] == 0 ? linked_through(model, *pillar, pc, "F2CXBOUN", objects, classes, ier)
                                       : linked_through(model, d[end], dc[end], "F2CXATTD", objects, classes, ier);
        if (status) return failed();
    }
    return br.ok();
}

int gj7rpiex(const int* model, const int* pillar, const char* pillar_cls, int* doubling1, char* doubling1_cls,
             int* doubling2, char* doubling2_cls, int* support1, int* support2, int* ier, std::size_t pillar_cls_len,
             std::size_t doubling1_cls_len, std::size_t doubling2_cls_len) {
    host::Bracket br("GJ7RPIEX", ier);
    int* doubling[2] = {doubling1, doubling2};
    const host::CharOut doubling_cls[2] = {{doubling1_cls, doubling1_cls_len}, {doubling2_cls, doubling2_cls_len}};
    int* support[2] = {support1, support2};
    // Every output is cleared before the first test, so an end that has nothing, or is not reached
    // because of a failure, reads as 0 with a blank class.
    for (int end = 0; end < 2; ++end) {
        *doubling[end] = *support[end] = 0;
        doubling_cls[end].clear();
    }
    const Name8 pc(host::CharArg(pillar_cls, pillar_cls_len).text());
    // Not a pillar: the answer of the test is the failure.
    const int one = 1;
    int position = 0;
    if (ibipvo(&one, Name8("F8MEMPHY").data(), pc.data(), &position, ier, 8, 8)) return br.fail();
    Name8 type;
    if (hulfreep::part_type(model, *pillar, &type, ier)) return br.fail();
    if (ibipvo(&one, Name8("J7PILLA0").data(), type.data(), &position, ier, 8, 8)) return br.fail();
    for (int end = 0; end < 2; ++end) {
        // The service counts the ends from 1, the arrays here from 0.
        const int at = end + 1;
        int connection = 0, object = 0;
        if (f8rpcnx(model, pillar, &at, &connection, &object, ier)) return br.fail();
        // An end with no object, or one that answers with the pillar itself, stands on nothing and
        // keeps its zeros.
        if (object == 0 || object == *pillar) continue;
        Name8 oc;
        if (class_of(model, object, &oc, ier)) return br.fail();
        bool plane = false;
        if (of_family("F2PLNREF", oc, &plane, ier)) return br.fail();
        // An object of the F2PLNREF family is settled by its class, before a part type is asked of
        // it.
        if (plane) {
            *support[end] = object;
            continue;
        }
        Name8 ot;
        if (hulfreep::part_type(model, object, &ot, ier)) return br.fail();
        bool doubling_type = false;
        if (of_family("J7DOUBL0", ot, &doubling_type, ier)) return br.fail();
        if (!doubling_type) {
            *support[end] = object;
            continue;
        }
        *doubling[end] = object;
        doubling_cls[end].assign(oc.text());
        // The doubling is not the support: the support is the object found through the doubling's
        // attachment, and it stays 0 when there is none.
        if (doubling_support(model, object, oc, support[end], ier)) return br.fail();
    }
    return br.ok();
}

int gj7pldb(const int* model, const int* object, int* pillar, int* doubling1, int* doubling2, int* ier) {
    *pillar = *doubling1 = *doubling2 = 0;
    *ier = 0;
    Name8 cls, pillar_cls;
    if (class_of(model, *object, &cls, ier)) return host::kFailed;
    if (gj7vpil(model, object, cls.data(), pillar, pillar_cls.data(), ier, 8, 8)) return host::kFailed;
    if (*pillar == 0) return host::kOk;
    Name8 c1, c2;
    int s1 = 0, s2 = 0;
    // cls is the pillar's class by now: either the object is the pillar, or gj7vpil has replaced
    // the section's class. The supports are required by the call and dropped.
    if (gj7rpiex(model, pillar, cls.data(), doubling1, c1.data(), doubling2, c2.data(), &s1, &s2, ier, 8, 8, 8)) {
        *doubling1 = *doubling2 = 0;
        return host::kFailed;
    }
    return host::kOk;
}

// Checks the objects attached to each input object for a hold by another model. The objects come
// from gj7ipil and, where no pillar is found, also from the F2CXLPLA links.
int sh2amml(const int* model, const int* objects, int* ier) {
    *ier = 0;
    std::vector<int> input;
    if (hulfreep::read_handles(*objects, input, ier)) return host::kFailed;
    int kept = 0;
    for (int object : input) {
        hulfreep::OwnedList attached, attached_cls;
        Name8 cls;
        int pillar = 0;
        if (class_of(model, object, &cls, ier)) return host::kFailed;
        // gj7ipil may write a pillar's class into cls, so the object's own class is kept apart.
        const Name8 own = cls;
        if (gj7ipil(model, &object, cls.data(), &pillar, &attached.handle, &attached_cls.handle, ier, 8))
            return host::kFailed;
        if (pillar == 0 && linked_through(model, object, own, "F2CXLPLA", &attached.handle, &attached_cls.handle, ier))
            return host::kFailed;
        std::vector<int> entries;
        std::vector<Name8> entry_cls;
        if (hulfreep::read_handles(attached.handle, entries, ier) ||
            hulfreep::read_names(attached_cls.handle, entry_cls, ier))
            return host::kFailed;
        for (std::size_t i = 0; i < entries.size() && i < entry_cls.size(); ++i) {
            int flag = 0, status = 0;
            char name[16];
            if (shhnmml(model, &entries[i], entry_cls[i].data(), &flag, name, &status, ier, 8, sizeof name))
                return host::kFailed;
            // Other statuses raise nothing and the loop goes on.
            if (status != 2 && status != 4) continue;
            const int code = status == 2 ? kOtherModelHolds : kOtherModelReads;
            *ier = host::post_error(code, {}, {object});
            if (status == 2) return host::kFailed;
            // The code is set aside because the following calls write to ier again; with several
            // such entries the same code is kept.
            kept = code;
        }
    }
    // An object only read by another model is reported without failing the check.
    *ier = kept;
    return host::kOk;
}

}  // extern "C"
