// A face brought back onto its web's free edge after the web changed (its trace moved, or its
// four-sided contour rebuilt, or the face moved as a whole), and a member's trace brought up to
// date from its own placement; both apply the part's ends again.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/distances.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "host/ship/face_services.h"
#include "host/ship/face_updates.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/value_pile.h"

namespace {

using Xyz = std::array<double, 3>;

constexpr double kLongSideFaceUpdate = 50000.0;
// Element types as element_type gives them. plate_web tries to turn the last two into a line, and
// a composite that is not straight into an arc.
constexpr int kLineTypeFaceUpdate = 2, kCircleTypeFaceUpdate = 3, kCompositeTypeFaceUpdate = 24;

// The temporary elements of one call: each erased at the end, on success and on failure.
class Temporaries {
  public:
    explicit Temporaries(const int* model) : model_(model) {}
    // A copy would hold the same elements and erase them a second time in its destructor.
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;
    ~Temporaries() { clear(); }
    // A 0 is ignored, so a caller can push what a host call gave without asking whether there was
    // an element.
    void push(int e) {
        if (e) held_.push_back(e);
    }
    // Erases one now; one the host refuses to erase stays for the end.
    int erase(int e, int* ier) {
        if (!e) return host::kOk;
        if (gieras(model_, &e, ier)) return host::kFailed;
        // Without this the destructor would try to erase the element again. An element that was
        // never pushed can be erased through here as well.
        std::erase(held_, e);
        return host::kOk;
    }
    // Erases them all, the last made first; gives the first refusal, trying every one.
    int erase_all(int* ier) {
        // An element leaves the list before its erase is tried, so the loop ends even when the
        // host refuses them all. The refusal goes into a code of its own first; a later one cannot
        // replace the code of the first.
        int failed = host::kOk;
        while (!held_.empty()) {
            int e = held_.back(), own = 0;
            held_.pop_back();
            if (gieras(model_, &e, &own) && !failed) {
                failed = host::kFailed;
                *ier = own;
            }
        }
        return failed;
    }
    void clear() {
        int scratch = 0;
        erase_all(&scratch);
    }

  private:
    const int* model_;
    std::vector<int> held_;
};

// The three stacks an end read gives, with its end-type word and integer.
struct EndRead {
    // The destructor frees the stacks, so they last as long as the EndRead and go on an early
    // return too.
    int value = 0;
    host::Name8 type;
    int stacks[3] = {};
    ~EndRead() {
        for (int& s : stacks) hulparts::free_stack(&s);
    }
};

// The model's current transformation setting, put back once a transformation was made.
struct TransformSetting {
    const int* model;
    int transformation = 0, extra = 0, element = 0;
    bool read = false;
    explicit TransformSetting(const int* m) : model(m) {}
    int save(int* ier) {
        // The setting is read once until restore. A second read, after a transformation has been
        // made, could take that one for the caller's.
        if (read) return host::kOk;
        if (girctr(model, &transformation, &extra, ier)) return host::kFailed;
        read = true;
        return host::kOk;
    }
    // A transformation of twelve values (in place of one made before).
    int make(const double* values, int* ier) {
        // The caller's setting is saved before the new transformation exists, and the one made
        // before is erased. At most one element is held at a time; if either step fails, nothing
        // is made.
        if (save(ier) || drop(ier)) return host::kFailed;
        const host::Fixed<72> blank;
        const int zero = 0;
        return giwtra(model, blank.data(), &zero, values, &element, ier, blank.size());
    }
    int restore(int* ier) {
        // Nothing is put back when both saved values are 0. If the host refuses, read stays true
        // and the destructor tries once more; after a success the next make saves afresh.
        if (read && (transformation || extra) && gicctr(model, &transformation, &extra, ier)) return host::kFailed;
        read = false;
        return host::kOk;
    }
    int drop(int* ier) {
        if (!element) return host::kOk;
        if (gieras(model, &element, ier)) return host::kFailed;
        element = 0;
        return host::kOk;
    }
    ~TransformSetting() {
        int scratch = 0;
        if (element) gieras(model, &element, &scratch);
        if (read && (transformation || extra)) gicctr(model, &transformation, &extra, &scratch);
    }
};

// Twelve values: the nine of an identity matrix, then the shift. A move by (0, 0, 5) gives 1 0 0,
// 0 1 0, 0 0 1, 0 0 5.
void identity_moved_by(const Xyz& t, double* values) {
    const double v[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, t[0], t[1], t[2]};
    std::copy(v, v + 12, values);
}

int point_xyz(const int* model, int point, Xyz* out, int* ier) {
    unsigned char w[24];
    const int three = 3;
    if (girmat(model, &point, &three, w, ier)) return host::kFailed;
    // The host hands over three big-endian reals of eight bytes each, at 0, 8 and 16.
    for (std::size_t i = 0; i < 3; ++i) (*out)[i] = host::load_be_f64(w + 8 * i);
    return host::kOk;
}

int element_type(const int* model, int e, int* type, int* ier) {
    int form = 0;
    return girtps(model, &e, type, &form, ier);
}

// The first two end point elements of a curve (gsoiet gives them on a stack).
int curve_ends_of(const int* model, int curve, int* start, int* end, int* ier) {
    *start = *end = 0;
    int count = 0, stack = 0;
    const int zero = 0;
    if (gictem(model, ier) || gsoiet(model, &curve, &zero, &count, &stack, ier)) return host::kFailed;
    int failed = host::kOk;
    // Entries count from 1. A curve with a single end leaves *end at 0, and ends after the second
    // are not read.
    for (int i = 1; i <= std::min(count, 2) && !failed; ++i)
        failed = host::read_handle(stack, i, i == 1 ? start : end, ier);
    // Freed after a failed read too. This frees the stack alone: the two point elements are the
    // caller's to erase.
    hulparts::free_stack(&stack);
    return failed;
}

Xyz minus(const Xyz& a, const Xyz& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// A vector of length zero comes back as zero, without a division. In move this means that an
// offset has no effect when the foot falls on P1 itself.
Xyz unit_of(const Xyz& a) {
    const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return l > 0 ? Xyz{a[0] / l, a[1] / l, a[2] / l} : Xyz{0, 0, 0};
}

bool blank_word(const host::Name8& w) { return host::rtrim(w.raw()).empty(); }

// One face update: its working values for the length of the call.
class FaceUpdate {
  public:
    // Exactly eight characters are read from cls, so the caller has to pad it with blanks. The
    // model pointer is kept and must outlast the object.
    FaceUpdate(const int* model, const int* face, const char* cls, double offset_change, double angle_change)
        : model_(model), face_(*face), cls_(std::string_view(cls, 8)), offset_(offset_change), angle_(angle_change),
          temporaries_(model), setting_(model) {}

    // First the web gives the ends P1 and P2 of its free edge, then one of three ways finds the
    // face's place on it. A face to be moved takes a shortcut: jumped skips the new trace and the
    // graphics, and move does the work. The temporaries go before the ends are applied again.
    int run(int* ier) {
        double tol[5];
        if (girtol(model_, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return host::kFailed;
        tolerance_ = tol[1];
        // The second of the five tolerances decides whether there is a change at all. flame_burnt
        // can still set move_ later, when the face lies off P1's plane.
        move_ = std::fabs(offset_) > tolerance_ || std::fabs(angle_) > tolerance_;
        flame_burnt_ = host::equal(cls_.raw(), "F2BPLATE");
        int marker = 0, third = 0;
        host::Name8 type;
        if (gj7icw(model_, &face_, &marker, &web_, &third, ier) ||
            gj0erx(model_, &web_, web_cls_.data(), type.data(), ier, 8, 8))
            return host::kFailed;
        if (host::equal(web_cls_.raw(), "F2BPLATE") ? plate_web(ier) : member_web(ier)) return host::kFailed;
        // The graphics must be read before the face is rebuilt, since restore_graphics gives these
        // values to whatever graphic element the face has afterwards.
        if (save_graphics(ier)) return host::kFailed;
        bool jumped = false;
        // The kind of edge matters for a profile face only: LINEAR leads to its connectors,
        // anything else to its trace curve. edge_ was filled by plate_web or member_web just
        // before.
        if (flame_burnt_ ? flame_burnt(&jumped, ier)
                         : (host::equal(edge_.raw(), "LINEAR") ? straight_profile(&jumped, ier)
                                                                : curved_profile(&jumped, ier)))
            return host::kFailed;
        if (!jumped && !flame_burnt_ && trace_change(ier)) return host::kFailed;
        if (!jumped && restore_graphics(ier)) return host::kFailed;
        if (move_ && move(ier)) return host::kFailed;
        if (setting_.restore(ier) || temporaries_.erase_all(ier)) return host::kFailed;
        if (!flame_burnt_ && ends_again(ier)) return host::kFailed;
        // The limits keep their lines now.
        made_lines_.clear();
        return host::kOk;
    }
    // What a failure takes back: the trace curve and the limit lines made for the face.
    void fail_clean() {
        // The erases report into scratch, so the code of the failure that led here reaches the
        // caller. new_trace_ and the lines are kept out of temporaries_ because they become the
        // face's own on success.
        int scratch = 0;
        if (new_trace_) gieras(model_, &new_trace_, &scratch);
        new_trace_ = 0;
        for (int& l : made_lines_) gieras(model_, &l, &scratch);
        made_lines_.clear();
    }

  private:
    // ---- the web's free edge
    int plate_web(int* ier) {
        int count = 0, contour = 0, none = -1;
        if (gj7rct(model_, &web_, web_cls_.data(), &count, &contour, &none, ier, 8)) return host::kFailed;
        // held frees the contour stack on every return. The elements named in it are separate and
        // are pushed to temporaries_ below.
        hulparts::OwnedStack held;
        held.handle = contour;
        std::vector<int> e;
        if (hulparts::read_words(contour, e, ier)) return host::kFailed;
        for (int copy : e) temporaries_.push(copy);
        // The fourth side is taken as the free edge and the first tells its two ends apart, so a
        // shorter contour cannot be used.
        if (e.size() < 4) return host::fail(ier, host::post_error(kIncompleteContour, {}, {web_, int(e.size())}));
        int e4 = e[3], type = 0;
        if (element_type(model_, e4, &type, ier)) return host::kFailed;
        if (type == kCircleTypeFaceUpdate || type == kCompositeTypeFaceUpdate) {
            // A circle or a composite may be straight in fact. When j70xctl gives a line, the edge
            // is treated as linear from here on; otherwise a composite is replaced by an arc, and
            // a circle stays as it is.
            int line = 0;
            if (j70xctl(model_, &e4, &line, ier)) return host::kFailed;
            if (line) {
                temporaries_.push(line);
                e4 = line;
                type = kLineTypeFaceUpdate;
            } else if (type == kCompositeTypeFaceUpdate) {
                int arc = 0;
                if (j70xctc(model_, &e4, &arc, ier)) return host::kFailed;
                temporaries_.push(arc);
                e4 = arc;
                type = kCircleTypeFaceUpdate;
            }
        }
        if (type != kLineTypeFaceUpdate) return curved_plate_edge(e, e4, &held.handle, ier);
        edge_ = host::Name8("LINEAR");
        int start = 0, end = 0;
        const int zero = 0;
        if (gsoill(model_, &e4, &zero, &start, &zero, &end, ier)) return host::kFailed;
        temporaries_.push(start);
        temporaries_.push(end);
        int e1 = e[0], e1_type = 0;
        if (element_type(model_, e1, &e1_type, ier)) return host::kFailed;
        // A foot is wanted on the first side below, so a side that is not a line is replaced by
        // the chord between its ends.
        if (e1_type != kLineTypeFaceUpdate) {
            int a = 0, b = 0, chord = 0;
            if (curve_ends_of(model_, e1, &a, &b, ier)) return host::kFailed;
            temporaries_.push(a);
            temporaries_.push(b);
            Xyz pa{}, pb{};
            const int flag = 0;
            if (point_xyz(model_, a, &pa, ier) || point_xyz(model_, b, &pb, ier) ||
                gcwln(model_, pa.data(), &flag, pb.data(), &flag, &chord, ier))
                return host::kFailed;
            temporaries_.push(chord);
            e1 = chord;
        }
        // P1 has to be the end that lies on the first side. The start of the edge is projected
        // onto that side: if the foot falls on the start, it is P1, otherwise the two ends change
        // places.
        int foot = 0, same = 0;
        Xyz ps{}, pe{}, pf{};
        if (gsopol(model_, &start, &e1, &foot, ier)) return host::kFailed;
        temporaries_.push(foot);
        if (point_xyz(model_, start, &ps, ier) || point_xyz(model_, end, &pe, ier) ||
            point_xyz(model_, foot, &pf, ier) || sfgpts(model_, pf.data(), ps.data(), &same, ier))
            return host::kFailed;
        if (!same) {
            // Elements and coordinates are swapped together; later steps use p1_point_ and p1_ as
            // the same point.
            std::swap(start, end);
            std::swap(ps, pe);
        }
        p1_ = ps;
        p2_ = pe;
        p1_point_ = start;
        p2_point_ = end;
        return erase_copies(e, ier);
    }

    // A curved free edge: for a profile face, the edge offset by half the face's flange breadth.
    // The contour copies go, the edge kept as the free edge.
    int curved_plate_edge(const std::vector<int>& e, int e4, int* contour, int* ier) {
        edge_ = host::Name8("CURVED");
        // True when e4 is the contour's own fourth copy and not an arc made from it. The loop at
        // the end then leaves that copy alone, because it is the free edge itself.
        bool edge_copy_kept = e4 == e[3];
        if (!flame_burnt_) {
            int related = 0, offsets = 0, index = 0, word = 0, copy = 0;
            host::Name8 related_cls, type;
            double breadth = 0;
            if (gj0rrr(model_, &face_, "F8HASDES", &related, ier, 8) ||
                gj0erx(model_, &related, related_cls.data(), type.data(), ier, 8, 8) ||
                f8rkwd(model_, &related, "GEO     ", "BF      ", &breadth, ier, 8, 8))
                return host::kFailed;
            const int four = 4;
            // The fourth side is offset by half the breadth: a breadth of 200 gives an offset of
            // 100.
            const double half = breadth / 2;
            if (j70xol2(model_, &four, contour, &half, &index, &word, &offsets, ier)) return host::kFailed;
            OwnedStack offset_copies;
            offset_copies.handle = offsets;
            std::vector<int> made;
            if (hulparts::read_words(offsets, made, ier)) return host::kFailed;
            for (int m : made) temporaries_.push(m);
            if (made.empty()) return host::fail(ier, host::post_error(kIncompleteContour, {}, {web_, 0}));
            // The first offset curve is duplicated because the offset copies are erased just
            // below; the duplicate becomes the free edge.
            if (j70xdup(model_, &made.front(), &copy, ier)) return host::kFailed;
            temporaries_.push(copy);
            // An arc made by plate_web is replaced by the duplicate and goes now. The contour's
            // own fourth copy waits for the loop below, which erases it since edge_copy_kept is
            // false from here on.
            if (!edge_copy_kept && temporaries_.erase(e4, ier)) return host::kFailed;
            e4 = copy;
            edge_copy_kept = false;
            if (erase_copies(made, ier)) return host::kFailed;
        }
        free_edge_ = e4;
        int start = 0, end = 0;
        // P1 is simply the start of the curve here. Unlike the linear case, the ends are not
        // compared with the first side.
        if (curve_ends_of(model_, e4, &start, &end, ier)) return host::kFailed;
        temporaries_.push(start);
        temporaries_.push(end);
        if (point_xyz(model_, start, &p1_, ier) || point_xyz(model_, end, &p2_, ier)) return host::kFailed;
        p1_point_ = start;
        p2_point_ = end;
        for (std::size_t k = 0; k < 4; ++k)
            if ((k < 3 || !edge_copy_kept) && temporaries_.erase(e[k], ier)) return host::kFailed;
        hulparts::free_stack(contour);
        return host::kOk;
    }

    // Copies the host handed out, each erased on its own: the stacks that hold them keep their
    // handles in the host's big-endian order, which the host's stack eraser does not read.
    int erase_copies(const std::vector<int>& copies, int* ier) {
        // Stops at the first refusal; the copies not yet erased are still held by temporaries_ and
        // are tried again at the end.
        for (int c : copies)
            if (temporaries_.erase(c, ier)) return host::kFailed;
        return host::kOk;
    }

    // The trace of the web chooses the routine that reads the end points, the trace of the face
    // whether a free edge is fetched. For a flame-burnt face edge_ stays blank, so no edge curve
    // is taken.
    int member_web(int* ier) {
        host::Name8 web_trace;
        if (f8vtyp(model_, &web_, web_cls_.data(), web_trace.data(), ier, 8, 8)) return host::kFailed;
        if (!flame_burnt_ && f8vtyp(model_, &face_, cls_.data(), edge_.data(), ier, 8, 8)) return host::kFailed;
        int one = 1;
        if (host::equal(web_trace.raw(), "CURVED")) {
            int two = 2;
            if (gj7rpts(model_, &web_, &one, &two, p1_.data(), p2_.data(), ier)) return host::kFailed;
        } else if (gwrpts(model_, &web_, &one, &one, p1_.data(), p2_.data(), ier)) {
            return host::kFailed;
        }
        // The ends came as coordinates, but the projections that follow work on point elements, so
        // one is made for each.
        if (giwpt(model_, p1_.data(), &p1_point_, ier)) return host::kFailed;
        temporaries_.push(p1_point_);
        if (giwpt(model_, p2_.data(), &p2_point_, ier)) return host::kFailed;
        temporaries_.push(p2_point_);
        if (host::equal(edge_.raw(), "CURVED")) {
            if (gj7free(model_, &web_, &free_edge_, ier)) return host::kFailed;
            temporaries_.push(free_edge_);
        }
        return host::kOk;
    }

    // ---- the face
    int save_graphics(int* ier) {
        if (gwrsgr(model_, &face_, &graphic_, ier) ||
            girvis(model_, &graphic_, &vis_[0], &vis_[1], &vis_[2], &vis_[3], &vis_[4], &vis_[5], ier) ||
            girlay(model_, &graphic_, &layer_, ier))
            return host::kFailed;
        return host::kOk;
    }
    int restore_graphics(int* ier) {
        int graphic = 0;
        // The graphic element is asked for again, as the update may have replaced the one read in
        // save_graphics. Of the six values saved in vis_, three are given back, and the layer with
        // them.
        if (gwrsgr(model_, &face_, &graphic, ier) || giccol(model_, &graphic, &vis_[2], ier) ||
            gicthk(model_, &graphic, &vis_[4], ier) || giclay(model_, &graphic, &layer_, ier) ||
            gictxt(model_, &graphic, &vis_[5], ier))
            return host::kFailed;
        return host::kOk;
    }

    // A flame-burnt face: moved as a whole off P1's plane, else its contour rebuilt across the edge.
    int flame_burnt(bool* jumped, int* ier) {
        int plane = 0, word = 0, foot = 0, same = 0;
        double thickness = 0, values[2];
        Xyz pf{};
        if (gj7rat(model_, &face_, &plane, &thickness, &word, ier)) return host::kFailed;
        temporaries_.push(plane);
        if (gsopop(model_, &p1_point_, &plane, &foot, values, ier)) return host::kFailed;
        temporaries_.push(foot);
        if (point_xyz(model_, foot, &pf, ier) || sfgpts(model_, pf.data(), p1_.data(), &same, ier)) return host::kFailed;
        // P1 is projected onto the face's plane. If the foot is not P1, the whole face must shift
        // by P1 less the foot: with the plane at z = 0 and P1 at z = 12, by 12 along z.
        if (!same) {
            double t[12];
            identity_moved_by(minus(p1_, pf), t);
            if (setting_.make(t, ier)) return host::kFailed;
            move_ = true;
        }
        int count = 0, limits = 0, geometry = 0;
        if (gj7rct(model_, &face_, cls_.data(), &count, &geometry, &limits, ier, 8)) return host::kFailed;
        hulparts::OwnedStack limit_stack, geometry_stack;
        limit_stack.handle = limits;
        geometry_stack.handle = geometry;
        std::vector<int> sides, limit_objects;
        if (hulparts::read_words(geometry, sides, ier) || hulparts::read_words(limits, limit_objects, ier))
            return host::kFailed;
        for (int copy : sides) temporaries_.push(copy);
        if (sides.size() < 4) return host::fail(ier, host::post_error(kIncompleteContour, {}, {face_, int(sides.size())}));
        // The long sides run on far enough for a foot of any edge point.
        int side[2] = {};
        // Sides 0 and 2 are the long ones. Each is copied with its first two values set to -50000
        // and 50000, which makes a much longer line.
        for (int k = 0; k < 2; ++k) {
            double line[8];
            const int eight = 8;
            if (girma2(model_, &sides[static_cast<std::size_t>(2 * k)], &eight, line, ier)) return host::kFailed;
            line[0] = -kLongSideFaceUpdate;
            line[1] = kLongSideFaceUpdate;
            if (giwln(model_, line, &side[k], ier)) return host::kFailed;
            temporaries_.push(side[k]);
        }
        // The feet go round the contour: P1 and P2 on one side, then P2 and P1 on the other. With
        // the last two exchanged, the lines drawn between neighbours would cross.
        const struct {
            int point, on;
        } feet[4] = {{p1_point_, side[0]}, {p2_point_, side[0]}, {p2_point_, side[1]}, {p1_point_, side[1]}};
        std::array<Xyz, 4> corner{};
        for (std::size_t k = 0; k < 4; ++k) {
            int f = 0;
            int on = feet[k].on, at = feet[k].point;
            if (gsopol(model_, &at, &on, &f, ier)) return host::kFailed;
            temporaries_.push(f);
            if (point_xyz(model_, f, &corner[k], ier)) return host::kFailed;
        }
        foot_ = corner[0];
        const int one = 1;
        if (erase_copies(sides, ier)) return host::kFailed;
        hulparts::free_stack(&geometry_stack.handle);
        // A face that moves as a whole keeps its contour, so no lines are made. The feet were
        // still needed, since move takes its direction from foot_.
        if (move_) {
            *jumped = true;
            return host::kOk;
        }
        // The four lines become the limits' geometry (a failure takes them all back); lines left
        // without a limit are erased.
        for (std::size_t k = 0; k < 4; ++k) {
            // Each line runs from a corner to the next, and the remainder by 4 closes the contour
            // from corner 3 back to corner 0.
            int l = 0;
            if (gcwln(model_, corner[k].data(), &one, corner[(k + 1) % 4].data(), &one, &l, ier)) return host::kFailed;
            made_lines_.push_back(l);
        }
        // Lines and limits are paired in order as far as both reach. With three limits, three
        // lines are given and the fourth is erased; with five limits, the fifth keeps the geometry
        // it has.
        const std::size_t given = std::min(limit_objects.size(), made_lines_.size());
        for (std::size_t k = 0; k < given; ++k) {
            host::Name8 limit_cls, type;
            int limit = limit_objects[k];
            if (gj0erx(model_, &limit, limit_cls.data(), type.data(), ier, 8, 8) ||
                gj7mlimg(model_, &limit, limit_cls.data(), &made_lines_[k], ier, 8))
                return host::kFailed;
        }
        while (made_lines_.size() > given) {
            // A line leaves the list only after its erase has worked, so after a refusal
            // fail_clean still knows it.
            if (gieras(model_, &made_lines_.back(), ier)) return host::kFailed;
            made_lines_.pop_back();
        }
        const int zero = 0;
        return gj7pgr(model_, &face_, "F2BPLATE", &zero, &one, "F2PLAGRR", ier, 8, 8);
    }

    // A profile face along a curved edge: its trace curve moved onto the edge.
    int curved_profile(bool* jumped, int* ier) {
        OwnedStack traces, classes;
        if (gj0rsc(model_, &face_, cls_.data(), "F8HASCTR", &traces.handle, &classes.handle, ier, 8, 8))
            return host::kFailed;
        // The trace curve is the first element in the group of the first object found under
        // F8HASCTR; a face lacking either is refused.
        std::vector<int> found;
        if (hulparts::read_words(traces.handle, found, ier)) return host::kFailed;
        if (found.empty()) return host::fail(ier, host::post_error(kNoTraceCurve, {}, {face_}));
        OwnedStack members;
        std::vector<int> curves;
        if (gj0gsg(model_, &found.front(), &members.handle, ier) || hulparts::read_words(members.handle, curves, ier))
            return host::kFailed;
        if (curves.empty()) return host::fail(ier, host::post_error(kNoTraceCurve, {}, {face_}));
        int old_trace = curves.front(), plane = 0, foot = 0;
        double values[2];
        if (host::ship::curve_plane_by_rows(model_, &old_trace, &plane, ier)) return host::kFailed;
        temporaries_.push(plane);
        if (gsopop(model_, &p1_point_, &plane, &foot, values, ier)) return host::kFailed;
        temporaries_.push(foot);
        // The foot of P1 in the plane of the old trace has two uses: the direction of an offset in
        // move, and the shift of the new trace below.
        if (point_xyz(model_, foot, &foot_, ier)) return host::kFailed;
        if (move_) {
            *jumped = true;
            return host::kOk;
        }
        if (!free_edge_) return host::fail(ier, host::post_error(kNoTraceCurve, {}, {face_}));
        double t[12];
        // The shift is the reverse of the one in flame_burnt: here the edge goes to the face. With
        // P1 at z = 12 and the plane of the trace at z = 0, the edge's copy moves by -12 into that
        // plane.
        identity_moved_by(minus(foot_, p1_), t);
        // new_trace_ is a transformed copy of the free edge, after which the edge is no longer
        // needed. Until gj7upr has taken the copy, fail_clean alone takes care of it.
        if (setting_.make(t, ier) || gscgcv(model_, &free_edge_, &setting_.element, &new_trace_, ier) ||
            temporaries_.erase(free_edge_, ier))
            return host::kFailed;
        free_edge_ = 0;
        if (setting_.restore(ier) || setting_.drop(ier)) return host::kFailed;
        // The old trace goes once the face has its new one: a failed update keeps it.
        old_trace_ = old_trace;
        return host::kOk;
    }

    // A profile face along a straight edge: its connectors handed the new end points.
    int straight_profile(bool* jumped, int* ier) {
        Xyz a{}, b{};
        const int one = 1, code = move_ ? 9 : 8;
        int line = 0;
        if (gwrpts(model_, &face_, &one, &code, a.data(), b.data(), ier) ||
            gcwln(model_, a.data(), &one, b.data(), &one, &line, ier))
            return host::kFailed;
        temporaries_.push(line);
        // P1 and P2 are projected onto the line through the face's present end points, so the new
        // ends stay on that line and only slide along it.
        for (int* end : {&new_start_, &new_end_}) {
            int at = end == &new_start_ ? p1_point_ : p2_point_;
            if (gsopol(model_, &at, &line, end, ier)) return host::kFailed;
            temporaries_.push(*end);
        }
        if (point_xyz(model_, new_start_, &foot_, ier)) return host::kFailed;
        if (move_) {
            *jumped = true;
            return host::kOk;
        }
        OwnedStack connectors;
        std::vector<int> found;
        if (gj2sss(model_, &face_, cls_.data(), "CONNECTR", &connectors.handle, ier, 8, 8) ||
            hulparts::read_words(connectors.handle, found, ier))
            return host::kFailed;
        // The first connector gets the new start and the second the new end, so their order
        // counts. With fewer than two, the missing ones are passed over.
        for (std::size_t k = 0; k < std::min<std::size_t>(found.size(), 2); ++k) {
            Xyz p{};
            host::Name8 connector_cls, type;
            double out1 = 0, out2 = 0;
            const host::Name8 word;
            if (point_xyz(model_, k == 0 ? new_start_ : new_end_, &p, ier) ||
                gj0erx(model_, &found[k], connector_cls.data(), type.data(), ier, 8, 8) ||
                gj0iml(model_, &found[k], connector_cls.data(), word.data(), &one, &one, p.data(), &out1, &out2, ier,
                       8, 8))
                return host::kFailed;
        }
        return host::kOk;
    }

    int trace_change(int* ier) {
        double placement[12];
        int reflect = 0;
        const int one = 1, twelve = 12;
        if (gj0irm(model_, &face_, cls_.data(), &one, &twelve, placement, ier, 8) ||
            gwrati(model_, &face_, "REFLECT ", &reflect, ier, 8))
            return host::kFailed;
        double second[3], direction[3];
        // The first three of the twelve values become the second direction, with the sign turned
        // when REFLECT is 1, and the next three the first. A placement beginning 0 0 1 thus gives
        // 0 0 -1 on a reflected face.
        for (int i = 0; i < 3; ++i) {
            second[i] = reflect == 1 ? -placement[i] : placement[i];
            direction[i] = placement[3 + i];
        }
        const int zero = 0;
        const bool curved = !host::equal(edge_.raw(), "LINEAR");
        // A curved face hands over a curve and no end points, a straight one two end points and no
        // curve; a 0 marks what is not given.
        int curve = curved ? new_trace_ : 0, start = curved ? 0 : new_start_, end = curved ? 0 : new_end_;
        if (gj7upr(model_, &face_, cls_.data(), direction, second, &curve, &zero, &zero, &start, &end, ier, 8))
            return host::kFailed;
        new_trace_ = 0;  // the face's now
        // The old curve is put up for erasing only after the face has taken the new one. On a
        // straight face old_trace_ is 0 and push ignores it.
        temporaries_.push(old_trace_);
        return host::kOk;
    }

    // The face moved as a whole: along the edge's normal, about the edge, or onto P1's plane.
    int move(int* ier) {
        double t[12];
        // An offset takes precedence: when both changes exceed the tolerance, the angle is not
        // applied. make also replaces the shift that flame_burnt may have prepared, which is
        // therefore used only when neither change is large enough.
        if (std::fabs(offset_) > tolerance_) {
            // The direction is from P1 to its foot. With the foot at (0, 3, 4) from P1 and an
            // offset of 10, the shift is (0, 6, 8); a negative offset turns it round.
            const Xyz u = unit_of(minus(foot_, p1_));
            identity_moved_by({offset_ * u[0], offset_ * u[1], offset_ * u[2]}, t);
            if (setting_.make(t, ier)) return host::kFailed;
        } else if (std::fabs(angle_) > tolerance_) {
            // The axis runs from P1 to P2, so exchanging the two ends would turn the face the
            // other way.
            const Xyz axis = minus(p2_, p1_);
            if (ynawrt(p1_.data(), axis.data(), &angle_, t, t + 9, ier) || setting_.make(t, ier)) return host::kFailed;
        }
        if (!setting_.element) return host::kOk;
        int options = 0;
        // The size of one entry in bytes, which is the exact length of the option text pushed
        // below; another text needs another size.
        const int sixteen = 16;
        if (gusini(&sixteen, &options, ier)) return host::kFailed;
        hulparts::OwnedStack option_stack;
        option_stack.handle = options;
        int at = 0;
        if (guspus(&options, "NO TRANS PHS_LNK", &at, ier)) return host::kFailed;
        int out[3] = {};
        const int failed = gj0ptx(model_, &face_, cls_.data(), &setting_.element, &options, &out[0], &out[1], &out[2],
                                  ier, 8);
        // The three stacks are freed before the result is looked at, so a refused move does not
        // leave them behind.
        for (int& s : out) hulparts::free_stack(&s);
        if (failed) return host::kFailed;
        return setting_.restore(ier) || setting_.drop(ier);
    }

    int ends_again(int* ier) {
        // Both ends are read before either is applied: what goes back on end 2 is its state from
        // before end 1 was changed.
        EndRead ends[2];
        for (int end = 1; end <= 2; ++end) {
            EndRead& r = ends[end - 1];
            if (gj7rend(model_, &face_, &end, &r.value, r.type.data(), &r.stacks[0], &r.stacks[1], &r.stacks[2], ier,
                        8))
                return host::kFailed;
        }
        for (int end = 1; end <= 2; ++end) {
            EndRead& r = ends[end - 1];
            if (blank_word(r.type)) continue;
            if (gj7cend(model_, &face_, cls_.data(), &end, &r.value, r.type.data(), &r.stacks[0], &r.stacks[1],
                        &r.stacks[2], ier, 8, 8))
                return host::kFailed;
        }
        return host::kOk;
    }

    using OwnedStack = hulparts::OwnedStack;
    static constexpr int kIncompleteContour = 4, kNoTraceCurve = 4;

    const int* model_;
    int face_;
    host::Name8 cls_, web_cls_, edge_;
    double offset_, angle_, tolerance_ = 0;
    bool move_ = false, flame_burnt_ = false;
    // Handles, with 0 for none.
    int web_ = 0, old_trace_ = 0, free_edge_ = 0, p1_point_ = 0, p2_point_ = 0, new_start_ = 0, new_end_ = 0, new_trace_ = 0;
    Xyz p1_{}, p2_{}, foot_{};
    int graphic_ = 0, layer_ = 0, vis_[6] = {};
    std::vector<int> made_lines_;
    // Members are destroyed in reverse order, so setting_ erases its transformation and puts the
    // caller's setting back before temporaries_ erases what is left.
    Temporaries temporaries_;
    TransformSetting setting_;
};

}  // namespace

extern "C" {

int sh2updf(const int* model, const int* face, const char* cls, const double* offset_change,
            const double* angle_change, int* ier, std::size_t cls_len) {
    *ier = 0;
    // A shorter class name is filled up with blanks and a longer one cut at eight characters: a
    // name of five letters gets three blanks. FaceUpdate reads all eight.
    char padded[8];
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, cls, std::min<std::size_t>(cls_len, sizeof padded));
    FaceUpdate u(model, face, padded, *offset_change, *angle_change);
    if (u.run(ier)) {
        // Called while u still exists; the destructor of u then erases the temporaries and puts
        // the transformation back.
        u.fail_clean();
        return host::kFailed;
    }
    return host::kOk;
}

int sh2updc(const int* model, const int* member, int* ier) {
    *ier = 0;
    Temporaries temporaries(model);
    host::Name8 cls, type, trace;
    if (gj0erx(model, member, cls.data(), type.data(), ier, 8, 8) ||
        f8vtyp(model, member, cls.data(), trace.data(), ier, 8, 8))
        return host::kFailed;
    // A member whose trace is neither LINEAR nor CURVED skips the trace update, and its ends are
    // applied all the same.
    double first[3] = {}, second[3] = {};
    int start = 0, end = 0, curve = 0, word = 0;
    const int one = 1;
    if (host::equal(trace.raw(), "LINEAR")) {
        int placement = 0;
        double points[6];
        if (gwrati(model, member, "PLACEM  ", &placement, ier, 8) ||
            gwrpts(model, member, &one, &placement, points, points + 3, ier))
            return host::kFailed;
        if (giwpt(model, points, &start, ier)) return host::kFailed;
        temporaries.push(start);
        // The two ends lie in one array, the first point in values 0 to 2 and the second in 3 to
        // 5.
        if (giwpt(model, points + 3, &end, ier)) return host::kFailed;
        temporaries.push(end);
        if (j70aloc(model, member, cls.data(), &one, points, first, second, &word, ier, 8)) return host::kFailed;
    } else if (host::equal(trace.raw(), "CURVED")) {
        double points[6];
        int located = 0;
        if (j70bloc(model, member, &one, points, first, second, &word, &located, ier)) return host::kFailed;
        temporaries.push(located);
        // j70bloc may give no curve. Then nothing is duplicated, and curve goes to gj7upr as 0.
        if (located) {
            if (hulparts::geometry::sh2gdup(model, &located, &curve, ier)) return host::kFailed;
            temporaries.push(curve);
        }
    }
    if (host::equal(trace.raw(), "LINEAR") || host::equal(trace.raw(), "CURVED")) {
        const int zero = 0;
        if (gj7upr(model, member, cls.data(), first, second, &curve, &zero, &zero, &start, &end, ier, 8))
            return host::kFailed;
    }
    // A failed end or erase does not fail the update: the object layer steps back over it.
    EndRead ends[2];
    // Unlike ends_again, each end is read and applied before the next is read, so end 2 is taken
    // as it stands after end 1. A failed read still fails the update.
    for (int e = 1; e <= 2; ++e) {
        EndRead& r = ends[e - 1];
        if (gj7rend(model, member, &e, &r.value, r.type.data(), &r.stacks[0], &r.stacks[1], &r.stacks[2], ier, 8))
            return host::kFailed;
        if (blank_word(r.type)) continue;
        if (sh2xmop2(model, member, cls.data(), &e, &r.value, r.type.data(), &r.stacks[0], &r.stacks[1],
                     &r.stacks[2], ier, 8, 8)) {
            gj0rjo();
            *ier = 0;
        }
    }
    // The erase is asked for here so that a refusal can be stepped over and its code cleared. Left
    // to the destructor, the refusal would go unseen and gj0rjo would not be called.
    if (temporaries.erase_all(ier)) {
        gj0rjo();
        *ier = 0;
    }
    return host::kOk;
}

}  // extern "C"
