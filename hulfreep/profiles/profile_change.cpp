// A member's profile changed to the contour of a section: from the profile library, from a sketch
// of its dimensions, or from the contour the host gives for it; and the rebuild that always takes
// the host's contour.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/kernel/frame_transforms.h"
#include "host/decl/pool.h"
#include "host/endian.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/kernel/curve_relimitation.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_sections.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/axis_systems.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/section_library.h"
#include "host/objects/routines.h"
#include "host/ship/member_sections.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_solids.h"
#include "host/ship/work_settings.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/profiles/profile_work.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"
#include "hulfreep/splits/split_work.h"

namespace profile_change {

inline const host::Bound<int(const int*, const int*, int*, int*)> chg_sh2fct{"HULGMT", "SH2FCT"};
inline const host::Bound<int(const int*, const int*, int*, int*, int*)> chg_sh2ndom{"HULGMT", "SH2NDOM"};

// Component type of a sweep: read_solid asks for a solid of this type, and replace skips the
// components of other types.
constexpr int kSwept = 23;
// Element types that stay when a library detail is broken up; library_curves erases the elements
// of other types.
constexpr std::array<int, 7> kKeptTypes = {2, 3, 20, 21, 22, 23, 24};

// The first value of a declaration of the module's root, when there is one; a failed query is
// dropped with the object layer's pending changes, as a missing key.
bool declared(std::string_view key, std::string_view type, std::string* value) {
    const host::Fixed<host::kDeclRootLen> root("VLKAEC");
    const host::Fixed<host::kDeclKeyLen> k(key), t(type);
    // A value longer than 16 characters does not fit in text; the length the host returns is
    // clamped to this room before it is used.
    const int one = 1, room = 16;
    int count = 0, keylen = 0, vallen = 0, ier = 0;
    char keys[host::kDeclKeyLen], text[16];
    if (g7aqry(root.data(), k.data(), t.data(), &one, &room, &one, &count, keys, &keylen, text, &vallen, &ier,
               root.size(), k.size(), t.size(), sizeof keys, sizeof text)) {
        hulfreep::forget_error(&ier);
        gj0rjo();
        return false;
    }
    // With a count other than 1 the caller's string is left alone, so its default stands.
    if (count != 1) return false;
    *value = std::string(host::rtrim(std::string_view(text, static_cast<std::size_t>(std::clamp(vallen, 0, room)))));
    return true;
}

// An error the routine takes as an answer: cleared with the object layer's pending changes.
void tolerate(int* ier) {
    hulfreep::forget_error(ier);
    gj0rjo();
}

// Erases a curve, a composite one with its members.
void erase_quietly(const int* model, int element) {
    if (element == 0) return;
    int e = 0, type = 0, form = 0, count = 0;
    std::vector<int> members;
    // The members are read before the erasure, since the composite (type 24) can no longer be
    // asked for them afterwards.
    if (girtps(model, &element, &type, &form, &e) == host::kOk && type == 24 &&
        gsntcc(model, &element, &count, &e) == host::kOk && count > 0) {
        members.resize(static_cast<std::size_t>(count));
        // If the members cannot be read the list is emptied, and the composite goes alone rather
        // than with half-read handles.
        if (gsctcc(model, &element, &count, members.data(), &e)) members.clear();
    }
    // The members follow just when the composite itself is gone; while it stands it still needs
    // them.
    if (gieras(model, &element, &e) == host::kOk)
        for (int m : members) gieras(model, &m, &e);
    hulfreep::forget_error(&e);
}

// 16-character names compared over the shorter significant length, the rest blank.
bool same_name(std::string_view a, std::string_view b) {
    // Once both are trimmed, a longer name keeps a nonblank rest and differs: L100 matches "L100
    // " but not L100X. Two blank names are equal, which callers must rule out themselves.
    a = host::rtrim(a), b = host::rtrim(b);
    const std::size_t n = std::min(a.size(), b.size());
    return a.substr(0, n) == b.substr(0, n) && host::rtrim(a.substr(n)).empty() && host::rtrim(b.substr(n)).empty();
}

// One change (or rebuild) of a member's profile. What it made and did not hand over goes on
// every path; the settings it changed are put back.
class ProfileChange {
public:
    ProfileChange(const int* model, int member, bool rebuild) : model_(model), member_(member), rebuild_(rebuild) {}
    ProfileChange(const ProfileChange&) = delete;
    ProfileChange& operator=(const ProfileChange&) = delete;
    // Frees host lists and nothing more. Putting the solid and the settings back is the work of
    // failed() and end(), so each exit of change and rebuild must go through one of them.
    ~ProfileChange() { release(); }

    // Works on a library, sketch or host contour. A newsec of 0 renews the present section and
    // stops early, with a status, when the library cannot serve it; another newsec falls back on
    // the host's contour and relinks the member.
    int change(const char* maplib, bool cmptee, int newsec, int* status, int* ier);
    // Same replacement as change, but with the host's contour alone, stricter about errors, and
    // naming the solid at the end.
    int rebuild(int section, int* ier);

private:
    int set_up(int* ier);
    int read_section(int section, int* ier);
    int read_solid(int* ier);
    int host_contour(int* ier);
    int treat_new_curves(int* ier);
    int replace(int* ier);
    int new_axis(int* ier);
    int link(int section, int* ier);
    void erase_left_over();
    int name_solid(int section, int* ier);
    int end(int* ier);
    int finish(int* ier);
    int failed(int* ier);
    void release() noexcept;
    int transformation(std::array<double, 12>& t, int* ier);
    int axis_values(int axis, double* m, int* ier);
    int library_curves(int* ier);
    int sketch_curves(int sketch, int* ier);

    // The caller's pointer, not a copy, so the model number must outlive this object.
    const int* model_;
    int member_;
    bool rebuild_;
    double t2_ = 0;
    // The value to give back in end(); meaningful once brp_set_ is true.
    int saved_brp_ = 0;
    // Each tells end() that a setting was really changed and still has to be put back.
    bool brp_set_ = false, property_set_ = false;
    // Initialised from model_, which must therefore stay declared above it: members are
    // initialised in order of declaration.
    hulfreep::AxisSetting axes_{model_};
    host::Name8 cls_;
    // A solid_ of 0 means no single sweep to work on, either because read_solid found none or
    // because replace went over to several components.
    int data_ = 0, placement_ = 0, geometry_ = 0, solid_ = 0, axis_ = 0;
    // How far the sweep's axis lies from the origin, as a sum of absolute coordinates; new_axis
    // acts when it exceeds t2_.
    double offset_ = 0;
    // Host lists owned by this object and freed in release(). The curves they name are model
    // elements and need erasing separately.
    int old_ = 0, spines_ = 0, third_ = 0, new_ = 0, removal_ = 0, insertion_ = 0;
    // Curve counts of the old and the new contour; comparing them is how replace picks its way of
    // exchanging the curves.
    std::size_t old_count_ = 0, new_count_ = 0;
    // The library detail drawn into the model; reused_ marks one that was there before and must
    // survive.
    int detail_ = 0;
    // replaced_ tells undo() that a direct swap has to be reversed; replacement_failed_ sends
    // replace on to its second method.
    bool reused_ = false, replacement_failed_ = false, replaced_ = false;
    int new_axis_ = 0;
    // Set once the erasing of left-over curves begins; from then on undo() does nothing, as the
    // old curves may be gone.
    bool committed_ = false;
    void undo() noexcept;
    bool held(std::vector<int>& in);
    // The library's own spelling of the section found, needed to fetch it, whereas the comparison
    // uses a normalised copy.
    std::string next_;
};

int ProfileChange::set_up(int* ier) {
    double t[5];
    if (girtol(model_, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return host::kFailed;
    t2_ = t[1];
    // The present value is read before it is changed, and the flag is set after the change
    // succeeded, so a failure in between restores nothing by mistake.
    if (girbrp(model_, &saved_brp_, ier)) return host::kFailed;
    const int two = 2;
    if (gicbrp(model_, &two, ier)) return host::kFailed;
    brp_set_ = true;
    return axes_.to_reference(ier);
}

int ProfileChange::read_section(int section, int* ier) {
    if (hulfreep::section_data(model_, section, cls_, &data_, ier)) return host::kFailed;
    return gwrati(model_, &member_, "PLACEM  ", &placement_, ier, 8);
}

int ProfileChange::read_solid(int* ier) {
    if (hulfreep::geometry_element(model_, member_, &geometry_, ier)) return host::kFailed;
    const int swept = kSwept;
    if (sh2rsop(model_, &geometry_, &swept, &solid_, ier)) return host::kFailed;
    // A member without a swept solid is accepted: the old lists stay empty and old_count_ stays 0.
    if (solid_ == 0) return host::kOk;
    int w[8] = {};
    if (girswe(model_, &solid_, &old_, &spines_, &third_, &w[0], &w[1], &w[2], &w[3], &w[4], &axis_, &w[5], &w[6],
               ier))
        return host::kFailed;
    std::vector<int> olds;
    if (hulfreep::modeller_items(old_, olds, ier)) return host::kFailed;
    old_count_ = olds.size();
    if (axis_ == 0) return host::kOk;
    double m[12];
    if (axis_values(axis_, m, ier)) return host::kFailed;
    // The last three of the twelve values are the axis origin. An origin of (0, -30, 40) gives 70;
    // absolute values keep opposite signs from cancelling.
    offset_ = std::abs(m[9]) + std::abs(m[10]) + std::abs(m[11]);
    return host::kOk;
}

// The 12 values of an axis element (the host gives them as big-endian reals).
int ProfileChange::axis_values(int axis, double* m, int* ier) {
    // Twelve reals of 8 bytes each, kept as raw bytes until their order has been converted.
    unsigned char words[96];
    const int len = 12;
    if (girmat(model_, &axis, &len, words, ier)) return host::kFailed;
    for (std::size_t k = 0; k < 12; ++k) m[k] = host::load_be_f64(words + 8 * k);
    return host::kOk;
}

int ProfileChange::transformation(std::array<double, 12>& t, int* ier) {
    double xy[2];
    if (f6rcapl(model_, &data_, &placement_, xy, ier)) return host::kFailed;
    // No rotation, just a shift that brings the point given by f6rcapl to zero: (50, 20) becomes a
    // translation by (-50, -20, 0).
    t = {1, 0, 0, 0, 1, 0, 0, 0, 1, -xy[0], -xy[1], 0};
    return host::kOk;
}

int ProfileChange::sketch_curves(int sketch, int* ier) {
    std::array<double, 12> t;
    if (transformation(t, ier)) return host::kFailed;
    int copy = 0;
    bool erased = false;
    if (hulfreep::placed_copy(model_, sketch, t.data(), &copy, &erased, ier)) {
        // On a failure placed_copy reports whether it has already erased the sketch, so that it is
        // erased once and not twice.
        if (!erased) erase_quietly(model_, sketch);
        return host::kFailed;
    }
    // Until the copy is in new_, nothing else knows it; if it cannot be added it has to be erased
    // here, or it would stay in the model.
    if (hulfreep::push_element(&new_, copy, ier)) {
        erase_quietly(model_, copy);
        return host::kFailed;
    }
    return host::kOk;
}

int ProfileChange::library_curves(int* ier) {
    std::array<double, 12> t;
    if (transformation(t, ier)) return host::kFailed;
    const double scale = 1.0;
    int instance = 0;
    if (gcwdis(model_, &detail_, &scale, t.data(), &instance, ier)) return host::kFailed;
    hulfreep::OwnedList exploded;
    if (giwxdi(model_, &instance, &exploded.handle, ier)) return host::kFailed;
    std::vector<int> elements;
    if (hulfreep::modeller_items(exploded.handle, elements, ier)) return host::kFailed;
    const int zero = 0;
    // Walks a copy of the handles, so taking elements out of the host list during the loop does
    // not disturb it.
    for (std::size_t k = elements.size(); k-- > 0;) {
        int element = elements[k], type = 0, form = 0;
        if (gicsho(model_, &element, &zero, ier) || girtps(model_, &element, &type, &form, ier)) return host::kFailed;
        if (std::find(kKeptTypes.begin(), kKeptTypes.end(), type) != kKeptTypes.end()) continue;
        int x = 0;
        // Taken out of the list before being erased, so that the list given to sh2fct holds no
        // handle of an erased element.
        if (egdpii(&element, &exploded.handle, &x, ier) || gieras(model_, &element, ier)) return host::kFailed;
    }
    if (chg_sh2fct(model_, &exploded.handle, &new_, ier)) return host::kFailed;
    int k = 0;
    hulfreep::OwnedList other;
    if (chg_sh2ndom(model_, &new_, &k, &other.handle, ier)) return host::kFailed;
    // With no domain chosen, new_ keeps the curves sh2fct gave.
    if (k < 1) return host::kOk;
    std::vector<int> chosen;
    if (hulfreep::modeller_items(other.handle, chosen, ier)) return host::kFailed;
    // Otherwise the chosen curves replace the content of new_; without emptying it first they
    // would be added to the former ones and falsify the count.
    if (gusemp(&new_, ier)) return host::kFailed;
    for (int i = 0; i < k && i < static_cast<int>(chosen.size()); ++i)
        if (hulfreep::push_element(&new_, chosen[static_cast<std::size_t>(i)], ier)) return host::kFailed;
    return host::kOk;
}

int ProfileChange::host_contour(int* ier) {
    int r1 = 0, r2 = 0;
    return sh2pcc(model_, &data_, &placement_, &new_, &r1, &r2, ier);
}

int ProfileChange::treat_new_curves(int* ier) {
    std::vector<int> news, olds;
    if (hulfreep::modeller_items(new_, news, ier) || hulfreep::modeller_items(old_, olds, ier)) return host::kFailed;
    // replace relies on this count, so this method must run before it, whichever source filled
    // new_.
    new_count_ = news.size();
    const int zero = 0;
    for (int element : news)
        if (hulfreep::treat_contour(model_, 1, &element, kSwept, ier)) return host::kFailed;
    for (int element : news)
        if (gicsho(model_, &element, &zero, ier)) return host::kFailed;
    for (int element : olds)
        if (element && gicsho(model_, &element, &zero, ier)) return host::kFailed;
    return host::kOk;
}

int ProfileChange::replace(int* ier) {
    const int one = 1;
    if (gmapro(model_, "GEOPARSP", &one, "NOMODIF ", "NOERASE ", ier, 8, 8, 8)) return host::kFailed;
    property_set_ = true;
    // With as many new curves as old ones the solid can exchange the two lists directly.
    if (solid_ != 0 && old_count_ == new_count_) {
        if (gbmppr(model_, &solid_, &old_, &new_, ier)) {
            // These three codes mean the direct exchange was refused but another way may work;
            // other errors end the change.
            if (*ier != 3945 && *ier != 3946 && *ier != 3860) return host::kFailed;
            tolerate(ier);
            replacement_failed_ = true;
        } else {
            replaced_ = true;
        }
    }
    if (new_count_ > 1) {
        // A member of several sweeps: the K-th new curve goes into the K-th swept component.
        solid_ = 0;
        // The lists are filled again for each component below, so what read_solid put there is
        // released first.
        for (int* list : {&old_, &spines_, &third_}) hulfreep::free_list(list);
        int c = 0;
        if (gircsl(model_, &geometry_, &c, ier)) return host::kFailed;
        // Three values for each of the c entries, with room for at least one triple so that the
        // vector is not empty when c is 0.
        std::vector<int> triples(static_cast<std::size_t>(std::max(3 * c, 3)));
        if (c > 0 && gircsg(model_, &geometry_, &c, triples.data(), ier)) return host::kFailed;
        std::vector<int> news;
        if (hulfreep::modeller_items(new_, news, ier)) return host::kFailed;
        int k = 0;
        for (int i = 0; i < c; ++i) {
            // Only triples that start with 3 are followed; their other two values are component
            // handles when positive. Entry 1 is read from places 3, 4 and 5.
            if (triples[static_cast<std::size_t>(3 * i)] != 3) continue;
            for (int j = 1; j <= 2; ++j) {
                for (int* list : {&old_, &spines_, &third_, &removal_, &insertion_}) hulfreep::free_list(list);
                int item = triples[static_cast<std::size_t>(3 * i + j)];
                if (item <= 0) continue;
                int type = 0, b = 0;
                double fa[12], fb[12];
                if (girscf(model_, &geometry_, &item, &type, &b, fa, fb, ier)) return host::kFailed;
                if (type != kSwept) continue;
                // Counts sweeps alone: with components sweep, other, sweep, the last one has k = 2
                // and takes the second new curve.
                ++k;
                int w[8] = {};
                if (girswe(model_, &item, &old_, &spines_, &third_, &w[0], &w[1], &w[2], &w[3], &w[4], &axis_, &w[5],
                           &w[6], ier))
                    return host::kFailed;
                int pick = 0;
                hulfreep::OwnedList single;
                const int* given = &new_;
                // Both ways name the K-th curve: the rebuild passes the whole list with pick k,
                // the change a list of that one curve with pick 1.
                if (rebuild_) {
                    pick = k;
                } else {
                    if (k <= static_cast<int>(news.size()) &&
                        hulfreep::push_element(&single.handle, news[static_cast<std::size_t>(k - 1)], ier))
                        return host::kFailed;
                    given = &single.handle;
                    pick = 1;
                }
                if (sh2ssc(model_, &item, &old_, given, &pick, &removal_, &insertion_, ier)) return host::kFailed;
                single.reset();
                if (gbmppr(model_, &item, &removal_, &insertion_, ier)) return host::kFailed;
                // The change erases a component's former curves at once, but after its replacement
                // went through, while the solid no longer needs them.
                if (!rebuild_) {
                    std::vector<int> olds;
                    if (hulfreep::modeller_items(old_, olds, ier)) return host::kFailed;
                    for (int e : olds) erase_quietly(model_, e);
                }
            }
        }
    }
    // One new curve for a different number of old ones, or a refused direct exchange: sh2ssc works
    // out what to remove and insert, here with pick 0.
    if ((new_count_ == 1 && old_count_ != 1) || replacement_failed_) {
        const int zero = 0;
        if (sh2ssc(model_, &solid_, &old_, &new_, &zero, &removal_, &insertion_, ier)) return host::kFailed;
        if (gbmppr(model_, &solid_, &removal_, &insertion_, ier)) {
            // The rebuild accepts no error here; the change lets 3946 pass and goes on with the
            // solid as it is.
            if (rebuild_ || *ier != 3946) return host::kFailed;
            tolerate(ier);
        }
    }
    // Read again after the replacements, so that gbuexe updates the geometry the member has now.
    if (hulfreep::geometry_element(model_, member_, &geometry_, ier)) return host::kFailed;
    return gbuexe(model_, &geometry_, ier);
}

int ProfileChange::new_axis(int* ier) {
    if (!(offset_ > t2_) || solid_ == 0 || axis_ == 0) return host::kOk;
    double m[12];
    if (axis_values(axis_, m, ier)) return host::kFailed;
    const double origin[3] = {0, 0, 0};
    const int zero = 0, four = 4;
    int made = 0;
    // The new axis keeps the first two directions of the old one and moves its origin to zero.
    if (gcwaxs(model_, origin, &m[0], &m[3], &zero, &made, ier)) return host::kFailed;
    // Until the exchange below succeeds, the solid does not hold the new axis and undo() does not
    // know it, so each failure erases it on the spot.
    if (gicsho(model_, &made, &zero, ier)) {
        erase_quietly(model_, made);
        return host::kFailed;
    }
    hulfreep::OwnedList elements, out, in;
    std::vector<int> items;
    if (gircas(model_, &solid_, &four, &elements.handle, ier) ||
        hulfreep::modeller_items(elements.handle, items, ier)) {
        erase_quietly(model_, made);
        return host::kFailed;
    }
    // The anchor is the element before the axis in the solid's list.
    int anchor = items.empty() ? 0 : items.back();
    // With elements 5, 9, 12 and axis 12 the anchor is 9. It is 0 when the axis comes first, and
    // the last element when the axis is not in the list.
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k] == axis_) {
            anchor = k == 0 ? 0 : items[k - 1];
            break;
        }
    // Both lists have nine places: a removal fills the first four with the solid, 0, a count of 1
    // and the element; an insertion fills the last five with the solid, the anchor, 0, the count
    // and the element.
    const std::array<int, 9> removal = {solid_, 0, 1, axis_, 0, 0, 0, 0, 0};
    const std::array<int, 9> insertion = {0, 0, 0, 0, solid_, anchor, 0, 1, made};
    for (std::size_t k = 0; k < 9; ++k)
        if (hulfreep::push_element(&out.handle, removal[k], ier) || hulfreep::push_element(&in.handle, insertion[k], ier)) {
            erase_quietly(model_, made);
            return host::kFailed;
        }
    if (gbmppr(model_, &solid_, &out.handle, &in.handle, ier)) {
        erase_quietly(model_, made);
        return host::kFailed;
    }
    // Recorded between the exchange and the update, so that a failing update in a rebuild lets
    // undo() take the axis out again.
    new_axis_ = made;
    if (gbuexe(model_, &geometry_, ier)) {
        if (rebuild_) return host::kFailed;
        tolerate(ier);
    }
    return host::kOk;
}

void ProfileChange::erase_left_over() {
    // Set before the first erasure, not after the last, because one erased curve is enough to make
    // putting the solid back impossible.
    committed_ = true;
    std::vector<int> olds, news;
    int e = 0;
    // If either list cannot be read, both are treated as empty: a curve left over does less harm
    // than one erased by guess.
    if (hulfreep::modeller_items(old_, olds, &e) || hulfreep::modeller_items(new_, news, &e)) {
        hulfreep::forget_error(&e);
        olds.clear(), news.clear();
    }
    if (solid_ != 0) {
        // One sweep: whichever curves the solid no longer holds after the replacement go, so that
        // neither a curve it took in nor one it gave up is lost or left over.
        std::vector<int> in;
        if (held(in))
            for (const std::vector<int>* list : {&olds, &news})
                for (int x : *list)
                    if (std::find(in.begin(), in.end(), x) == in.end()) erase_quietly(model_, x);
    } else if ((new_count_ == 1 && old_count_ != 1) || replacement_failed_) {
        for (int x : olds) erase_quietly(model_, x);
    } else if (!replacement_failed_ && (rebuild_ || new_count_ < 2)) {
        for (int x : news) erase_quietly(model_, x);
    }
    hulfreep::forget_error(&e);
    if (offset_ > t2_ && axis_ != 0) erase_quietly(model_, axis_);
}

// The profile curves the single swept solid holds now; false when they cannot be read, and then
// nothing may be erased.
bool ProfileChange::held(std::vector<int>& in) {
    in.clear();
    int e = 0, profiles = 0, spines = 0, third = 0, axis = 0, w[7] = {};
    // The conditions stop at the first failure, so the curves are asked for after the solid has
    // been read, and a solid_ of 0 gives false without a call.
    const bool read = solid_ != 0 &&
                      girswe(model_, &solid_, &profiles, &spines, &third, &w[0], &w[1], &w[2], &w[3], &w[4], &axis,
                             &w[5], &w[6], &e) == host::kOk &&
                      hulfreep::modeller_items(profiles, in, &e) == host::kOk;
    // These lists are separate from the members of the class, and are freed whether or not the
    // reading succeeded.
    for (int* list : {&profiles, &spines, &third}) hulfreep::free_list(list);
    hulfreep::forget_error(&e);
    return read;
}

// A failure leaves the solid as it came: the axis and the profile curves put back, the new
// curves and axis that it no longer holds erased.
void ProfileChange::undo() noexcept {
    if (committed_) return;
    int e = 0;
    // The steps of the change are reversed last first: the axis came after the curves, so it goes
    // back before them.
    if (new_axis_ != 0) {
        hulfreep::OwnedList out, in;
        const std::array<int, 9> removal = {solid_, 0, 1, new_axis_, 0, 0, 0, 0, 0};
        const std::array<int, 9> insertion = {0, 0, 0, 0, solid_, 0, 0, 1, axis_};
        bool built = true;
        for (std::size_t k = 0; k < 9 && built; ++k)
            built = !hulfreep::push_element(&out.handle, removal[k], &e) && !hulfreep::push_element(&in.handle, insertion[k], &e);
        // The new axis is erased just when the exchange went through; otherwise the solid still
        // uses it.
        if (built && gbmppr(model_, &solid_, &out.handle, &in.handle, &e) == host::kOk) erase_quietly(model_, new_axis_);
        new_axis_ = 0;
    }
    // The same call as in replace with the two lists swapped, made when the direct exchange had
    // succeeded.
    if (replaced_ && solid_ != 0) gbmppr(model_, &solid_, &new_, &old_, &e);
    replaced_ = false;
    std::vector<int> news;
    std::vector<int> in;
    // With a solid, the new curves go only if its present curves could be read, and those it still
    // holds are spared. Without one, in stays empty and all of new_ is erased.
    if (!hulfreep::modeller_items(new_, news, &e) && (solid_ == 0 || held(in))) {
        for (int x : news)
            if (std::find(in.begin(), in.end(), x) == in.end()) erase_quietly(model_, x);
    }
    // Runs after the curves and the axis are back, so that the geometry is updated to its restored
    // state.
    if (solid_ != 0) gbuexe(model_, &geometry_, &e);
    hulfreep::forget_error(&e);
}

int ProfileChange::link(int section, int* ier) {
    int old = 0;
    const int one = 1;
    if (gj0rrr(model_, &member_, cls_.data(), &old, ier, 8)) return host::kFailed;
    // The member leaves its former section before it joins the new one, both under the relation
    // named by its class.
    if (gj0rdr(model_, &old, cls_.data(), &one, &member_, ier, 8)) return host::kFailed;
    host::Name8 cls;
    if (hulfreep::class_of(model_, section, &cls, ier)) return host::kFailed;
    // With equal classes the new relation is all that is needed; the rest of this method deals
    // with a change of class.
    if (cls == cls_) return gj0rcr(model_, &section, cls_.data(), &one, &member_, ier, 8);
    // The member takes the section's class: the class attribute of a fresh object of it.
    const host::Name8 blank;
    int object = 0;
    if (gj0eci(model_, cls.data(), blank.data(), &object, ier, 8, 8)) return host::kFailed;
    // Erases the helper object on a failure and returns the code of the failed step, taken by
    // value; errors of the erasing go to a local variable.
    auto drop = [&](int code) {
        int e = 0;
        const int zero = 0;
        gj0edx(model_, &object, cls.data(), &zero, &e, 8);
        return host::fail(ier, code);
    };
    // A fresh object has no relation under its class name: nothing to remove.
    int related = 0;
    if (gj0rrr(model_, &section, cls.data(), &related, ier, 8) == host::kOk && related == object &&
        gj0rdr(model_, &section, cls.data(), &one, &object, ier, 8))
        return drop(*ier);
    hulfreep::forget_error(ier);
    if (gmuppl("AEC_MDLR", ier, 8)) return drop(*ier);
    hulfreep::OwnedList values;
    if (ibarid(model_, &object, &one, "CLASS   ", &values.handle, ier, 8)) return drop(*ier);
    int count = 0, address = 0;
    // Gives the count and address of the list's values; they are used in the next call, so values
    // must not be released before it.
    if (egpilc(&values.handle, &count, &address, ier)) return drop(*ier);
    if (ibamid(model_, &member_, &one, "CLASS   ", &count, &address, ier, 8)) return drop(*ier);
    if (gj0rcr(model_, &section, cls.data(), &one, &member_, ier, 8)) return drop(*ier);
    const int zero = 0;
    if (gj0edx(model_, &object, cls.data(), &zero, ier, 8)) return host::kFailed;
    // Updated last, so that cls_ names the new class only once the member really has it.
    cls_ = cls;
    return host::kOk;
}

int ProfileChange::name_solid(int section, int* ier) {
    char text[44], designation[16];
    if (gwrsxi(model_, &section, text, designation, ier, sizeof text, sizeof designation)) return host::kFailed;
    const int three = 3;
    int length = 16;
    if (gumkhn(&three, designation, &length, ier, sizeof designation)) return host::kFailed;
    host::Fixed<72> name(std::string_view(designation, static_cast<std::size_t>(std::clamp(length, 0, 16))));
    // The name was already cut to the real length. The length passed on is at least 1, so an empty
    // designation is given as a single blank.
    length = std::clamp(length, 1, 72);
    // The solid is valid without its name, so a refusal is dropped and the rebuild still succeeds.
    if (gbmide(model_, &geometry_, &solid_, &length, name.data(), ier, name.size())) tolerate(ier);
    return host::kOk;
}

// The settings put back, the library detail erased unless it was the model's own.
int ProfileChange::end(int* ier) {
    int own = 0;
    // Lets the steps below write an error code even when the caller passes no ier.
    int* e = ier ? ier : &own;
    int result = host::kOk;
    if (brp_set_) {
        // Cleared before the attempt: when finish() fails in end(), failed() calls end() again,
        // and the same setting is then not put back twice.
        brp_set_ = false;
        if (gicbrp(model_, &saved_brp_, e)) result = host::kFailed;
    }
    if (property_set_) {
        property_set_ = false;
        const int one = 1;
        // The two words are the opposites of those set in replace. Skipped after an earlier
        // failure, whose code it could overwrite.
        if (result == host::kOk && gmapro(model_, "GEOPARSP", &one, "NOERASE ", "NOMODIF ", e, 8, 8, 8))
            result = host::kFailed;
    }
    // Attempted even after a failure, but then without ier, so that the first error code is the
    // one returned.
    if (axes_.restore(result == host::kOk ? e : nullptr)) result = host::kFailed;
    // A detail that was in the model before, or a rebuild, leaves nothing to erase here.
    if (!rebuild_ && detail_ != 0 && !reused_) erase_quietly(model_, detail_);
    detail_ = 0;
    return result;
}

// The settings put back first and what is left over erased last, once nothing can fail, so that
// a failure can still put the solid back.
int ProfileChange::finish(int* ier) {
    // At this point nothing has been erased for good, so a failure can still go through undo().
    if (end(ier)) return failed(ier);
    erase_left_over();
    return host::kOk;
}

int ProfileChange::failed(int* ier) {
    if (hulfreep::debugging()) {
        std::printf(" >>>%s sort en erreur :  %d\n", rebuild_ ? "sh2rspf " : "sh2prcn ", *ier);
        std::fflush(stdout);
    }
    // Undone while the changed settings are still in force, as they were when the solid was
    // altered; end() follows with its own error variable so that ier keeps the original code.
    undo();
    int e = 0;
    end(&e);
    hulfreep::forget_error(&e);
    return host::kFailed;
}

void ProfileChange::release() noexcept {
    for (int* list : {&old_, &spines_, &third_, &new_, &removal_, &insertion_}) hulfreep::free_list(list);
}

int ProfileChange::change(const char* maplib, bool cmptee, int newsec, int* status, int* ier) {
    if (set_up(ier)) return failed(ier);
    if (hulfreep::class_of(model_, member_, &cls_, ier)) return failed(ier);
    int section = newsec;
    // A newsec of 0 stands for the section the member already has.
    if (section == 0 && gj0rrr(model_, &member_, cls_.data(), &section, ier, 8)) return failed(ier);
    if (read_section(section, ier)) return failed(ier);
    bool use_library = true, found = false;
    int handle = 0;
    const int six = 6;
    if (gilibr(maplib, &handle, &six, ier, 8)) {
        *status = *ier == 6011 ? 1 : 2;
        tolerate(ier);
        // The solid has not been touched yet, so restoring the settings is enough and the call
        // succeeds with its status.
        if (newsec == 0) return end(ier);
        use_library = false;
    }
    char text[44], designation[16];
    if (gwrsxi(model_, &section, text, designation, ier, sizeof text, sizeof designation)) return failed(ier);
    host::Fixed<16> key(std::string_view(designation, 16));
    const int three = 3;
    int key_length = 16;
    if (gumkhn(&three, key.data(), &key_length, ier, key.size())) return failed(ier);
    const std::string_view key_text(key.data(), static_cast<std::size_t>(std::clamp(key_length, 0, 16)));
    int sketch = 0;
    if (use_library) {
        host::Fixed<16> previous, next, candidate;
        int end_flag = 0;
        // Goes through the library's sections one by one, each call continuing from the previous
        // name. The candidate is normalised by gumkhn like the key, while next keeps the spelling
        // the library needs.
        while (end_flag != 1 && !same_name(candidate.raw(), key_text)) {
            if (glsobj("section                 ", previous.data(), next.data(), &end_flag, ier, 24, 16, 16))
                return failed(ier);
            previous = next;
            candidate = next;
            int length = 16;
            if (gumkhn(&three, candidate.data(), &length, ier, candidate.size())) return failed(ier);
        }
        // Tested again after the loop, which also ends on the end flag. The blank test matters for
        // a blank key: it equals the initial candidate and stops the loop before a section is
        // read.
        found = same_name(candidate.raw(), key_text) && !host::rtrim(candidate.raw()).empty();
        next_ = std::string(next.raw());
        if (!found) {
            host::Name8 cls;
            int answer = 0;
            if (hulfreep::class_of(model_, member_, &cls, ier)) return failed(ier);
            if (gj0pto("F8T     ", cls.data(), &answer, ier, 8, 8)) return failed(ier);
            // A sketch is considered only if gj0pto answers for the member's class and the caller
            // set cmptee; when one is found, status stays 0.
            if (answer != 0 && cmptee) {
                if (sh2gsx(model_, &section, &sketch, ier)) return failed(ier);
                if (sketch == 0) *status = 3;
            } else {
                *status = 3;
            }
            if (*status == 3 && newsec == 0) return end(ier);
        }
    }
    // The old curves are read before new ones are made, and after the early returns that need no
    // solid.
    if (read_solid(ier)) return failed(ier);
    if (found) {
        host::Fixed<16> name(next_);
        if (glrdet(model_, name.data(), &detail_, "section                 ", ier, 16, 24)) {
            const int code = *ier;
            tolerate(ier);
            detail_ = 0;
            int ref = 0;
            const int kind = 1000, len = 16;
            // With these three codes the model is searched for an element under the designation;
            // one that is found serves as the detail and is marked so that end() does not erase
            // it.
            if ((code == 6060 || code == 6061 || code == 6062) &&
                girad1(model_, &kind, &len, designation, &ref, ier, sizeof designation) == host::kOk && ref != 0) {
                detail_ = ref;
                reused_ = true;
            } else {
                tolerate(ier);
                *status = 4;
                if (newsec == 0) return end(ier);
            }
        }
    }
    // Order of preference: library detail, then sketch, then the host's contour, which also serves
    // when a newsec was given and the library failed.
    if (detail_ != 0) {
        if (library_curves(ier)) return failed(ier);
    } else if (sketch != 0) {
        if (sketch_curves(sketch, ier)) return failed(ier);
    } else if (host_contour(ier)) {
        return failed(ier);
    }
    // The order is fixed: the first step counts the new curves, replace relies on the counts, and
    // new_axis works on the solid with its new contour.
    if (treat_new_curves(ier) || replace(ier) || new_axis(ier)) return failed(ier);
    if (newsec != 0) {
        if (link(newsec, ier)) return failed(ier);
        if (hulfreep::geometry_element(model_, member_, &geometry_, ier)) return failed(ier);
        const int swept = kSwept, zero = 0;
        // Run on the geometry read again after the relinking; a change that keeps its section
        // skips this step.
        if (sh2npsc(model_, &member_, &geometry_, &swept, &zero, ier)) return failed(ier);
    }
    return finish(ier);
}

int ProfileChange::rebuild(int section, int* ier) {
    if (set_up(ier)) return failed(ier);
    if (hulfreep::class_of(model_, member_, &cls_, ier)) return failed(ier);
    // Evaluated left to right and stopped at the first failure, so each step can rely on the ones
    // before it.
    if (read_section(section, ier) || read_solid(ier) || host_contour(ier) || treat_new_curves(ier) || replace(ier) ||
        new_axis(ier))
        return failed(ier);
    if (hulfreep::geometry_element(model_, member_, &geometry_, ier)) return failed(ier);
    const int swept = kSwept, zero = 0;
    if (sh2npsc(model_, &member_, &geometry_, &swept, &zero, ier)) return failed(ier);
    // Here the relinking comes after sh2npsc, and the naming comes last among the steps that alter
    // the solid.
    if (link(section, ier) || name_solid(section, ier)) return failed(ier);
    return finish(ier);
}

}  // namespace profile_change

// The object lives for this one call; its destructor frees the lists after the outcome is settled.
int hulfreep::rebuild_profile(const int* model, int member, int section, int* ier) {
    profile_change::ProfileChange work(model, member, true);
    return work.rebuild(section, ier);
}

extern "C" {

int sh2cpsf(const int* model, const int* member, const int* newsec, int* ier) {
    *ier = 0;
    std::string library, flag;
    // The default library name, replaced when the module's declarations hold exactly one value for
    // it.
    host::Name8 maplib("CHGPROF");
    if (profile_change::declared("VLKAEC.DATA.QWT.PNX.MAPLIB", "STRING", &library)) maplib = host::Name8(library);
    int cmptee = 0;
    // Accepts .TRUE., TRUE or T in either case; another value, or no declaration, leaves the
    // sketch switched off.
    if (profile_change::declared("VLKAEC.DATA.QWT.PNX.CMPTEE", "LOGICAL", &flag))
        cmptee = host::iequal(flag, ".TRUE.") || host::iequal(flag, "TRUE") || host::iequal(flag, "T") ? 1 : 0;
    int status = 0;
    // The status stays in this routine: its caller learns from the return value and ier whether it
    // failed, not that a section was missing from the library.
    return sh2prcn(model, member, maplib.data(), &cmptee, newsec, &status, ier, maplib.size());
}

int sh2prcn(const int* model, const int* member, const char* maplib, const int* cmptee, const int* newsec,
            int* status, int* ier, std::size_t maplib_len) {
    *ier = 0;
    *status = 0;
    // Brought to eight characters first, because change passes the library name on with a fixed
    // length of 8.
    const host::Name8 library(host::CharArg(maplib, maplib_len).raw());
    profile_change::ProfileChange work(model, *member, false);
    return work.change(library.data(), *cmptee != 0, *newsec, status, ier);
}

}  // extern "C"
