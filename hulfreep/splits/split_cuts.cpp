// The geometric work of one cut in a split: the kept end of a member and its relimited spine,
// the member cut along its spine, and the plate cut through the face its solid is made from.
#include <array>
#include <cmath>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared_topology.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/planar_intersections.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/solid_faces.h"
#include "host/kernel/solid_sections.h"
#include "host/kernel/support_services.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/model/support_boundaries.h"
#include "host/objects/routines.h"
#include "host/ship/cover_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/support_objects.h"
#include "host/ship/work_settings.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"
#include "hulfreep/splits/split_work.h"

namespace {

using Vec = std::array<double, 3>;

// The value 24 appears twice with different meanings: kPlateSolid and kProfileSolid are compared
// with the kind sh2asp gives, kCompositeType with the type girtps gives. They must not stand in
// for each other.
inline constexpr int kPlateSolid = 24, kProfileSolid = 51, kSweptSolid = 23;
inline constexpr int kSurfaceType = 5, kSheetType = 6, kSkinElement = 13, kCompositeType = 24;

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The working frame of a cut: solid mode 2 and the model's own axes with axis mode 0, the saved
// mode and axes set back when it closes (on either way out).
class CutFrame {
public:
    // Construction only notes the pointer and touches nothing in the model. The changes wait for
    // open(), which can report a failure, so the model pointer has to outlive the frame.
    explicit CutFrame(const int* model) : model_(model) {}
    CutFrame(const CutFrame&) = delete;
    CutFrame& operator=(const CutFrame&) = delete;
    ~CutFrame() { close(); }
    // Reads the solid mode before replacing it, so that close() has a value to go back to. Like
    // the modeller calls it chains, it returns nonzero on failure with ier set.
    int open(int* ier) {
        if (girbrp(model_, &mode_, ier)) return host::kFailed;
        const int two = 2;
        if (gicbrp(model_, &two, ier)) return host::kFailed;
        // Set as soon as the solid mode has changed, before the axes are read: if a later step
        // fails, close() still has the mode to put back. axes_ is then still 0 and its restoration
        // is skipped.
        open_ = true;
        if (gircsa(model_, &axes_, ier)) return host::kFailed;
        int own = 0;
        const int zero = 0;
        if (giraxs(model_, &own, ier) || giccax(model_, &own, ier) || gicaxm(model_, &zero, ier)) return host::kFailed;
        return host::kOk;
    }
    // Sets back what open changed; true when a call failed (ier set). The frame stays open until
    // the solid mode is back, so that the failure path tries again.
    int close(int* ier = nullptr) {
        // A second close does nothing. Callers therefore close explicitly to see the error, and
        // the destructor that runs afterwards has no effect.
        if (!open_) return host::kOk;
        int scratch = 0;
        int* e = ier ? ier : &scratch;
        const int one = 1;
        if (gicbrp(model_, &mode_, e)) return host::kFailed;
        open_ = false;
        if (axes_ && giccax(model_, &axes_, e)) return host::kFailed;
        // open() does not read the axis mode, so it goes to the fixed value 1 here and not to a
        // saved one.
        return gicaxm(model_, &one, e);
    }

private:
    const int* model_;
    int mode_ = 0, axes_ = 0;
    bool open_ = false;
};

// The segment arrives as a double because wsddww gives it so, and it is cut to an integer index
// here. Callers ask for order 1 to get a position and order 2 to get the direction of the curve
// there.
int point_at(int curve, double segment, double parameter, int order, Vec* out, int* ier) {
    const int index = static_cast<int>(segment), one = 1;
    return ypreva(&curve, &index, &one, &parameter, &order, out->data(), ier);
}

// The spine of a member's swept solid (0 when the solid has not exactly one), with the solid.
int member_spine(const int* model, int part, int* representation, int* solid, int* spine, int* ier) {
    *spine = *solid = 0;
    if (hulfreep::geometry_element(model, part, representation, ier)) return host::kFailed;
    const int swept = kSweptSolid;
    if (sh2rsop(model, representation, &swept, solid, ier)) return host::kFailed;
    // No swept solid is not a failure: the result is success with *spine at 0, and callers must
    // test for that.
    if (*solid == 0) return host::kOk;
    int profiles = 0, spines = 0, third = 0, axis = 0, w[7] = {};
    if (girswe(model, solid, &profiles, &spines, &third, &axis, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], ier))
        return host::kFailed;
    std::vector<int> curves;
    // The status is held back so that the three lists are freed before a failed read returns.
    const int read = hulfreep::modeller_items(spines, curves, ier);
    for (int* list : {&profiles, &spines, &third}) hulfreep::free_list(list);
    if (read) return host::kFailed;
    // With two curves, or none, *spine keeps the 0 set at the start, and the callers then leave
    // the member uncut.
    if (curves.size() == 1) *spine = curves.front();
    return host::kOk;
}

// Erases quietly: the error goes to a local word, so failure paths can call this without losing
// their own ier. The handle is zeroed, which makes a repeated call on the same variable harmless.
void erase_cut_element(const int* model, int* element) {
    if (*element == 0) return;
    int e = 0;
    gieras(model, element, &e);
    *element = 0;
}


// The face a plate's solid is made from, built in a cut frame, with what its solid is extruded
// by. drop() erases the face when it was built; release() the temporaries.
struct PlateFace {
    PlateFace(const int* m, int r) : model(m), representation(r) {}
    PlateFace(const PlateFace&) = delete;
    PlateFace& operator=(const PlateFace&) = delete;
    // Only the temporaries go with the struct. A face that was built outlives it unless drop() or
    // erase_trial_face() has been called.
    ~PlateFace() { release(); }

    // kind stays another than 24 and 51, with no face, for a solid that has none.
    int build(int* ier) {
        int transformation = 0, extra = 0;
        if (hulfreep::current_transformation(model, &transformation, &extra, &made_transformation, ier))
            return host::kFailed;
        int value = 0;
        if (sh2asp(model, &representation, &kind, &solid, &extra1, &extra2, &value, ier)) return host::kFailed;
        // The two extra elements from sh2asp are not needed for a cut. Each one present is erased
        // after gicctr has been called with the current transformation, and both handles are
        // zeroed below so that drop() does not erase them again.
        for (int* e : {&extra1, &extra2})
            if (*e && (gicctr(model, &transformation, &extra, ier) || gieras(model, e, ier))) return host::kFailed;
        extra1 = extra2 = 0;
        const int face_mode = 1;
        if (kind == kPlateSolid) {
            int ncurves = 0, ncontours = 0, word = 0;
            std::array<double, 9> base{};
            double t[5] = {};
            if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return host::kFailed;
            // Kept in the struct because sh2cfl passes the same value on when it makes the new
            // plate solid.
            tolerance = t[4];
            // The first call gives the counts, the second fills arrays of those sizes, so their
            // order is fixed. The base plane's nine numbers also come from the first.
            if (girsct(model, &representation, &solid, &ncurves, base.data(), &word, &ncontours, ier))
                return host::kFailed;
            // At least one element is allocated, so data() points at real storage even when a
            // count is 0.
            std::vector<int> counts(static_cast<std::size_t>(std::max(ncontours, 1))),
                curves(static_cast<std::size_t>(std::max(ncurves, 1)));
            if (girspm(model, &representation, &solid, &ncontours, counts.data(), curves.data(), direction.data(),
                       end1.data(), end2.data(), &tolerance, &word, ier))
                return host::kFailed;
            if (giwpln(model, base.data(), &base_plane, ier)) return host::kFailed;
            // The face is built from duplicates, which leaves the solid's own curves alone. Each
            // duplicate is recorded as soon as it exists, so release() can erase those already
            // made if a later one fails.
            for (int i = 0; i < ncurves; ++i) {
                int c = 0;
                if (hulfreep::conv_sh2gdup(model, &curves[static_cast<std::size_t>(i)], &c, ier)) return host::kFailed;
                copies.push_back(c);
            }
            int n = static_cast<int>(copies.size());
            if (hulfreep::conv_sh2wfsk(model, &base_plane, &n, copies.data(), &face_mode, &face, ier))
                return host::kFailed;
            face_built = true;
            // The duplicates have served once the face exists. The base plane stays until
            // release(), and erase_trial_face relies on that when it skips it.
            for (int& c : copies) erase_cut_element(model, &c);
            copies.clear();
        } else if (kind == kProfileSolid) {
            // The two lengths and two limits read here are what sh2cfl needs to extrude the cut
            // piece in the same way as the old solid.
            int profile = 0;
            if (girsof(model, &representation, &solid, &profile, &length1, &length2, &limit1, &limit2, ier))
                return host::kFailed;
            int type = 0, form = 0;
            if (girtps(model, &profile, &type, &form, ier)) return host::kFailed;
            // A surface or sheet profile gets a face made over it with no bounding curves: count 0
            // and a null list.
            if (type == kSurfaceType || type == kSheetType) {
                const int none = 0;
                if (hulfreep::conv_sh2wfsk(model, &profile, &none, nullptr, &face_mode, &face, ier))
                    return host::kFailed;
                face_built = true;
            } else {
                // Here the face is the solid's own profile. face_built stays false, which keeps
                // drop() from erasing an element that belongs to the model.
                face = profile;
            }
        }
        return host::kOk;
    }
    // Erases the face only if build made it, then clears the flag so that a second call leaves it
    // alone.
    void drop() {
        for (int* e : {&extra1, &extra2}) erase_cut_element(model, e);
        if (face_built) hulfreep::erase_owned_quietly(model, &face);
        face_built = false;
    }
    // May run more than once, as it does when sh2cfl calls it and the destructor follows: the list
    // is emptied and the plane's handle zeroed the first time.
    void release() {
        for (int& c : copies) erase_cut_element(model, &c);
        copies.clear();
        erase_cut_element(model, &base_plane);
    }

    const int* model;
    int representation;
    // Handles are 0 when there is no such element. face alone does not tell who owns it;
    // face_built does.
    int kind = 0, solid = 0, extra1 = 0, extra2 = 0, base_plane = 0, face = 0;
    bool face_built = false;
    std::vector<int> copies;
    // end1, end2, direction and tolerance are filled for kind 24, the lengths and limits for kind
    // 51. Code that uses them must check kind first.
    std::array<double, 9> end1{}, end2{};
    Vec direction{};
    double tolerance = 0, length1 = 0, length2 = 0;
    int limit1 = 0, limit2 = 0;
    // The transformation build made when none was current (0: none made).
    int made_transformation = 0;
};

// A piece of a face cut erased with its boundary (the face it was cut from keeps its basis).
void erase_piece(const int* model, int* piece) {
    if (*piece == 0) return;
    const host::KeptError kept_error;
    int descriptor[3] = {}, e = 0;
    const void* anchor = host::table_anchor();
    std::vector<int> boundary;
    // The boundary has to be read while the piece still exists, and copied before giares gives the
    // table back. descriptor[0] is the table (0 for none), descriptor[1] an offset and
    // descriptor[2] the count: with offset 10 and count 3, the items are entries 11 to 13.
    if (!gsfgbd(model, piece, anchor, descriptor, &e) && descriptor[0]) {
        const int* items = host::table_at<int>(anchor, descriptor[1] + 1, sizeof(int));
        boundary.assign(items, items + descriptor[2]);
        giares(&descriptor[0], &e);
    }
    // The piece goes first, then the curves that bounded it.
    erase_cut_element(model, piece);
    for (int& b : boundary) erase_cut_element(model, &b);
}

// A face built for a trial erased with all it is made of (its faces' bases and boundaries), and
// the transformation made for it.
void erase_trial_face(const int* model, PlateFace& f) {
    const host::KeptError kept_error;
    // No face was built, so f.face may be the model's own profile and must stay. Only the
    // transformation made by build is ours to erase.
    if (!f.face_built) {
        erase_cut_element(model, &f.made_transformation);
        return;
    }
    std::vector<int> parts;
    int faces = 0, senses = 0, third = 0, e = 0;
    std::vector<int> items;
    // The bases and boundaries are gathered before drop(), since the face can no longer be asked
    // for them once it is erased.
    if (!gsfisk(model, &f.face, &faces, &senses, &third, &e) && !hulfreep::modeller_items(faces, items, &e))
        for (int face : items) {
            int base = 0, base_type = 0, descriptor[3] = {};
            const void* anchor = host::table_anchor();
            if (!gsfgbd(model, &face, anchor, descriptor, &e) && descriptor[0]) {
                const int* at = host::table_at<int>(anchor, descriptor[1] + 1, sizeof(int));
                parts.insert(parts.end(), at, at + descriptor[2]);
                giares(&descriptor[0], &e);
            }
            if (!girbas(model, &face, &base, &base_type, &e) && base) parts.push_back(base);
        }
    for (int* list : {&faces, &senses, &third}) hulfreep::free_list(list);
    // A failed read is not reported: the erasure goes on with the parts found so far.
    hulfreep::forget_error(&e);
    f.drop();
    // The base plane can turn up among the bases, but f still holds its handle and erases it in
    // release(). Erasing it here too would do so twice.
    for (int& p : parts)
        if (p != f.base_plane) erase_cut_element(model, &p);
    erase_cut_element(model, &f.made_transformation);
}

}  // namespace

namespace hulfreep {

// Tries each cutter on a face built for the purpose and erases all the results. *both turns false
// at the first cutter that leaves nothing on its kept side: with 2 pieces kept by the first and 0
// by the second it is false, and with 0 from the first the second is not tried.
int plate_keeps_both_sides(const int* model, int representation, const std::array<int, 2>& cutters,
                           const std::array<int, 2>& signs, bool* both, int* ier) {
    *both = true;
    CutFrame frame(model);
    PlateFace f(model, representation);
    int kept = 0, removed = 0;
    // Pieces of both lists are erased, kept and removed alike, because the cuts are trials. Errors
    // are dropped so that the cleanup reaches the second list.
    auto drop_pieces = [&] {
        for (int* list : {&kept, &removed}) {
            std::vector<int> pieces;
            int e = 0;
            if (*list && !hulfreep::modeller_items(*list, pieces, &e))
                for (int& p : pieces) erase_piece(model, &p);
            hulfreep::forget_error(&e);
            hulfreep::free_list(list);
        }
    };
    auto failed = [&] {
        const host::KeptError kept_error;
        frame.close();
        drop_pieces();
        erase_trial_face(model, f);
        return host::kFailed;
    };
    if (frame.open(ier) || f.build(ier)) return failed();
    // For another kind of solid there is no face to try, and *both stays true.
    if (f.kind == kPlateSolid || f.kind == kProfileSolid) {
        const int with_limits = 1;
        for (std::size_t k = 0; k < 2 && *both; ++k) {
            if (gskrks(model, &f.face, &cutters[k], &signs[k], &with_limits, &kept, &removed, ier)) return failed();
            int count = 0;
            // A list handle of 0 counts as no piece at all.
            if (kept && hulfreep::list_count(kept, &count, ier)) return failed();
            *both = count > 0;
            // Must come before the next turn, where gskrks writes new handles over these two.
            drop_pieces();
        }
    }
    // The frame is closed before the trial face goes; a failure here still erases it through
    // failed().
    if (frame.close(ier)) return failed();
    erase_trial_face(model, f);
    return host::kOk;
}

}  // namespace hulfreep

extern "C" {


// Works in two directions. With a nonzero *sign the kept ends are derived from it; with *sign 0
// the caller gives *mend and the sign is derived. *cend is the end on the spine curve, *mend the
// end on the member, and they differ when the curve runs the other way. *relim is a new shortened
// copy; *spine is the solid's own curve.
int sh2fse(const int* model, const int* part, const int* cutter, int* sign, int* mend, int* cend, int* spine,
           int* relim, int* ier) {
    *ier = 0;
    *relim = 0;
    CutFrame frame(model);
    int point = 0, copy = 0;
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2fse sort en erreur :", *ier);
        const host::KeptError kept;
        frame.close();
        erase_cut_element(model, &point);
        // The relimited curve may be the copy itself under the same handle. It is then the result
        // and must not be erased.
        if (copy != *relim) erase_cut_element(model, &copy);
        return host::kFailed;
    };
    if (frame.open(ier)) return failed();
    host::Name8 cls{}, type{}, word{};
    if (gj0erx(model, part, cls.data(), type.data(), ier, 8, 8) ||
        f8vtyp(model, part, cls.data(), word.data(), ier, 8, 8))
        return failed();
    int representation = 0, solid = 0, found = 0;
    if (member_spine(model, *part, &representation, &solid, &found, ier)) return failed();
    // Without a single spine the call succeeds with *relim 0 and leaves *spine, *mend and *cend as
    // they came in, so the caller has to set *spine to 0 beforehand.
    if (found == 0) return frame.close(ier) ? failed() : host::kOk;
    *spine = found;

    // A straight member whose spine starts at its second extremity runs the other way.
    bool reversed = false;
    // The comparison is on all eight characters, so the two trailing blanks count.
    if (word.raw() == "LINEAR  ") {
        Vec e1{}, e2{}, s{};
        const int two = 2, five = 5;
        if (gwrext(model, &representation, &two, &five, e1.data(), e2.data(), ier) ||
            point_at(found, 1, 0.0, 1, &s, ier))
            return failed();
        const Vec d1{e1[0] - s[0], e1[1] - s[1], e1[2] - s[2]}, d2{e2[0] - s[0], e2[1] - s[1], e2[2] - s[2]};
        // Compares squared distances from the spine's start. With the start at (0,0,0), the first
        // extremity at (10,0,0) and the second at (0,0,0), 100 >= 0 makes it reversed. A tie also
        // counts as reversed.
        reversed = dot(d1, d1) >= dot(d2, d2);
    }

    double distance = 0, o1 = 0, o2 = 0, segment = 0, parameter = 0;
    // Finds where the spine comes nearest to the cutter. The segment and parameter belong to the
    // second argument, the spine; the distance itself is not tested here.
    if (wsddww(cutter, &found, &distance, &o1, &o2, &segment, &parameter, ier)) return failed();
    Vec x{}, t{}, origin{}, n{};
    int ref = 0;
    if (point_at(found, segment, parameter, 1, &x, ier) || point_at(found, segment, parameter, 2, &t, ier) ||
        giucnz(cutter, &ref, ier) || cnpsin(&ref, origin.data(), n.data(), ier))
        return failed();
    // Positive when the spine runs the same way as the cutter's normal at the crossing.
    const double d = dot(t, n);
    // With *sign 1 and d 0.8 the product is positive, so curve end 2 is kept; on a reversed member
    // that is member end 3 - 2 = 1. A product of 0 gives curve end 1.
    if (*sign != 0) {
        *cend = *sign * d > 0 ? 2 : 1;
        *mend = reversed ? 3 - *cend : *cend;
    } else {
        *cend = reversed ? 3 - *mend : *mend;
        // The inverse of the branch above for any nonzero d: keeping end 1 with d 0.8 gives sign
        // -1, and -1 * 0.8 is negative, which leads back to end 1.
        if (*cend == 1)
            *sign = d >= 0 ? -1 : 1;
        else
            *sign = d >= 0 ? 1 : -1;
    }
    // x goes in as the point where the spine meets the cutter and may come back moved along the
    // spine. It must be final before the point element is made from it.
    if (sh2csl(model, part, cutter, sign, &found, cend, x.data(), ier)) return failed();

    // The copy is what gets shortened, since the solid is still built on the original spine until
    // sh2cfp exchanges them.
    if (giwpt(model, x.data(), &point, ier) || hulfreep::conv_sh2gdup(model, &found, &copy, ier)) return failed();
    const int at_end = 2, towards = *cend == 2 ? 1 : -1;
    const double none[3] = {0, 0, 0};
    if (hulfreep::conv_sh2rlmp(model, &copy, &point, &at_end, &copy, none, &towards, relim, ier)) return failed();
    if (frame.close(ier)) return failed();
    erase_cut_element(model, &point);
    if (copy != *relim) erase_cut_element(model, &copy);
    return host::kOk;
}

// Moves the split point so that the kept spine reaches past an oblique cut. Each edge that meets
// the cutter is carried over to the spine by a plane made at the meeting point, and the outermost
// position is taken. point is both input and output and keeps its value when no edge counts.
int sh2csl(const int* model, const int* part, const int* cutter, const int* sign, const int* spine,
           const int* cend, double* point, int* ier) {
    (void)sign;
    *ier = 0;
    int faces = 0, edges = 0, mark = 0, plane = 0;
    auto release = [&] {
        erase_cut_element(model, &plane);
        erase_cut_element(model, &mark);
        hulfreep::free_list(&faces);
    };
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2csl sort en erreur :", *ier);
        const host::KeptError kept;
        release();
        int e = 0;
        if (edges) hulfreep::conv_sh2dpsw(model, &edges, &e);
        return host::kFailed;
    };
    double t[5] = {};
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return failed();
    // The extremes start reversed, so the first position found replaces both, provided it lies
    // between -t[2] and t[2].
    double least = t[2], greatest = -t[2];
    std::array<double, 2> at_least{}, at_greatest{};
    bool crossed = false;

    int representation = 0;
    if (hulfreep::geometry_element(model, *part, &representation, ier) || girtof(model, &representation, &faces, ier))
        return failed();
    int size = 0, count = 0;
    // With no face list count stays 0, the loops do not run and the point is left as given.
    if (faces && gusinf(&faces, &size, &count, ier)) return failed();
    for (int i = 1; i <= count; ++i) {
        std::array<unsigned char, 8> entry{};
        if (gusrea(&faces, &i, entry.data(), ier)) return failed();
        int face = host::handle_of(entry.data());
        // An entry is eight bytes: the face's handle, then a big-endian 32-bit word at offset 4.
        // Faces whose word is not 3 are passed over.
        if (host::load_be32(entry.data() + 4) != 3u) continue;
        int skin = 0, list = 0;
        const int one = 1;
        if (girrsk(model, &representation, &face, &one, &one, &skin, ier)) return failed();
        if (skin == 0) continue;
        if (gcwked(model, &skin, &list, ier)) return failed();
        std::vector<int> found;
        // The edges are copied out and the list freed before the status is looked at, so a failed
        // read does not leave it behind.
        const int read = hulfreep::modeller_items(list, found, ier);
        hulfreep::free_list(&list);
        if (read) return failed();
        for (int edge : found)
            if (hulfreep::push_element(&edges, edge, ier)) return failed();
    }
    hulfreep::free_list(&faces);

    std::vector<int> collected;
    if (hulfreep::modeller_items(edges, collected, ier)) return failed();
    for (int edge : collected) {
        double d = 0, o1 = 0, o2 = 0, segment = 0, parameter = 0;
        if (wsddww(cutter, &edge, &d, &o1, &o2, &segment, &parameter, ier)) return failed();
        // An edge whose nearest distance to the cutter is t[0] or more does not meet it and has no
        // say in the split point.
        if (d >= t[0]) continue;
        Vec y{};
        // mark and plane live for one turn of the loop. They are declared outside it so that
        // release() can erase them if a call fails halfway.
        if (point_at(edge, segment, parameter, 1, &y, ier) || giwpt(model, y.data(), &mark, ier) ||
            gspnel(model, &mark, &edge, &plane, ier))
            return failed();
        double ds = 0, s1 = 0, s2 = 0, sseg = 0, spar = 0;
        if (plane && wsddww(&plane, spine, &ds, &s1, &s2, &sseg, &spar, ier)) return failed();
        if (plane && ds < t[0]) {
            // Segment and parameter are added to rank places along the spine: segment 2 at 0.25
            // gives 2.25, beyond segment 1 at 0.9 with 1.9. The pair is kept as well, because
            // point_at needs the two apart.
            const double position = sseg + spar;
            // This test and the next are independent: the first position found has to set both
            // extremes.
            if (position > greatest) greatest = position, at_greatest = {sseg, spar}, crossed = true;
            if (position < least) least = position, at_least = {sseg, spar}, crossed = true;
        }
        erase_cut_element(model, &plane);
        erase_cut_element(model, &mark);
    }
    // edges is zeroed on either outcome, since failed() would otherwise hand the same list to
    // conv_sh2dpsw a second time.
    if (edges && hulfreep::conv_sh2dpsw(model, &edges, ier)) {
        edges = 0;
        return failed();
    }
    edges = 0;
    // No edge reaches the plane: the split point stays where the spine meets it.
    if (!crossed) return host::kOk;
    // Keeping end 2 means keeping the spine from the split point onwards, so the least position
    // covers all the crossings; for end 1 it is the greatest. With crossings at 1.9 and 2.25, end
    // 2 starts at 1.9 and end 1 stops at 2.25.
    const auto& at = *cend == 2 ? at_least : at_greatest;
    Vec p{};
    if (point_at(*spine, at[0], at[1], 1, &p, ier)) return failed();
    // Written only after the evaluation succeeded, so a failure leaves the caller's point as it
    // was.
    for (int k = 0; k < 3; ++k) point[k] = p[k];
    return host::kOk;
}

// Cuts the member by exchanging the spine in its swept solid for the shortened one from sh2fse,
// then gives the cut end the cutter as its limit. *sign and *mend pass through sh2fse, so the one
// that was derived is handed back to the caller.
int sh2cfp(const int* model, const int* part, const int* cutter, int* sign, int* mend, int* ier) {
    *ier = 0;
    CutFrame frame(model);
    std::array<int, 4> limits{};  // (1, 1), (1, 2), (2, 1), (2, 2)
    int removal = 0, insertion = 0, construction = 0, relim = 0;
    bool parameters_set = false;
    const int one = 1;
    auto release = [&] {
        for (int* list : {&removal, &insertion, &construction}) hulfreep::free_list(list);
        for (int& limit : limits) erase_cut_element(model, &limit);
    };
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2cfp sort en erreur :", *ier);
        const host::KeptError kept;
        int e = 0;
        frame.close();
        if (parameters_set) gmapro(model, "GEOPARSP", &one, "NOERASE ", "NOMODIF ", &e, 8, 8, 8);
        release();
        return host::kFailed;
    };
    if (frame.open(ier)) return failed();
    // The limits are read before the solid is touched and put back after its regeneration. End and
    // kind map to 2 * (end - 1) + kind - 1, so end 2, kind 1 is entry 2.
    for (int end = 1; end <= 2; ++end)
        for (int kind = 1; kind <= 2; ++kind)
            if (gj7ferp(model, part, &end, &kind, &limits[static_cast<std::size_t>(2 * (end - 1) + kind - 1)], ier))
                return failed();
    int cend = 0, spine = 0;
    if (sh2fse(model, part, cutter, sign, mend, &cend, &spine, &relim, ier)) return failed();
    int representation = 0, solid = 0, found = 0;
    // Asked again because sh2fse returns the spine but not the representation and solid needed
    // below.
    if (member_spine(model, *part, &representation, &solid, &found, ier)) return failed();
    // A member without a single spine has nothing to cut along.
    if (spine == 0 || relim == 0) {
        release();
        return frame.close(ier) ? failed() : host::kOk;
    }
    // The eights are the lengths of the three words, so each must stay eight characters long with
    // its blanks. The restoring calls pass the last two words in the opposite order.
    if (gmapro(model, "GEOPARSP", &one, "NOMODIF ", "NOERASE ", ier, 8, 8, 8)) return failed();
    parameters_set = true;

    const int inputs = 4;
    if (gircas(model, &solid, &inputs, &construction, ier)) return failed();
    std::vector<int> elements;
    if (hulfreep::modeller_items(construction, elements, ier)) return failed();
    // Finds the element just before the spine: in {11, 12, 13} with spine 12 it is 11. It stays 0
    // when the spine comes first, and ends as the last element if the spine is not in the list.
    int previous = 0;
    for (int e : elements) {
        if (e == spine) break;
        previous = e;
    }
    // The two lists describe one exchange and their word order matters: the removal names the old
    // spine, the insertion names the new one with the element it follows, so relim takes the old
    // spine's place.
    for (int v : {solid, 2, 1, spine, 0, 0, 0, 0, 0})
        if (hulfreep::push_element(&removal, v, ier)) return failed();
    for (int v : {0, 0, 0, 0, solid, previous, 2, 1, relim})
        if (hulfreep::push_element(&insertion, v, ier)) return failed();
    if (gbmppr(model, &solid, &removal, &insertion, ier)) return failed();
    for (int* list : {&removal, &insertion, &construction}) hulfreep::free_list(list);

    // The member stands with its new spine even when its regeneration or the old spine's erasure
    // is refused: the refusal drops its error only, not the split's work before the cut.
    if (gbuexe(model, &representation, ier)) hulfreep::forget_error(ier);
    // The old spine can go only now that the solid has been given the new one.
    if (gieras(model, &spine, ier)) hulfreep::forget_error(ier);

    for (int end = 1; end <= 2; ++end)
        for (int kind = 1; kind <= 2; ++kind) {
            const int limit = limits[static_cast<std::size_t>(2 * (end - 1) + kind - 1)];
            if (limit && gj7fewp(model, part, &end, &kind, &limit, ier)) return failed();
        }
    // The cut end is the one not kept: keeping end 1 cuts end 2. This comes after the old limits
    // are put back, so the cutter replaces whatever they set there for both kinds.
    const int cut = 3 - *mend;
    for (int kind = 1; kind <= 2; ++kind)
        if (gj7fedp(model, part, &cut, &kind, ier) || gj7fewp(model, part, &cut, &kind, cutter, ier)) return failed();

    if (frame.close(ier)) return failed();
    // Cleared before the call, so that failed() does not make the same call again if this one is
    // refused.
    parameters_set = false;
    if (gmapro(model, "GEOPARSP", &one, "NOERASE ", "NOMODIF ", ier, 8, 8, 8)) return failed();
    release();
    return host::kOk;
}

// Cuts the face the plate's solid is made from, makes a new solid from the kept piece with the old
// direction and ends or lengths, and exchanges the two. The plate's representation stays the same
// element.
int sh2cfl(const int* model, const int* representation, const int* sign, const int* cutter, int* ier) {
    *ier = 0;
    CutFrame frame(model);
    PlateFace f(model, *representation);
    int kept = 0, removed = 0, solid_made = 0;
    // Frees temporaries but not the built face, which has to last until drop() at the end or on
    // failure.
    auto release = [&] {
        f.release();
        for (int* list : {&kept, &removed}) hulfreep::free_list(list);
    };
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2cfl sort en erreur :", *ier);
        const host::KeptError kept_error;
        frame.close();
        f.drop();
        release();
        return host::kFailed;
    };
    if (frame.open(ier) || f.build(ier)) return failed();
    if (f.kind != kPlateSolid && f.kind != kProfileSolid) {
        // No face to cut for another kind of solid: the plate keeps it as it is.
        release();
        return frame.close(ier) ? failed() : host::kOk;
    }
    // References and not copies: if a call changes either handle, f sees it, and drop() works on
    // the current one.
    int& face = f.face;
    int& solid = f.solid;

    // Only the first piece on the kept side stays.
    const int with_limits = 1;
    if (gskrks(model, &face, cutter, sign, &with_limits, &kept, &removed, ier)) return failed();
    std::vector<int> pieces, others;
    if (hulfreep::modeller_items(removed, others, ier) || hulfreep::modeller_items(kept, pieces, ier)) return failed();
    for (int& p : others) hulfreep::erase_owned_quietly(model, &p);
    // Starts at 1 to spare the first piece: with three kept pieces, the second and third are
    // erased.
    for (std::size_t i = 1; i < pieces.size(); ++i) hulfreep::erase_owned_quietly(model, &pieces[i]);
    for (int* list : {&kept, &removed}) hulfreep::free_list(list);
    int piece = pieces.empty() ? 0 : pieces.front();
    // Nothing on the kept side is an error, naming the face that was cut; a solid could not be
    // made without a piece.
    if (piece == 0) {
        *ier = host::post_error(host::kernel::solids::kNoComponent, {}, {face, 0});
        return failed();
    }

    // This kind of solid is made from curves, so the piece is taken back to its boundary. The
    // other kind is made from the piece directly.
    if (f.kind == kPlateSolid) {
        int descriptor[3] = {};
        const void* anchor = host::table_anchor();
        if (gsfgbd(model, &piece, anchor, descriptor, ier)) return failed();
        std::vector<int> boundary;
        if (descriptor[0]) {
            const int* items = host::table_at<int>(anchor, descriptor[1] + 1, sizeof(int));
            boundary.assign(items, items + descriptor[2]);
            int e = 0;
            giares(&descriptor[0], &e);
        }
        int type = 0, form = 0;
        if (girtps(model, &piece, &type, &form, ier)) return failed();
        if (type == kSkinElement)
            for (int& b : boundary)
                if (gscici(model, &b, &piece, ier)) return failed();
        // Composite curves are replaced by their members, since gcwspm gets a plain list: one
        // simple curve and a composite of three give four entries.
        std::vector<int> flat;
        for (int b : boundary) {
            if (girtps(model, &b, &type, &form, ier)) return failed();
            if (type != kCompositeType) {
                flat.push_back(b);
                continue;
            }
            int n = 0;
            if (gsntcc(model, &b, &n, ier)) return failed();
            std::vector<int> members(static_cast<std::size_t>(std::max(n, 1)));
            if (gsctcc(model, &b, &n, members.data(), ier)) return failed();
            // Only n members are taken, as the array has one element even when n is 0. The
            // composite is erased after its members have been read.
            flat.insert(flat.end(), members.begin(), members.begin() + n);
            if (gieras(model, &b, ier)) return failed();
        }
        int n = static_cast<int>(flat.size());
        if (gcwspm(model, &n, flat.data(), f.direction.data(), f.end1.data(), f.end2.data(), &f.tolerance, &solid_made, ier))
            return failed();
        // The new solid was made from the curves in flat, so the piece itself is no longer needed.
        hulfreep::erase_owned_quietly(model, &piece);
    } else {
        // The piece is the new solid's profile here, so it is hidden and not erased as in the
        // other branch.
        if (gcwsof(model, &piece, &f.length1, &f.length2, &f.limit1, &f.limit2, &solid_made, ier)) return failed();
        const int hidden = 0;
        if (hulfreep::conv_sh2visk(model, &piece, &hidden, ier)) return failed();
    }

    int owner = 0, body = 0, work = 0, o2 = 0, o3 = 0, o4 = 0, o5 = 0;
    // gj7fpmf receives both the old solid and the new one, so solid_made may be erased only after
    // it has succeeded.
    if (gj2pre(model, representation, &owner, ier) || girbrn(model, &solid, &body, &work, ier) ||
        gj7fpmf(model, &owner, representation, &solid, &o2, &o3, &o4, &solid_made, &o5, ier))
        return failed();
    hulfreep::erase_owned_quietly(model, &solid_made);
    if (frame.close(ier)) return failed();
    // Erases the face if build made it; a profile taken straight from the old solid is left alone.
    f.drop();
    release();
    return host::kOk;
}

}  // extern "C"
