// Edits of a free member's swept solid: its placement and its length at one end.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_measures.h"
#include "host/kernel/error_records.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/solid_sections.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/element_erasers.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/cover_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_sections.h"
#include "host/ship/member_services.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/work_settings.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/profiles/profile_work.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"
#include "hulfreep/splits/split_work.h"

namespace {

inline const host::Bound<int(const int*, const int*, const int*, const double*, int*, int*)> edit_sh2cex{"HULGMT",
                                                                                                         "SH2CEX"};

constexpr int kSwept = 23;

void tolerate(int* ier) {
    hulfreep::forget_error(ier);
    gj0rjo();
}

// Zero stands for no element. The status is a local one, so clean-up after a failure does not
// overwrite the code the caller is about to return.
void erase_quietly(const int* model, int element) {
    if (element == 0) return;
    int e = 0;
    gieras(model, &element, &e);
    hulfreep::forget_error(&e);
}

// The settings a member edit changes, put back at the end: the representation mode, the body
// options and the axis system.
class EditSettings {
public:
    explicit EditSettings(const int* model) : model_(model), axes_(model) {}
    EditSettings(const EditSettings&) = delete;
    EditSettings& operator=(const EditSettings&) = delete;
    ~EditSettings() { restore(nullptr); }
    // The present mode is read before mode 2 is set, and mode_set_ is raised after the change
    // succeeds, so restore puts back a mode that was really read and changed.
    int set(int* ier) {
        if (girbrp(model_, &saved_, ier)) return host::kFailed;
        const int two = 2;
        if (gicbrp(model_, &two, ier)) return host::kFailed;
        mode_set_ = true;
        return axes_.to_reference(ier);
    }
    // restore reverses this call by swapping its last two words; body_open_ tells it whether there
    // is anything to reverse.
    int open_body(int* ier) {
        const int one = 1;
        if (gmapro(model_, "GEOPARSP", &one, "NOMODIF ", "NOERASE ", ier, 8, 8, 8)) return host::kFailed;
        body_open_ = true;
        return host::kOk;
    }
    // Every setting is put back; the first failure is the caller's when ier is given.
    int restore(int* ier) noexcept {
        // Both flags drop before their calls, so the destructor's restore after an explicit one
        // does not repeat them. A null ier sends the codes to a local status that is forgotten at
        // the end.
        int own = 0;
        int* e = ier ? ier : &own;
        int result = host::kOk;
        if (mode_set_) {
            mode_set_ = false;
            if (gicbrp(model_, &saved_, e)) result = host::kFailed;
        }
        if (body_open_) {
            body_open_ = false;
            const int one = 1;
            // After an earlier failure this call's code goes to the local status, which keeps the
            // first code in ier; the option is still put back.
            int* f = result ? &own : e;
            if (gmapro(model_, "GEOPARSP", &one, "NOERASE ", "NOMODIF ", f, 8, 8, 8)) result = host::kFailed;
        }
        if (axes_.restore(result ? nullptr : e)) result = host::kFailed;
        if (!ier) hulfreep::forget_error(&own);
        return result;
    }

private:
    const int* model_;
    hulfreep::AxisSetting axes_;
    int saved_ = 0;
    bool mode_set_ = false, body_open_ = false;
};

// A member's swept solid and the inputs of its sweep.
struct Sweep {
    explicit Sweep(const int* model) : model(model) {}
    // A geometry with no swept solid is a success with solid left at 0. The curves and the axis
    // are then unread, which is why callers test solid before editing.
    int read(int member, int* ier) {
        if (hulfreep::geometry_element(model, member, &geometry, ier)) return host::kFailed;
        const int swept = kSwept;
        if (sh2rsop(model, &geometry, &swept, &solid, ier)) return host::kFailed;
        if (solid == 0) return host::kOk;
        int w[7] = {};
        if (girswe(model, &solid, &profiles.handle, &spines.handle, &third.handle, &w[0], &w[1], &w[2], &w[3], &w[4],
                   &axis, &w[5], &w[6], ier))
            return host::kFailed;
        return hulfreep::modeller_items(profiles.handle, profile_curves, ier) ||
               hulfreep::modeller_items(spines.handle, spine_curves, ier);
    }
    // The profile curves the solid holds now; false when they cannot be read.
    bool held(std::vector<int>& now) {
        // A second reading into fresh handles, so the inputs noted by read stay available for
        // comparison and for undoing. The spines go to spines_now and the axis to axis_now. On
        // false the callers erase no curve, since the solid may still use it.
        int e = 0, p = 0, s = 0, t = 0, a = 0, w[7] = {};
        const bool read = girswe(model, &solid, &p, &s, &t, &w[0], &w[1], &w[2], &w[3], &w[4], &a, &w[5], &w[6],
                                 &e) == host::kOk &&
                          hulfreep::modeller_items(p, now, &e) == host::kOk &&
                          hulfreep::modeller_items(s, spines_now, &e) == host::kOk;
        axis_now = a;
        for (int* list : {&p, &s, &t}) hulfreep::free_list(list);
        hulfreep::forget_error(&e);
        return read;
    }
    // The solid's input that comes before an input in its list of inputs: 0 when it comes
    // first, the last one when it is not among them.
    int anchor_before(int input, int* anchor, int* ier) const {
        hulfreep::OwnedList inputs;
        std::vector<int> items;
        const int four = 4;
        if (gircas(model, &solid, &four, &inputs.handle, ier) || hulfreep::modeller_items(inputs.handle, items, ier))
            return host::kFailed;
        *anchor = items.empty() ? 0 : items.back();
        // With inputs 10, 20 and 30, input 20 gives 10, input 10 gives 0, and 99, which is absent,
        // gives 30.
        const auto at = std::find(items.begin(), items.end(), input);
        if (at != items.end()) *anchor = at == items.begin() ? 0 : *(at - 1);
        return host::kOk;
    }
    // One input of the solid replaced by another through the nine-entry lists of the body
    // service; the mode word stands before each of the two elements.
    int replace_input(int removed, int inserted, int mode, int* ier) const {
        // The anchor is looked up while the removed input is still in the solid, because its
        // neighbour in the list can no longer be found once it is gone.
        int anchor = 0;
        if (anchor_before(removed, &anchor, ier)) return host::kFailed;
        // Solid 50 with inputs 10 and 20, where 30 replaces 20 in mode 2, gives a removal list of
        // 50, 2, 1, 20 and five zeros, and an insertion list of four zeros followed by 50, 10, 2,
        // 1, 30.
        const std::array<int, 9> out = {solid, mode, 1, removed, 0, 0, 0, 0, 0};
        const std::array<int, 9> in = {0, 0, 0, 0, solid, anchor, mode, 1, inserted};
        hulfreep::OwnedList removal, insertion;
        for (std::size_t k = 0; k < 9; ++k)
            if (hulfreep::push_element(&removal.handle, out[k], ier) ||
                hulfreep::push_element(&insertion.handle, in[k], ier))
                return host::kFailed;
        return gbmppr(model, &solid, &removal.handle, &insertion.handle, ier);
    }

    const int* model;
    int geometry = 0, solid = 0, axis = 0;
    hulfreep::OwnedList profiles, spines, third;
    std::vector<int> profile_curves, spine_curves;
    std::vector<int> spines_now;
    int axis_now = 0;
};

// The 12 values of an element's matrix (the host gives them as big-endian reals).
int matrix_of(const int* model, int element, double* m, int* ier) {
    // Twelve reals of 8 bytes make the 96; value k starts at byte 8k, so the last one begins at
    // byte 88.
    unsigned char words[96];
    const int len = 12;
    if (girmat(model, &element, &len, words, ier)) return host::kFailed;
    for (std::size_t k = 0; k < 12; ++k) m[k] = host::load_be_f64(words + 8 * k);
    return host::kOk;
}

// The service fills five tolerances at once. PlacementMove needs the second, to decide whether the
// profile's axis lies away from the origin.
int second_tolerance(const int* model, double* t2, int* ier) {
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return host::kFailed;
    *t2 = t[1];
    return host::kOk;
}

void trace(const char* name, int ier) {
    if (!hulfreep::debugging()) return;
    std::printf(" >>>%s sort en erreur :  %d\n", name, ier);
    std::fflush(stdout);
}

// The move of a member's swept solid to another placement code.
class PlacementMove {
public:
    PlacementMove(const int* model, int member) : model_(model), member_(member), settings_(model), sweep_(model) {}
    PlacementMove(const PlacementMove&) = delete;
    PlacementMove& operator=(const PlacementMove&) = delete;
    // The early returns in run rely on this: until done_ is set, leaving the scope takes the edit
    // of the solid back through undo.
    ~PlacementMove() {
        if (!done_) undo();
    }

    // Reads what the move needs, edits the solid, records the code and then puts the settings
    // back. A member with no swept solid still gets the new code.
    int run(int placement, int* ier) {
        double t2 = 0;
        if (settings_.set(ier) || second_tolerance(model_, &t2, ier)) return host::kFailed;
        host::Name8 cls;
        int section = 0, data = 0, current = 0;
        if (hulfreep::class_of(model_, member_, &cls, ier) ||
            gj0rrr(model_, &member_, cls.data(), &section, ier, 8) ||
            hulfreep::section_data(model_, section, cls, &data, ier) ||
            gwrati(model_, &member_, "PLACEM  ", &current, ier, 8) || sweep_.read(member_, ier))
            return host::kFailed;
        if (sweep_.solid != 0 && move(data, current, placement, t2, ier)) return host::kFailed;
        if (write_code(placement, ier) || settings_.restore(ier)) return host::kFailed;
        // Nothing fails past here: what the solid no longer holds goes.
        done_ = true;
        erase_left_over();
        return host::kOk;
    }

private:
    // The move either shifts the profile curves or, when the sweep has an axis away from the
    // origin, brings that axis back to it. Both ways first offer the body copies of the profile
    // curves in place of the originals.
    int move(int data, int current, int placement, double t2, int* ier) {
        double k = 0, axis[12] = {};
        if (sweep_.axis != 0) {
            if (matrix_of(model_, sweep_.axis, axis, ier)) return host::kFailed;
            // Values 9 to 11 are the axis origin, and the sum of their sizes is what the tolerance
            // is compared with.
            k = std::fabs(axis[9]) + std::fabs(axis[10]) + std::fabs(axis[11]);
        }
        double p0[2] = {}, p1[2] = {};
        if (f6rcapl(model_, &data, &current, p0, ier) || f6rcapl(model_, &data, &placement, p1, ier))
            return host::kFailed;
        const bool off = k > t2;
        // The shift is the current code's point minus the new one's: (10, 5) and (0, 5) give dx 10
        // and dy 0. With the axis off the origin both are 0, so the copies lie where the originals
        // do.
        const double dx = off ? 0.0 : p0[0] - p1[0], dy = off ? 0.0 : p0[1] - p1[1];
        const double t[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, dx, dy, 0};
        for (int curve : sweep_.profile_curves) {
            int ref = 0, moved = 0, copy = 0;
            const int one = 1;
            if (giucnz(&curve, &ref, ier) || dupfel(&ref, t, &one, &moved, ier)) return host::kFailed;
            // Until giupla succeeds, moved is known only to this loop and has to be erased here.
            // Afterwards the copy is in copies_, where undo and erase_left_over find it.
            if (giupla(&moved, &copy, ier)) {
                erase_quietly(model_, moved);
                return host::kFailed;
            }
            copies_.push_back(copy);
            if (hulfreep::push_element(&copy_list_.handle, copy, ier)) return host::kFailed;
        }
        if (settings_.open_body(ier)) return host::kFailed;
        // The whole list of copies replaces the whole profile list in one call, which is why the
        // loop above finishes first.
        if (gbmppr(model_, &sweep_.solid, &sweep_.profiles.handle, &copy_list_.handle, ier)) {
            // The body keeps its profiles: the solid moves no curve.
            if (*ier != 3945 && *ier != 3946 && *ier != 3860) return host::kFailed;
            // The copies stay out of the solid in this case: swapped_ remains false, and
            // erase_left_over removes them when the run succeeds.
            tolerate(ier);
        } else {
            // Raised before the execution because the exchange has already taken place: should
            // gbuexe fail, undo has to exchange the lists back.
            swapped_ = true;
            if (gbuexe(model_, &sweep_.geometry, ier)) return host::kFailed;
        }
        if (!off) return host::kOk;
        // The profile's axis brought back to the origin.
        const double origin[3] = {0, 0, 0};
        const int zero = 0;
        // The new axis keeps the first two directions of the old one, values 0 to 2 and 3 to 5,
        // and changes the origin.
        if (gcwaxs(model_, origin, &axis[0], &axis[3], &zero, &new_axis_, ier)) return host::kFailed;
        if (gicsho(model_, &new_axis_, &zero, ier) || sweep_.replace_input(sweep_.axis, new_axis_, 0, ier))
            return host::kFailed;
        axis_replaced_ = true;
        return gbuexe(model_, &sweep_.geometry, ier);
    }

    // The code as two digits, in a field wider than the attribute.
    int write_code(int placement, int* ier) {
        char text[16];
        // The buffer is blanked first and the digits copied singly, so code 7 goes out as 07
        // followed by blanks, with no terminator among them. The limit of 0 to 99 in sh2mpaf keeps
        // the number at two digits.
        std::fill(std::begin(text), std::end(text), ' ');
        char digits[8];
        std::snprintf(digits, sizeof digits, "%02d", placement);
        text[0] = digits[0];
        text[1] = digits[1];
        int occurrence = 1;
        return gj0ami(model_, &member_, "F8PLACEM", &occurrence, "NUMBER  ", "REPLACE ", text, ier, 8, 8, 8);
    }

    // The curves and the axis the solid no longer holds go.
    void erase_left_over() {
        if (sweep_.solid == 0) return;
        std::vector<int> now;
        if (!sweep_.held(now)) return;
        // Which list is left over depends on move: after an exchange it is the original curves,
        // after a refused one the copies. Testing both against what the solid holds covers the two
        // cases and spares an original still in use.
        for (const std::vector<int>* list : {&sweep_.profile_curves, &copies_})
            for (int c : *list)
                if (std::find(now.begin(), now.end(), c) == now.end()) erase_quietly(model_, c);
        if (axis_replaced_) erase_quietly(model_, sweep_.axis);
        copies_.clear();
    }

    // A failure leaves the solid as it came.
    void undo() noexcept {
        // The axis goes back first, then the profiles, the reverse of the order in move. An
        // exchange that cannot be reversed leaves its flag up, and the new axis or the copies are
        // then kept, since the solid still refers to them. The settings go back last, after the
        // body edits they were made for.
        int e = 0;
        if (axis_replaced_ && sweep_.replace_input(new_axis_, sweep_.axis, 0, &e) == host::kOk) axis_replaced_ = false;
        if (!axis_replaced_) erase_quietly(model_, new_axis_);
        if (swapped_) {
            if (gbmppr(model_, &sweep_.solid, &copy_list_.handle, &sweep_.profiles.handle, &e) == host::kOk)
                swapped_ = false;
        }
        std::vector<int> now;
        if (!swapped_ && (sweep_.solid == 0 || sweep_.held(now)))
            for (int c : copies_)
                if (std::find(now.begin(), now.end(), c) == now.end()) erase_quietly(model_, c);
        if (sweep_.solid != 0) gbuexe(model_, &sweep_.geometry, &e);
        hulfreep::forget_error(&e);
        settings_.restore(nullptr);
    }

    const int* model_;
    int member_;
    EditSettings settings_;
    Sweep sweep_;
    hulfreep::OwnedList copy_list_;
    std::vector<int> copies_;
    int new_axis_ = 0;
    bool swapped_ = false, axis_replaced_ = false, done_ = false;
};

// The four end elements of a member, kept across an edit of its solid and given back.
struct EndElements {
    explicit EndElements(const int* model) : model(model) {}
    EndElements(const EndElements&) = delete;
    EndElements& operator=(const EndElements&) = delete;
    // give_back writes the elements but leaves items filled, so they are erased here after a
    // success as well as after a failure.
    ~EndElements() {
        for (int e : items) erase_quietly(model, e);
    }
    static constexpr std::array<std::array<int, 2>, 4> kOrder{{{1, 1}, {1, 2}, {2, 1}, {2, 2}}};
    int save(int member, int* ier) {
        for (std::size_t k = 0; k < kOrder.size(); ++k)
            if (gj7ferp(model, &member, &kOrder[k][0], &kOrder[k][1], &items[k], ier)) return host::kFailed;
        return host::kOk;
    }
    // An end element that was not there when saved has a 0 in its slot and is not written.
    int give_back(int member, int* ier) {
        for (std::size_t k = 0; k < kOrder.size(); ++k)
            if (items[k] && gj7fewp(model, &member, &kOrder[k][0], &kOrder[k][1], &items[k], ier))
                return host::kFailed;
        return host::kOk;
    }
    const int* model;
    std::array<int, 4> items{};
};

// The side of the trajectory at which a straight member's end lies: its first limit (1) when the
// member's first end point is nearer to it than the second end point is.
int side_of_end(const int* model, int member, int curve, int end, int* side, int* ier) {
    // The member's two end points are measured against the first limit point of the curve. For end
    // 2, with that limit lying on the second end point, the first end point is not the nearer one,
    // so the side is 3 - 2 = 1.
    double start[3] = {}, finish[3] = {};
    const int two = 2, five = 5, zero = 0;
    if (gwrext(model, &member, &two, &five, start, finish, ier)) return host::kFailed;
    double positions[2] = {};
    int limits[2] = {}, flags[2] = {};
    const int r = gslimp(model, &curve, &zero, positions, limits, flags, ier);
    double first[3] = {};
    const int read = r ? host::kFailed : hulfreep::point_coordinates(model, limits[0], first, ier);
    // The limit points serve this comparison alone and are erased whether or not their reading
    // worked; read carries the failure past this line.
    for (int p : limits) erase_quietly(model, p);
    if (read) return host::kFailed;
    auto squared = [&](const double* a) {
        return (a[0] - first[0]) * (a[0] - first[0]) + (a[1] - first[1]) * (a[1] - first[1]) +
               (a[2] - first[2]) * (a[2] - first[2]);
    };
    *side = squared(start) < squared(finish) ? end : 3 - end;
    return host::kOk;
}

// The trajectory of a member's sweep lengthened at one end; a failure puts the old one back.
class Lengthening {
public:
    explicit Lengthening(const int* model) : model_(model), settings_(model), ends_(model), sweep_(model) {}
    Lengthening(const Lengthening&) = delete;
    Lengthening& operator=(const Lengthening&) = delete;
    // The lengthened curve is erased only when the solid does not hold it, either because it was
    // never inserted or because the old curve is back. The saved end elements go afterwards, in
    // their own destructor.
    ~Lengthening() {
        if (done_) return;
        int e = 0;
        if (replaced_ && sweep_.replace_input(extended_, curve_, 2, &e) == host::kOk) replaced_ = false;
        if (!replaced_) erase_quietly(model_, extended_);
        if (sweep_.solid != 0) gbuexe(model_, &sweep_.geometry, &e);
        hulfreep::forget_error(&e);
        settings_.restore(nullptr);
    }

    // The end elements are saved before the sweep is touched and given back after it has been
    // edited. A member without a solid, or with several trajectory curves, keeps its length and
    // still counts as a success.
    int run(int member, double length, int end, int* ier) {
        if (settings_.set(ier)) return host::kFailed;
        host::Name8 cls, type;
        if (hulfreep::class_of(model_, member, &cls, ier) ||
            f8vtyp(model_, &member, cls.data(), type.data(), ier, 8, 8) || ends_.save(member, ier) ||
            sweep_.read(member, ier))
            return host::kFailed;
        // Only a sweep along one trajectory curve is edited.
        if (sweep_.solid != 0 && sweep_.spine_curves.size() == 1 && extend(member, length, end, type, ier))
            return host::kFailed;
        if (ends_.give_back(member, ier) || settings_.restore(ier)) return host::kFailed;
        done_ = true;
        // The old trajectory goes once the solid holds the new one.
        std::vector<int> now;
        if (replaced_ && sweep_.held(now) &&
            std::find(sweep_.spines_now.begin(), sweep_.spines_now.end(), curve_) == sweep_.spines_now.end())
            erase_quietly(model_, curve_);
        return host::kOk;
    }

private:
    int extend(int member, double length, int end, const host::Name8& type, int* ier) {
        curve_ = sweep_.spine_curves.front();
        double along = 0;
        if (ysismp(&curve_, &along, ier)) return host::kFailed;
        // The negated test refuses a length that is not a number along with zero and negative
        // ones; the next line divides by it.
        if (!(along > 0)) return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {curve_}));
        // The service gets the length as a percentage of the present curve: 250 on a curve of 1000
        // gives 25.
        const double ratio = 100.0 * length / along;
        int side = end;
        // The curve of a LINEAR member may run against the order of the member's ends, so the side
        // is worked out; other types use the end number as it stands.
        if (type == host::Name8("LINEAR") && side_of_end(model_, member, curve_, end, &side, ier)) return host::kFailed;
        hulfreep::OwnedList made;
        if (edit_sh2cex(model_, &curve_, &side, &ratio, &extended_, ier)) return host::kFailed;
        const int zero = 0;
        if (hulfreep::push_element(&made.handle, extended_, ier) || gicsho(model_, &extended_, &zero, ier) ||
            settings_.open_body(ier) || sweep_.replace_input(curve_, extended_, 2, ier))
            return host::kFailed;
        replaced_ = true;
        // A failed execution is tolerated here, unlike in PlacementMove::move: the solid keeps the
        // new trajectory and run goes on to give the end elements back.
        if (gbuexe(model_, &sweep_.geometry, ier)) tolerate(ier);
        return host::kOk;
    }

    const int* model_;
    EditSettings settings_;
    EndElements ends_;
    Sweep sweep_;
    int curve_ = 0, extended_ = 0;
    bool replaced_ = false, done_ = false;
};

}  // namespace

extern "C" {

int sh2mpaf(const int* model, const int* member, const int* placement, int* ier) {
    *ier = 0;
    // The code is written as two digits.
    if (*placement < 0 || *placement > 99)
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*placement}));
    // The object lives until the return, so the trace prints the code before the destructor takes
    // the edit back; undo has its own status and leaves ier alone.
    PlacementMove move(model, *member);
    if (move.run(*placement, ier) == host::kOk) return host::kOk;
    trace("sh2mpaf ", *ier);
    return host::kFailed;
}

int sh2mfpl(const int* model, const int* member, const double* length, const int* end, int* ier) {
    *ier = 0;
    // Refused before any setting changes. The formula 3 - end in side_of_end depends on this
    // range.
    if (*end != 1 && *end != 2) return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*end}));
    Lengthening l(model);
    if (l.run(*member, *length, *end, ier) == host::kOk) return host::kOk;
    trace("sh2mfpl ", *ier);
    return host::kFailed;
}

}  // extern "C"
