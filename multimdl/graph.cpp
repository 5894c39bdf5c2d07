/*
 * Wraps the host's relation, record and element calls in small helpers that mostly return true on
 * failure, so that callers chain them with || and stop at the first error. A model object reaches
 * its links through relations of kind kKindLink and its group links through kKindOwner; a link in
 * turn relates to the visu object it is shown in. Placement and link records pass through one
 * checked reader and one writer, while records with other layouts are read from the host directly.
 * The only state held here is the remembered answer about the assembly routines.
 */
#include "multimdl/graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/binder/binder.h"
#include "host/binder/call_by_name.h"
#include "host/globals/globals.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/models.h"
#include "host/model/routines.h"
#include "multimdl/multimdl.h"

namespace mmdl {
namespace {

// The host calls take their arguments by address, so the key needs an object of its own.
const int kKey = kAppKey;
const host::Name8 kBlankText;

// What the module writes beside its values: one blank text, no reals.
bool write_record(int elem, int record, const int* ints, int ni, const double* doubles, int nd, int* ier) {
    static const int zero = 0, one = 1;
    return gmdwri(&kKey, &elem, &record, &ni, ints, &zero, nullptr, &nd, doubles, &one, kBlankText.data(), ier,
                  kBlankText.size()) != 0;
}

// Reads a record of at most `ni` integers and 12 doubles; exists 0 when it is missing. A record
// with other counts than its kind has, or a placement term that is not a number, is damaged.
bool read_record(int elem, int record, int* ints, int ni_room, Placement* p, int* exists, int* ni, int* ier) {
    // The counts go both ways: the room available on entry, what the record holds on return. They
    // must therefore be set again before each read.
    int nr = 0, nd = kPlacementDoubles, nt = 1;
    float reals[1];
    char text[host::kNameLen];
    *ni = ni_room;
    if (gmdrdv(&kKey, &elem, &record, exists, ni, ints, &nr, reals, &nd, p->data(), &nt, text, ier, sizeof text))
        return true;
    // A missing record passes both checks and is no error; the callers choose their own defaults.
    // A record that exists with 9 doubles, say, is refused with its record number and the 9.
    if (*exists && nd != kPlacementDoubles) {
        *ier = host::post_error(host::mmsession::err::kBadRecord, {}, {record, nd});
        return true;
    }
    if (*exists && !std::all_of(p->begin(), p->end(), [](double d) { return std::isfinite(d); })) {
        *ier = host::post_error(host::mmsession::err::kBadPlacement, {}, {record, elem});
        return true;
    }
    return false;
}

// The data-management assembly routines (HM081).
const host::Bound<int(const int*, int*, int*)> dmxtmo{"HM081", "DMXTMO"};
const host::Bound<int(const int*, const int*, int*)> dmzdmo{"HM081", "DMZDMO"};

// Three states, so that a negative answer is remembered too and the host is asked only while the
// state is kNo.
enum class Asked { kNo, kAbsent, kPresent };
Asked assembly = Asked::kNo;

}  // namespace

Placement identity() noexcept {
    Placement p;
    std::memcpy(p.data(), kIdentity, sizeof kIdentity);
    return p;
}

// Compares bytes, not values: a term of -0.0 gives false although it equals 0.0, and so does a
// product that misses the identity by a rounding error.
bool is_identity(const Placement& p) noexcept { return std::memcmp(p.data(), kIdentity, sizeof kIdentity) == 0; }

Placement product(const Placement& a, const Placement& b) noexcept {
    Placement c;
    fmat4(a.data(), b.data(), c.data());
    return c;
}

bool meta_model(int* ier) noexcept {
    if (!ldm2met()) return false;
    *ier = host::post_error(host::mmsession::err::kNoMetaModel);
    return true;
}

bool work_model(int* ier) noexcept {
    if (!ldm2wrk()) return false;
    *ier = host::post_error(host::mmsession::err::kNoMetaModel);
    return true;
}

bool session_step(int failed, std::string_view step, int* ier) noexcept {
    if (!failed) return false;
    *ier = host::post_error(host::mmsession::err::kSessionStep, {step});
    return true;
}

bool open_application(int* ier) noexcept {
    static const host::Name8 app("MULTIMOD");
    return gmuppl(app.data(), ier, app.size()) != 0;
}

bool relation_count(int elem, int* count, int* ier) noexcept { return gmarel(&kKey, &elem, count, ier) != 0; }

bool relation(int elem, int position, int* target, int* kind, int* ier) noexcept {
    return gmarln(&kKey, &elem, &position, target, kind, ier) != 0;
}

bool position_of(int elem, int target, int* position, int* kind, int* ier) noexcept {
    return gmatln(&kKey, &elem, &target, position, kind, ier) != 0;
}

// Both targets are read before either is written, since the first write replaces the one at a.
// With targets 7 at position 1 and 9 at position 3, position 1 receives 9 and position 3 receives
// 7. Equal positions succeed without a host call.
bool exchange(int elem, int a, int b, int* ier) noexcept {
    if (a == b) return false;
    int ta = 0, tb = 0, kind = 0;
    if (relation(elem, a, &ta, &kind, ier) || relation(elem, b, &tb, &kind, ier)) return true;
    return gmasub(&kKey, &elem, &a, &tb, ier) != 0 || gmasub(&kKey, &elem, &b, &ta, ier) != 0;
}

bool find_link(int model_object, int visu, int* link, int past_last, int not_link, int* ier) noexcept {
    int count = 0;
    if (relation_count(model_object, &count, ier)) return true;
    // Starts as a link so that a model object without relations reports past_last. Kinds 3 then 5
    // without a match report not_link; 5 then 3 report past_last, since only the last kind counts.
    int last_kind = kKindLink;
    for (int p = 1; p <= count; ++p) {
        int target = 0;
        if (relation(model_object, p, &target, &last_kind, ier)) return true;
        if (last_kind != kKindLink) continue;
        // A link matches only when it relates to visu with the link kind; position 0 means that it
        // has no relation to it.
        int at = 0, kind = 0;
        if (position_of(target, visu, &at, &kind, ier)) return true;
        if (at != 0 && kind == kKindLink) {
            *link = target;
            return false;
        }
    }
    *ier = error(kInconsistent, {last_kind != kKindLink ? not_link : past_last});
    return true;
}

bool read_placement(int elem, Placement* p, int* ier) noexcept {
    int ints[1], exists = 0, ni = 0;
    if (read_record(elem, kPlacementRecord, ints, 0, p, &exists, &ni, ier)) return true;
    if (!exists) *p = identity();
    return false;
}

// The read fills p directly, so p may have changed when this returns true, while overlay is set
// only once the record has passed its checks.
bool read_link(int link, int* overlay, Placement* p, int* ier) noexcept {
    int ints[1] = {kNotUnloaded}, exists = 0, ni = 0;
    if (read_record(link, kLinkRecord, ints, 1, p, &exists, &ni, ier)) return true;
    if (!exists) {
        *overlay = kNotUnloaded;
        *p = identity();
        return false;
    }
    // A link record holds exactly one integer; with none, the preset value in ints would pass for
    // a stored overlay number.
    if (ni != 1) {
        *ier = host::post_error(host::mmsession::err::kBadRecord, {}, {kLinkRecord, ni});
        return true;
    }
    *overlay = ints[0];
    return false;
}

// One integer and twelve doubles are the counts read_link insists on; a change here must be made
// there too, or the links written can no longer be read.
bool write_link(int link, int overlay, const Placement& p, int* ier) noexcept {
    return write_record(link, kLinkRecord, &overlay, 1, p.data(), kPlacementDoubles, ier);
}

bool write_placement(int elem, const Placement& p, int* ier) noexcept {
    return write_record(elem, kPlacementRecord, nullptr, 0, p.data(), kPlacementDoubles, ier);
}

bool write_integers(int elem, int record, const int* values, int count, int* ier) noexcept {
    return write_record(elem, record, values, count, nullptr, 0, ier);
}

bool model_number(int model_element, int* number, int* ier) noexcept {
    int ints[7] = {}, exists = 0, ni = 7, nr = 0, nd = 0, nt = 0;
    float reals[1];
    double doubles[1];
    char text[host::kNameLen];
    const int record = kMemoryRecord;
    if (gmdrdv(&kKey, &model_element, &record, &exists, &ni, ints, &nr, reals, &nd, doubles, &nt, text, ier,
               sizeof text))
        return true;
    // The number is the sixth integer, so a record with five or fewer is refused and number stays
    // as the caller left it. The reals, doubles and text have room 0; their arrays only supply
    // valid addresses.
    if (!exists || ni < 6) {
        *ier = error(kInconsistent, {30});
        return true;
    }
    *number = ints[5];
    return false;
}

// Creates the set only when the host reports it missing, so repeated calls are harmless. Both
// names are passed as four-character fields.
bool need_set(int set, std::string_view identifier, std::string_view kind, int* ier) noexcept {
    static const int zero = 0;
    int missing = 0;
    if (gmasst(&kKey, &kStructure, &zero, &set, &missing, ier)) return true;
    if (!missing) return false;
    const host::Fixed<4> id(identifier), k(kind);
    return gmacst(&kKey, &kStructure, &set, id.data(), k.data(), ier, id.size(), k.size()) != 0;
}

bool new_member(int set, int* elem, int* ier) noexcept {
    static const int in_set = 2, zero = 0;
    return gmaces(&kKey, &set, &in_set, &zero, &zero, &zero, elem, ier) != 0;
}

// Takes the first element of kind 3 in set 1001. A missing set and a set without such an element
// are told apart by the caller's two numbers, so each caller's 280 shows which check failed.
bool management(int* object, int no_structure, int no_element, int* ier) noexcept {
    static const int structure = 1000, set = 1001, zero = 0, kind = 3, first = 1;
    int missing = 0, end = 0;
    if (gmasst(&kKey, &structure, &zero, &set, &missing, ier)) return true;
    if (missing) {
        *ier = error(kInconsistent, {no_structure});
        return true;
    }
    if (gmasel(&kKey, &set, &kind, &zero, &first, object, &end, ier)) return true;
    if (end) {
        *ier = error(kInconsistent, {no_element});
        return true;
    }
    return false;
}

bool visualisation_of(int elem, int* visualisation, int* ier) noexcept {
    int graphic = 0;
    return giucnz(&elem, &graphic, ier) != 0 || lecivi(&graphic, visualisation, ier) != 0;
}

bool apply_visualisation(int elem, int visualisation, int* ier) noexcept {
    int graphic = 0;
    return giucnz(&elem, &graphic, ier) != 0 || modvis(&graphic, &visualisation, ier) != 0;
}

bool read_variable(int number, int* value) noexcept {
    static const int read = 1;
    return ldmvdyn(&number, &read, value) != 0;
}

// A failed read is ignored, and the result starts from 0. A caller that must tell a failure from a
// stored 0 has to use read_variable.
int variable(int number) noexcept {
    int v = 0;
    read_variable(number, &v);
    return v;
}

void set_variable(int number, int value) noexcept {
    static const int write = 2;
    ldmvdyn(&number, &write, &value);
}

bool rolled_out() noexcept { return host::switch_byte(host::kInteractiveSwitch) != 0; }

bool assembly_routines() noexcept {
    if (assembly == Asked::kNo) {
        static const host::Name8 module("HM081"), das("DMXDAS"), tmo("DMXTMO");
        const bool both = bndexis(module.data(), das.data(), module.size(), das.size()) &&
                          bndexis(module.data(), tmo.data(), module.size(), tmo.size());
        assembly = both ? Asked::kPresent : Asked::kAbsent;
    }
    return assembly == Asked::kPresent;
}

bool usage(int model_object, int* usage, int* ier) noexcept { return mdlkchk(&model_object, usage, ier) != 0; }

// Only a result of 1 from dmxtmo leads to a release. Otherwise usage_out is not written, so it
// must already hold the caller's earlier classification. The parameter is not called usage because
// it would hide the function called at the end.
bool assembly_release(int model_object, int* usage_out, int* ier) noexcept {
    if (!assembly_routines()) return false;
    int group = 0;
    if (dmxtmo(&model_object, &group, ier) != 1) return false;
    return dmzdmo(&group, &model_object, ier) != 0 || usage(model_object, usage_out, ier);
}

bool erase(int elem, int* ier) noexcept { return gieras(&kKey, &elem, ier) != 0; }

bool unlink(int elem, int target, int* ier) noexcept {
    int position = 0, kind = 0;
    if (position_of(elem, target, &position, &kind, ier)) return true;
    return position != 0 && gmaunl(&kKey, &elem, &position, ier) != 0;
}

bool delete_model_object(int model_object, int* ier) noexcept {
    int count = 0;
    if (relation_count(model_object, &count, ier)) return true;
    // Runs from the last position down, so that removing a relation does not disturb the ones
    // still to be visited: after 3 is removed, 2 and 1 are where they were.
    for (int p = count; p >= 1; --p) {
        int glink = 0, kind = 0;
        if (relation(model_object, p, &glink, &kind, ier)) return true;
        if (kind != kKindOwner) continue;
        // The group link's first relation must lead to its group, and the group must relate back
        // to the model object. Both are checked before either side is unlinked, so check 11 or 12
        // leaves this group link whole, though those at higher positions are already gone.
        int group = 0, gkind = 0, back = 0, bkind = 0;
        if (relation(glink, 1, &group, &gkind, ier)) return true;
        if (gkind != kKindOwner) return (*ier = error(kInconsistent, {11})), true;
        if (position_of(group, model_object, &back, &bkind, ier)) return true;
        if (back == 0 || bkind != kKindOwner) return (*ier = error(kInconsistent, {12})), true;
        if (gmaunl(&kKey, &model_object, &p, ier) || gmaunl(&kKey, &group, &back, ier) || erase(glink, ier))
            return true;
    }
    int zone = 0;
    static const int one = 1, zero = 0;
    // The zone is fetched first, while the model object still exists to be asked for it.
    if (gmares(&kKey, &model_object, &zone, ier) || erase(model_object, ier) ||
        session_step(ldm1sta(&one), "LDM1STA", ier))
        return true;
    // end starts at 1, so a model object whose zone is 0 finishes here as a success; so does one
    // for which the selection finds nothing.
    int found = 0, end = 1;
    if (zone != 0 && gmasel(&kKey, &zone, &one, &zero, &one, &found, &end, ier)) return true;
    if (end) return false;
    // Asks for the record's counts only, to learn whether the zone has a memory record; without
    // one, mdldal is skipped. The memory goes before the zone, because mdldal is given the zone
    // object.
    int exists = 0, ni = 0, nr = 0, nd = 0, nt = 0;
    const int record = kMemoryRecord;
    if (gmdrdl(&kKey, &zone, &record, &exists, &ni, &nr, &nd, &nt, ier)) return true;
    if (exists && mdldal(&zone, ier)) return true;
    return erase(zone, ier);
}

// Result 1 keeps ier for the caller to report. Any other result clears it: a 2 is first handed to
// mdlwput unless ier is 285, which would otherwise be posted twice. An error from mdlwput itself
// goes to own and is dropped, so it cannot turn a warning into a failure.
bool load_failed(int result, int* ier) noexcept {
    if (result == 1) return true;
    if (result == 2 && *ier != kPassiveNotLoaded) {
        int own = 0;
        mdlwput(ier, &own);
    }
    *ier = 0;
    return false;
}

// Record 2 of a zone object is not the placement that read_placement finds under the same number,
// so it is read here with room for 64 values of each type, the text taking 8 bytes apiece. Three
// integers are enough, since the state is the third.
bool access_state(int zone, int missing, int* state, int* ier) noexcept {
    static const int record = 2;
    std::array<int, 64> ints{};
    std::array<float, 64> reals{};
    std::array<double, 64> doubles{};
    std::array<char, 64 * 8> text{};
    int exists = 0, ni = 64, nr = 64, nd = 64, nt = 64;
    if (gmdrdv(&kKey, &zone, &record, &exists, &ni, ints.data(), &nr, reals.data(), &nd,
               doubles.data(), &nt, text.data(), ier, text.size()))
        return true;
    if (!exists || ni < 3) {
        *ier = error(kInconsistent, {missing});
        return true;
    }
    *state = ints[2];
    return false;
}

}  // namespace mmdl
