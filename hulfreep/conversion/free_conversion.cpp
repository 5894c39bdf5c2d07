// The free-part conversion command: a selection of plates and members is sorted, put in an order
// where slaves come before their masters and converted one by one; what became of each part goes
// to the FREESTR report, and the supports nothing uses any more are deleted at the end.
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/relation_paths.h"
#include "host/objects/routines.h"
#include "host/objects/user_groups.h"
#include "host/ship/free_parts.h"
#include "host/ship/part_bookkeeping.h"
#include "host/ship/plate_family.h"
#include "host/ship/profile_cutouts.h"
#include "hulfreep/conversion/conversion_markers.h"
#include "hulfreep/conversion/subplates.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"

namespace {

using host::Name8;
using hulfreep::OwnedList;

constexpr int kNoSelection = 1000;
constexpr int kStorageThreshold = 1000000000;
using hulfreep::kEndOfPart;
using hulfreep::kReplaced;
using hulfreep::kSplit;
// Answers of the class read for a part that is gone by the time it is taken.
constexpr int kObjectMissing = 2, kObjectDeleted = 3;
constexpr int kNameLen = 72;

// The conversions of one part and of a split are reached through the module's entry table, as
// the host reaches them.
const host::Bound<int(const int*, int*, int*, int*)> conversion_sh2libr{"HULFREEP", "SH2LIBR"};
const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> conversion_sh2cvp{"HULFREEP", "SH2CVP"};
const host::Bound<int(const int*, const int*, const int*, const int*, int*)> conversion_sh2cufp{"HULFREEP",
                                                                                               "SH2CUFP"};

using Name72 = char[kNameLen];


// Pushes an object not yet in the list; what the list holds is kept beside it, so that a large
// selection is not scanned once per part.
int push_once(int* list, std::unordered_set<int>& held, int object, int* ier) {
    if (held.count(object)) return host::kOk;
    if (hulfreep::push_handle(list, object, ier)) return host::kFailed;
    held.insert(object);
    return host::kOk;
}

// The 72-character names of a list of them.
int read_names72(int handle, std::vector<std::string>& out, int* ier) {
    out.clear();
    int n = 0, size = 0;
    if (hulfreep::list_count(handle, &n, ier, &size)) return host::kFailed;
    if (handle != 0 && size != kNameLen) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {size}));
    for (int i = 1; i <= n; ++i) {
        Name72 name;
        if (gusrea(&handle, &i, name, ier)) return host::kFailed;
        out.emplace_back(name, kNameLen);
    }
    return host::kOk;
}

// What one run keeps between its steps; every list not handed to the caller goes at the end.
struct ConversionRun {
    explicit ConversionRun(const int* model) : model(model) { std::memset(blank, ' ', sizeof blank); }

    // One entry of the result list with its name beside it.
    int report(int entry, const char* name, int* ier) {
        int at = 0;
        if (hulfreep::push_handle(&result.handle, entry, ier)) return host::kFailed;
        return guspus(&names.handle, name ? name : blank, &at, ier);
    }
    int marker(int entry, int* ier) { return report(entry, nullptr, ier); }

    const int* model;
    Name72 blank;
    OwnedList parts, owners, failed, result, names;
};

// Frees the masters lists that the ordering names beside each part, then the list itself.
void free_masters(OwnedList& aux) {
    std::vector<int> masters;
    int e = 0;
    if (hulfreep::read_handles(aux.handle, masters, &e) == host::kOk)
        for (int m : masters) hulfreep::free_list(&m);
    aux.reset();
}

// Step 2: the selection sorted into the parts converted alone and the plates split through their
// selected sub-plates; parts the host marks as done are refreshed instead.
int sort_selection(ConversionRun& run, int selection, int* ier) {
    const int* model = run.model;
    std::vector<int> selected;
    if (hulfreep::read_handles(selection, selected, ier)) return host::kFailed;
    for (int object : selected) {
        int done = 0;
        if (hulfreep::design_done(model, object, &done, ier)) return host::kFailed;
        Name8 cls, type;
        if (gj0erx(model, &object, cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
        int cover = 0, collar = 0;
        if (gj0pto("F2COVER ", cls.data(), &cover, ier, 8, 8) || gj0pto("F2COLLAR", cls.data(), &collar, ier, 8, 8))
            return host::kFailed;
        if (done != 0) {
            if (cover || collar) continue;
            int work = 0;
            if (sh2cdat(model, &object, &work, ier)) return host::kFailed;
            work = 0;
            if (sh2grc(model, &object, &work, ier) || sh2grh(model, &object, &work, ier) || sh2sdrg(model, &object, ier))
                return host::kFailed;
            continue;
        }
        if (type != Name8("INSTANCE")) continue;
        int member = 0;
        if (gj0pto("F8MEMPHY", cls.data(), &member, ier, 8, 8)) return host::kFailed;
        if (cls == Name8("F2SUBPLA")) {
            int owner = 0;
            Name8 owner_cls;
            if (j70rfed(model, &object, cls.data(), &owner, owner_cls.data(), ier, 8, 8)) return host::kFailed;
            // A sub-plate the host gives no plate for has nothing to be split from.
            if (owner != 0 && hulfreep::push_handle(&run.owners.handle, owner, ier)) return host::kFailed;
        } else if (cls == Name8("F2BPLATE") || member) {
            if (hulfreep::push_handle(&run.parts.handle, object, ier)) return host::kFailed;
        }
    }
    return host::kOk;
}

// Step 4: the ordering gives masters first; walked backwards, slaves come first, and a compound's
// members come before the part that heads it.
int order_parts(ConversionRun& run, int* ier) {
    const int* model = run.model;
    OwnedList ordered, aux;
    // The mode word going in (dependency cycles tolerated); a failed ordering hands back nothing.
    ordered.handle = 2;
    if (sh2trih(model, &run.parts.handle, &ordered.handle, &aux.handle, ier)) return host::kFailed;
    free_masters(aux);
    std::vector<int> order;
    if (hulfreep::read_handles(ordered.handle, order, ier)) return host::kFailed;
    ordered.reset();
    run.parts.reset();
    const int four = 4;
    if (gusini(&four, &run.parts.handle, ier)) return host::kFailed;
    std::unordered_set<int> held;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const int part = *it;
        int master = 0;
        OwnedList members;
        if (hulfreep::compound_of(model, part, &master, &members.handle, ier)) return host::kFailed;
        if (master != 0 && master == part) {
            std::vector<int> compound;
            if (hulfreep::read_handles(members.handle, compound, ier)) return host::kFailed;
            for (int m : compound)
                if (push_once(&run.parts.handle, held, m, ier)) return host::kFailed;
        }
        if (push_once(&run.parts.handle, held, part, ier)) return host::kFailed;
    }
    return host::kOk;
}

// Step 5: a plate split in the second pass is not converted alone in the first.
int drop_split_plates(ConversionRun& run, int* ier) {
    std::vector<int> parts, owners;
    if (hulfreep::read_handles(run.parts.handle, parts, ier) || hulfreep::read_handles(run.owners.handle, owners, ier))
        return host::kFailed;
    const std::unordered_set<int> split_later(owners.begin(), owners.end());
    OwnedList filtered;
    const int four = 4;
    if (gusini(&four, &filtered.handle, ier)) return host::kFailed;
    for (int part : parts) {
        if (!split_later.count(part) && hulfreep::push_handle(&filtered.handle, part, ier)) return host::kFailed;
    }
    run.parts.reset();
    run.parts.handle = filtered.release();
    return host::kOk;
}

void progress(int running, int total) {
    if (running != 1 && running % 10 != 0) return;
    std::printf(" Processing part  %d / %d\n", running, total);
    std::fflush(stdout);
}

// A part's conversion that failed: what it left is rolled back, the part is listed as failed and
// the run goes on.
int conversion_failed(ConversionRun& run, int part, int* ier) {
    hulfreep::forget_error(ier);
    gj0rjo();
    return hulfreep::push_handle(&run.failed.handle, part, ier);
}

// Step 7.3: a plate or member converted alone; converted is the part it became, 0 when its
// conversion failed.
int convert_alone(ConversionRun& run, int part, const Name72 name, int* converted, int* solid, int* ier) {
    const int* model = run.model;
    *converted = part;
    if (conversion_sh2libr(model, converted, solid, ier)) {
        *converted = 0;
        return conversion_failed(run, part, ier);
    }
    if (run.report(*converted, name, ier)) return host::kFailed;
    if (*converted != part) {
        Name72 renamed;
        int length = 0;
        std::memset(renamed, ' ', sizeof renamed);
        if (run.marker(kReplaced, ier) || gj2rid(model, converted, renamed, &length, ier, sizeof renamed) ||
            run.report(*converted, renamed, ier))
            return host::kFailed;
    }
    return run.marker(kEndOfPart, ier);
}

// While it lives the object layer's "DELTA" value is 0; the previous one comes back at the end
// unless the layer says to leave it.
class DeltaOff {
public:
    explicit DeltaOff(int* ier) {
        const int zero = 0;
        if (ibawmm("DELTA   ", &zero, &previous_, ier, 8) == host::kOk) set_ = true;
    }
    DeltaOff(const DeltaOff&) = delete;
    DeltaOff& operator=(const DeltaOff&) = delete;
    ~DeltaOff() {
        if (!set_) return;
        const host::KeptError kept;
        const int one = 1;
        int now = 0, ignored = 0;
        if (!ibawqm(&one)) ibawmm("DELTA   ", &previous_, &now, &ignored, 8);
    }
    bool set() const noexcept { return set_; }

private:
    int previous_ = 0;
    bool set_ = false;
};

// Step 7.4: a plate split into one free part per sub-plate; the plate and its sub-plates go.
int convert_split(ConversionRun& run, int plate, const Name8& plate_cls, const Name72 name, OwnedList& pieces,
                  bool* converted, int* ier) {
    const int* model = run.model;
    *converted = false;
    OwnedList other, piece_names;
    if (conversion_sh2cvp(model, &plate, &pieces.handle, &other.handle, &piece_names.handle, ier)) {
        // The split undoes itself and frees its lists; what it left is no list of ours.
        pieces.reset(), other.reset(), piece_names.reset();
        return conversion_failed(run, plate, ier);
    }
    std::vector<int> made;
    std::vector<std::string> made_names;
    if (hulfreep::read_handles(pieces.handle, made, ier) || read_names72(piece_names.handle, made_names, ier))
        return host::kFailed;
    if (run.report(plate, name, ier) || run.marker(kSplit, ier)) return host::kFailed;
    const Name8 blank;
    for (std::size_t k = 0; k < made.size(); ++k) {
        Name8 cls;
        if (hulfreep::class_of(model, made[k], &cls, ier) || ibhcmo(model, &made[k], cls.data(), "PHYSFREE", blank.data(), blank.data(), ier, 8, 8, 8, 8))
            return host::kFailed;
        if (run.report(made[k], k < made_names.size() ? made_names[k].data() : nullptr, ier)) return host::kFailed;
    }
    if (run.marker(kEndOfPart, ier)) return host::kFailed;

    const DeltaOff delta(ier);
    if (!delta.set()) return host::kFailed;
    {
        // The sub-plates the split made pieces for, and only those: a part that merely depends
        // on the plate has no piece in its place and stays.
        std::vector<int> subplates;
        std::vector<Name8> classes;
        if (hulfreep::subplates_of(model, plate, plate_cls, subplates, classes, ier)) return host::kFailed;
        for (std::size_t k = 0; k < subplates.size(); ++k)
            if (hulfreep::conv_sh2del(model, &subplates[k], classes[k].data(), ier, 8)) return host::kFailed;
    }
    if (hulfreep::conv_sh2del(model, &plate, plate_cls.data(), ier, 8)) return host::kFailed;
    if (conversion_sh2cufp(model, &pieces.handle, &other.handle, &piece_names.handle, ier)) return host::kFailed;
    *converted = true;
    return host::kOk;
}

// Step 7.6: the model is compacted before its storage runs short.
int check_storage(const int* model, int* ier) {
    int free1 = 0, free2 = 0;
    if (gimpla(model, &free1, &free2, ier)) return host::kFailed;
    if (free1 >= kStorageThreshold && free2 >= kStorageThreshold) return host::kOk;
    const int zero = 0;
    return gidelt(model, &zero, ier) || gimtas(model, ier) ? host::kFailed : host::kOk;
}

// Step 7, one entry of either pass.
int convert_entry(ConversionRun& run, int part, bool split, int running, int total, int* ier) {
    const int* model = run.model;
    Name8 cls, type;
    if (gj0erx(model, &part, cls.data(), type.data(), ier, 8, 8)) {
        if (*ier != kObjectMissing && *ier != kObjectDeleted) return host::kFailed;
        // Gone meanwhile, with the master that held it: nothing to report.
        hulfreep::forget_error(ier);
        gj0rjo();
        return host::kOk;
    }
    Name72 name;
    int length = 0;
    std::memset(name, ' ', sizeof name);
    if (gj2rid(model, &part, name, &length, ier, sizeof name)) return host::kFailed;
    const int zero = 0;
    if (!split) {
        int converted = 0, solid = 0;
        if (convert_alone(run, part, name, &converted, &solid, ier)) return host::kFailed;
        if (converted == 0) return host::kOk;
        progress(running, total);
        return sh2date(model, &converted, &solid, &zero, ier);
    }
    OwnedList pieces;
    bool converted = false;
    if (convert_split(run, part, cls, name, pieces, &converted, ier)) return host::kFailed;
    if (!converted) return host::kOk;
    progress(running, total);
    std::vector<int> made;
    if (hulfreep::read_handles(pieces.handle, made, ier)) return host::kFailed;
    for (int piece : made) {
        int representation = 0;
        if (hulfreep::geometry_element(model, piece, &representation, ier) || sh2date(model, &piece, &representation, &zero, ier))
            return host::kFailed;
    }
    return host::kOk;
}

// Step 9: the supports and reference planes that no part depends on any more.
int remove_unused_supports(const int* model, int* ier) {
    OwnedList objects, classes, third;
    const int three = 3, one = 1;
    if (gj0efx(model, &three, "J7SURSUPJ7UNSPRFJ7SPLTRF", &one, "INSTANCE", &objects.handle, &classes.handle,
               &third.handle, ier, 8, 8))
        return host::kFailed;
    std::vector<int> supports;
    std::vector<Name8> support_classes;
    if (hulfreep::read_handles(objects.handle, supports, ier) ||
        hulfreep::read_names(classes.handle, support_classes, ier))
        return host::kFailed;
    for (std::size_t k = 0; k < supports.size() && k < support_classes.size(); ++k) {
        OwnedList slaves;
        if (sh2gsla(model, &supports[k], &one, &slaves.handle, ier)) return host::kFailed;
        int left = 0;
        if (egdpil(&slaves.handle, &supports[k], ier) || hulfreep::list_count(slaves.handle, &left, ier)) return host::kFailed;
        if (left == 0 && hulfreep::conv_sh2delm(model, &supports[k], support_classes[k].data(), &one, ier, 8))
            return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int j70clas(const int* model, const int* selection, int* result, int* failed, int* ier) {
    host::Bracket br("J70CLAS ", ier);
    *result = *failed = 0;
    ConversionRun run(model);
    const int four = 4, wide = kNameLen;
    auto stop = [&] {
        if (hulfreep::debugging()) {
            std::printf(" >>>j70clas  sort en erreur :  %d\n", *ier);
            std::fflush(stdout);
        }
        *failed = run.failed.release();
        if (br.fail()) return host::kFailed;
        // The error withdrawn, what was converted is reported to the caller as it stands.
        *result = run.result.release();
        return host::kOk;
    };
    if (gusini(&four, &run.parts.handle, ier) || gusini(&four, &run.owners.handle, ier) ||
        gusini(&four, &run.failed.handle, ier))
        return stop();
    if (*selection == 0) {
        *ier = kNoSelection;
        return stop();
    }
    if (gusini(&four, &run.result.handle, ier) || gusini(&wide, &run.names.handle, ier)) return stop();

    if (sort_selection(run, *selection, ier)) return stop();
    int parts = 0, owners = 0;
    if (egxpil(&run.parts.handle, &parts, ier) || egxpil(&run.owners.handle, &owners, ier)) return stop();
    if (parts > 0 && order_parts(run, ier)) return stop();
    if (parts > 0 && owners > 0 && drop_split_plates(run, ier)) return stop();

    std::vector<int> alone, split;
    if (hulfreep::read_handles(run.parts.handle, alone, ier) || hulfreep::read_handles(run.owners.handle, split, ier))
        return stop();
    const int total = static_cast<int>(alone.size() + split.size());
    int running = 0;
    for (int pass = 1; pass <= 2; ++pass)
        for (int part : pass == 1 ? alone : split) {
            ++running;
            if (convert_entry(run, part, pass == 2, running, total, ier) || check_storage(model, ier)) return stop();
        }

    if (sh2rcf(model, &run.result.handle, &run.names.handle, &run.failed.handle, ier)) return stop();
    if (remove_unused_supports(model, ier)) return stop();
    *result = run.result.release();
    *failed = run.failed.release();
    return br.ok();
}

}  // extern "C"
