// Regeneration of the faces of a compound after their web or their own parameters changed: a face
// is read afresh, its welded edges measured, the offsets of its edges moved by a shift, an offset
// change and an angle change, and then a plate face's contour and limit edges or a member face's
// connections and ends rebuilt.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/ship/face_services.h"
#include "host/ship/member_services.h"
#include "host/ship/part_refresh.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "host/ship/update_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

// Record values are addressed by entry, key and field, with entries counted from 1. The edges of
// the face lie under key 1, one entry per edge. The construction plane and the face's own offset
// and angle lie under key 40 and are read from entry 1.
constexpr int kEdgeKey = 1, kPlaneKey = 40;
constexpr int kOrderField = 230, kOffsetField = 228, kLimitNameField = 82, kPlaneField = 11;
constexpr int kWeldedField = 132, kFreeField = 133, kLimitField = 12, kFaceOffsetField = 237,
              kFaceAngleField = 238;
// Set for two refusals in regenerate: a face that comes too close, and a shift, offset or angle
// that is not a finite number.
constexpr int kFaceTooClose = 110111;
constexpr double kLeastFaceDistance = 0.01;
// Also serves as the zero-based index of the side mark that follows a 16-character plane name, so
// the two uses change together.
constexpr std::size_t kNameLen = 16;

// One value of a record entry: a real, an integer or a text with its length.
struct Value {
    double real = 0;
    int integer = 0;
    host::Fixed<hulparts::kValueLen> text;
    int length = 0;
};

// Reads the first value of the field. The host fills the member of v that fits the field's type,
// and the type itself is not handed back, so the caller must know whether to look at real, integer
// or text.
int read_value(const int* pile, const int* stack, int entry, int key, int field, Value* v, int* ier) {
    int type = 0;
    const int first = 1;
    return j70xrea(pile, stack, &entry, &key, &first, &field, &type, v->text.data(), &v->length, &v->real,
                   &v->integer, ier, v->text.size());
}

// The value goes in as an untyped pointer without a length, so its type has to suit the field: a
// double for kOffsetField, a text buffer of full kValueLen width for kPlaneField.
int write_value(const int* pile, const int* stack, int entry, int key, int field, const void* value, int* ier) {
    const int first = 1;
    return j70xmaf(pile, stack, &entry, &key, &first, &field, value, ier);
}

// A name field's first characters (its length bounded to 0 to 16), blank-padded to 16.
host::Fixed<kNameLen> name_of(const Value& v) {
    // A length of 20 gives 16 characters and a length of -1 gives none, so the result is then all
    // blanks and substr never gets a negative count.
    const std::size_t n = static_cast<std::size_t>(std::clamp(v.length, 0, static_cast<int>(kNameLen)));
    return host::Fixed<kNameLen>(v.text.raw().substr(0, n));
}

// The side mark (character 17) of a construction-plane field flipped: "-" becomes a blank,
// anything else "-".
void flip_side_mark(host::Fixed<hulparts::kValueLen>& text) {
    char* c = text.data() + kNameLen;
    *c = *c == '-' ? ' ' : '-';
}

// A fresh part-data record: a value pile and its companion stack of field-entry stacks.
struct Record {
    int pile = 0, stack = 0;
    // The stack is not made when the pile fails. A record left half made needs no care from the
    // caller, since release takes both handles.
    int make(int* ier) { return hulparts::new_stack(4, &pile, ier) || hulparts::new_stack(4, &stack, ier); }
    // Runs again from the destructor after an explicit call, as in sh2updf2 and
    // FaceRegeneration::release, so a second pass over the same record must stay harmless. Errors
    // go to a scratch code and leave the caller's alone.
    void release() {
        hulparts::free_stack_of_stacks(&stack);
        int scratch = 0;
        // A release the host refuses still frees the pile.
        if (j70xijx(&pile, &scratch)) hulparts::free_stack(&pile);
    }
    // Covers the early returns of the callers. Pass a Record by reference: a copy would hold the
    // same two handles and release them a second time.
    ~Record() { release(); }
};

// The three stacks of one end read, with its word and end word.
struct End {
    int word = 0;
    // Decides how the end is applied again: blank means nothing to do, "AUTO_CUT" makes
    // member_connections cut the end anew, and other words go back to the host with the three
    // stacks.
    host::Name8 end_word;
    int stacks[3] = {};
    void release() {
        for (int& s : stacks) hulparts::free_stack(&s);
    }
    ~End() { release(); }
};

// End 1 lands in ends[0] and end 2 in ends[1]. When the second read fails, the stacks of the first
// stay in the caller's array, whose destructors free them.
int read_ends(const int* model, const int* member, End (&ends)[2], int* ier) {
    for (int e = 1; e <= 2; ++e) {
        End& end = ends[e - 1];
        if (gj7rend(model, member, &e, &end.word, end.end_word.data(), &end.stacks[0], &end.stacks[1],
                    &end.stacks[2], ier, 8))
            return host::kFailed;
    }
    return host::kOk;
}

bool blank(const host::Name8& w) { return host::rtrim(w.raw()).empty(); }

// One face regeneration: its working values for the length of the call.
class FaceRegeneration {
  public:
    // The class name is copied, but model, face and ier are kept as pointers and must stay valid
    // as long as the object does.
    FaceRegeneration(const int* model, const int* face, const char* cls, std::size_t cls_len, int* ier)
        : model_(model), face_(face), cls_(host::CharArg(cls, cls_len).text()), ier_(ier) {}
    // The object holds stack handles, a switched background plane and temporary geometry that
    // release gives back. A copy would give them back twice.
    FaceRegeneration(const FaceRegeneration&) = delete;
    FaceRegeneration& operator=(const FaceRegeneration&) = delete;

    int run(double s, double o0, double o1, double a0, double a1) {
        *ier_ = 0;
        // A zero return does not yet mean success: regenerate also returns kOk with kFaceTooClose
        // in ier_, and the gueror call below decides what becomes of it.
        if (regenerate(s, o0, o1, a0, a1)) return failure();
        // A pending error (the face too close to its web) fails once the host lets it stand.
        if (gueror(ier_)) return failure();
        *ier_ = 0;
        // Errors while cleaning up count here, because no earlier error would be hidden by them.
        // If this release fails, failure runs release once more, which is why release clears its
        // handles as it goes.
        if (release(ier_)) return failure();
        return host::kOk;
    }

  private:
    // Collects the record and the measures first, then moves the edge offsets inside the record,
    // and rebuilds the geometry from the record last. The refusals come before the first offset is
    // written.
    int regenerate(double s, double o0, double o1, double a0, double a1) {
        double tol[5] = {};
        if (girtol(model_, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier_)) return host::kFailed;
        // Of the five tolerances two are used: t1 for the shift's effect on the width and for
        // offsets near zero, t2 for deciding whether the offsets have to be written.
        const double t1 = tol[0], t2 = tol[1];
        const int two = 2, one = 1;
        // Gives the place of the class in a list of 8-character names: 1 for F2BPLATE, 2 for
        // F8MEMPHY. A failure ends the call here, whereas the type test below accepts kNotInList
        // as an answer.
        if (ibipvo(&two, "F2BPLATEF8MEMPHY", cls_.data(), &kind_, ier_, 8, 8)) return host::kFailed;
        host::Name8 type;
        if (gj7rptyp(model_, face_, type.data(), ier_, 8)) return host::kFailed;
        int face_type = 0;
        {
            // A type outside the list is an ordinary outcome, so the host is kept quiet while it
            // is looked up. Other errors still fail the call.
            host::SilentErrors quiet;
            if (ibipvo(&one, "J7FACTY0", type.data(), &face_type, ier_, 8, 8)) {
                if (*ier_ != host::objects::err::kNotInList) return host::kFailed;
                *ier_ = 0;
                face_type = 0;
            }
        }
        // Anything but a face is left as it is.
        if (face_type != 1) return host::kOk;

        const int zero = 0, read_mode = 300;
        // Plates alone have limit stacks. edges_ is used later by plate_contour, which pairs its
        // entries with the new curves by position.
        if (kind_ == 1 && gj7rc2(model_, face_, cls_.data(), &limit_count_, &limits_, &edges_, ier_, 8))
            return host::kFailed;
        if (kind_ == 1 || kind_ == 2) {
            int result = 0;
            // The record must exist before sh2xruf, which reads the face into it.
            if (record_.make(ier_) || sh2xruf(model_, face_, &read_mode, &zero, &zero, &zero, &record_.pile,
                                              &record_.stack, &zero, &zero, &result, ier_))
                return host::kFailed;
        }
        // The supports are rebuilt where they can be; a failure leaves them as they were.
        int start = 0, end = 0;
        if (sh2mpls(model_, &record_.pile, &record_.stack, &zero, &start, &end, ier_)) tolerate();
        double welded = 0;
        if (sh2xwidl(model_, face_, &zero, &record_.pile, &record_.stack, &welded, ier_)) return host::kFailed;

        const double d = o1 - o0;
        // The offset is compared within t2, the angle exactly, so the smallest difference in angle
        // counts as a change. With five zeros, as sh2updf1 passes them, nothing counts as changed
        // and the offsets stay, yet the contour is still rebuilt.
        const bool changed = std::fabs(d) > t2 || a1 != a0;
        // A value that is no number would go into the record and the links as it is.
        const bool moved = changed || std::fabs(s) > std::min(t1, t2);
        const auto finite = [](std::initializer_list<double> v) {
            return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
        };
        if (moved && !finite({s, o0, o1, a0, a1})) {
            *ier_ = kFaceTooClose;
            // Returns kOk with the code set, so that run can put the pending error to the host
            // instead of failing outright.
            return host::kOk;
        }
        double c = 0, r = 0;
        if (std::fabs(s) > t1) {
            c = std::fabs(std::cos(a1));
            // A shift of 10 at a new angle of 60 degrees takes 10 / 0.5 = 20 off a plate's welded
            // width. This has to come before the rescaling by the angles below, which then works
            // on the reduced width.
            if (kind_ == 1) welded -= s / c;
            // r stays 0 unless the shift exceeds t1 and a located link exists. It is added to the
            // new offset when the edge offsets are computed.
            if (located_offset(&r)) return host::kFailed;
        }
        if (changed) {
            c = std::fabs(std::cos(a1));
            // Rescales the width from the old angle to the new: 100 at 0 degrees becomes 100 * 0.5
            // / 1 = 50 at 60 degrees. With equal angles the factor is 1 and an offset change alone
            // leaves the width as it is.
            welded = welded * std::fabs(std::cos(a1)) / std::fabs(std::cos(a0));
        }
        int reference = 0, word = 0, temporary = 0, extent_word = 0;
        double direction[3] = {}, thickness = 0;
        // The reference element of the face supplies the thickness used in the distance test and
        // in both edge offsets. A nonzero temporary is an element made for this reading.
        if (gj7rprf(model_, face_, &reference, &word, ier_) ||
            gj7rextp(model_, &reference, &temporary, direction, &extent_word, &thickness, ier_))
            return host::kFailed;
        // Erased at once, ahead of the distance test, so that the early return there leaves no
        // temporary element in the model.
        if (temporary && gieras(model_, &temporary, ier_)) return host::kFailed;
        // With o1 = 100, c = 1 and thickness 10, a width of 180 leaves 100 - (90 - 5) = 15 and
        // passes, while 210 leaves 100 - (105 - 5) = 0 and is refused. A distance of exactly 0.01
        // is refused too. A shift without a change of offset or angle is not tested.
        if (changed && o1 * c - (welded * c * 0.5 - thickness * 0.5) <= kLeastFaceDistance) {
            // Nothing is written: the completion reports the error.
            *ier_ = kFaceTooClose;
            return host::kOk;
        }
        if (changed || std::fabs(s) > t2) {
            // Computed again because c may still be 0 here: a shift above t2 but not above t1
            // enters neither of the blocks that set it.
            c = std::fabs(std::cos(a1));
            if (edge_offsets(o1 + r, welded, c, thickness, t1)) return host::kFailed;
        }
        // Works on the record with the new offsets already in it, and has to come before the
        // contour or the connections are built from that record.
        if (sh2ctri(&record_.pile, &record_.stack, ier_)) return host::kFailed;
        if (kind_ == 1) return plate_contour(type);
        if (kind_ == 2) return member_connections();
        return host::kOk;
    }

    // For steps whose failure may be passed over. ier_ has to be cleared because run hands it to
    // gueror after regenerate returns, where a leftover code could fail the whole call.
    void tolerate() {
        gj0rjo();
        *ier_ = 0;
    }

    // The edge offset of the face's located link, 0 when it has none.
    int located_offset(double* r) {
        int links = 0, classes = 0;
        const int one = 1;
        if (gj0rse(model_, face_, cls_.data(), "BELONGS ", "LOG_LINK", &one, "F2CXLOCS", &links, &classes, ier_, 8,
                   8, 8, 8))
            return host::kFailed;
        int failed = host::kOk;
        // The result is kept in failed instead of being returned on the spot, so both stacks are
        // freed on either outcome.
        if (links) {
            int link = 0;
            failed = hulparts::read_word(links, 1, &link, ier_) ||
                     sh2rcnxa(model_, &link, "F2CXLOCS", face_, cls_.data(), "F2LOREOF", r, ier_, 8, 8, 8);
        }
        hulparts::free_stack(&links);
        hulparts::free_stack(&classes);
        return failed;
    }

    // The offsets of the face's two edges (order numbers 2 and 4), handed to a plate face's links
    // on the elements that limit them.
    int edge_offsets(double b, double welded, double c, double thickness, double t1) {
        int count = 0;
        const int key = kEdgeKey;
        if (j70xnud(&record_.pile, &record_.stack, &key, &count, ier_)) return host::kFailed;
        for (int e = 1; e <= count; ++e) {
            Value order;
            if (read_value(&record_.pile, &record_.stack, e, kEdgeKey, kOrderField, &order, ier_))
                return host::kFailed;
            // The order number comes from the record, not from the position of the entry. Edges
            // with other numbers keep the offsets they have.
            if (order.integer != 2 && order.integer != 4) continue;
            // With a width of 200, c = 1, thickness 10 and b = 30, half is 95, edge 2 gets 125 and
            // edge 4 gets 65. The two add up to 190, the width less the thickness, whatever b is.
            const double half = 0.5 * (welded * c - thickness);
            double v = order.integer == 2 ? half + b * c : half - b * c;
            // An offset of nearly zero is replaced by a small positive one, whatever its sign:
            // with t1 = 0.1, a value of -0.05 becomes 0.2.
            if (std::fabs(v) < t1) v = 2.0 * t1;
            if (write_value(&record_.pile, &record_.stack, e, kEdgeKey, kOffsetField, &v, ier_)) return host::kFailed;
            // Comes after the replacement above, so the record and the links receive the same
            // value.
            if (kind_ == 1 && pass_to_limit_links(e, v)) return host::kFailed;
        }
        return host::kOk;
    }

    // Goes from the limit's name in the record to its element, from there to the links that belong
    // to it, and writes the offset to those that gj2xrc answers with 0 for this face. Other links
    // of the same limit are left alone.
    int pass_to_limit_links(int entry, double v) {
        Value name;
        if (read_value(&record_.pile, &record_.stack, entry, kEdgeKey, kLimitNameField, &name, ier_))
            return host::kFailed;
        const host::Fixed<kNameLen> limit_name = name_of(name);
        int kind = 0, element = 0;
        if (j70rad0(model_, limit_name.data(), &kind, &element, ier_, kNameLen)) return host::kFailed;
        // A name that nothing carries has no links to follow.
        if (element == 0) return host::kOk;
        host::Name8 cls, second;
        int links = 0, classes = 0;
        const int one = 1;
        if (gj0erx(model_, &element, cls.data(), second.data(), ier_, 8, 8) ||
            gj0rse1(model_, &element, cls.data(), "BELONGS ", "PHS_LINK", &one, "F2CXLPLA", &links, &classes, ier_,
                    8, 8, 8, 8))
            return host::kFailed;
        std::vector<int> found;
        // From here on errors are gathered in failed, because returning early would leave links
        // and classes unfreed.
        int failed = hulparts::read_words(links, found, ier_);
        for (std::size_t i = 0; i < found.size() && !failed; ++i) {
            int link = found[i], value = 0, values = 0;
            host::Name8 link_cls, link_second;
            failed = gj0erx(model_, &link, link_cls.data(), link_second.data(), ier_, 8, 8) ||
                     gj2xrc(model_, &link, link_cls.data(), face_, cls_.data(), &value, &values, ier_, 8, 8);
            // Each turn gets its own values stack, freed here before the result is looked at.
            hulparts::free_stack(&values);
            if (!failed && value == 0)
                failed = sh2ccnxa(model_, &link, link_cls.data(), face_, cls_.data(), "F2LOPOOF", &v, ier_, 8, 8, 8);
        }
        hulparts::free_stack(&links);
        hulparts::free_stack(&classes);
        return failed;
    }

    // A plate face's construction plane made current, its contour rebuilt (once more with the side
    // mark flipped when it fails) and its limit edges moved onto the new curves.
    int plate_contour(const host::Name8& type) {
        // The plane's name and element and the previous plane are kept in members because release
        // needs them: it sets the background back and removes what was temporary.
        if (j70xrp4(model_, &record_.pile, &record_.stack, plane_name_.data(), &plane_element_, ier_, kNameLen) ||
            j70xpd0(model_, plane_name_.data(), &previous_plane_, &new_plane_, &view_, ier_, kNameLen))
            return host::kFailed;
        int code = 0;
        if (sh2ptcv(type.data(), &code, ier_, 8)) return host::kFailed;
        const int mode = 2;
        int own = 0;
        {
            // The first attempt runs quietly and into its own code, so a failure leaves ier_
            // untouched. Its outcome is judged by own alone.
            host::SilentErrors quiet;
            sh2cont(model_, &mode, &code, &record_.pile, &record_.stack, &objects_, &contour_count_, &curves_,
                    &further_, &own);
        }
        if (own != 0) {
            Value plane;
            if (read_value(&record_.pile, &record_.stack, 1, kPlaneKey, kPlaneField, &plane, ier_)) return host::kFailed;
            // The new mark is written back to the record before the retry, since sh2cont takes the
            // plane from there. The second attempt reports into ier_ and its failure is final.
            flip_side_mark(plane.text);
            if (write_value(&record_.pile, &record_.stack, 1, kPlaneKey, kPlaneField, plane.text.data(), ier_) ||
                sh2cont(model_, &mode, &code, &record_.pile, &record_.stack, &objects_, &contour_count_, &curves_,
                        &further_, ier_))
                return host::kFailed;
        }
        int flag = 0, w[6] = {};
        // The i-th edge read by gj7rc2 is paired with the i-th curve made by sh2cont, so both
        // stacks have to keep the same order.
        for (int i = 1; i <= contour_count_; ++i) {
            int edge = 0, curve = 0;
            host::Name8 edge_cls, second;
            if (hulparts::read_word(edges_, i, &edge, ier_) || host::read_handle(curves_, i, &curve, ier_) ||
                gj0erx(model_, &edge, edge_cls.data(), second.data(), ier_, 8, 8) ||
                gj7mlim(model_, face_, cls_.data(), &edge, edge_cls.data(), &curve, &flag, &w[0], &w[1], &w[2], &w[3],
                        &w[4], &w[5], ier_, 8, 8))
                return host::kFailed;
        }
        const int zero = 0, one = 1;
        // Run after the limits have their new curves. If gj7ustho fails, gj7pgr is not called.
        return gj7ustho(model_, face_, cls_.data(), &zero, "        ", ier_, 8, 8) ||
               gj7pgr(model_, face_, cls_.data(), &zero, &one, "F2PLAGRR", ier_, 8, 8);
    }

    // A member face's connections and relations, then its two ends applied again.
    int member_connections() {
        // The ends are read after sh2com has renewed the connections. Their stacks sit in ends_
        // and are given back by release.
        if (sh2com(model_, face_, &record_.pile, &record_.stack, ier_) || read_ends(model_, face_, ends_, ier_))
            return host::kFailed;
        const int one = 1, zero = 0;
        for (int e = 1; e <= 2; ++e) {
            End& end = ends_[e - 1];
            if (end.end_word.raw() == "AUTO_CUT") {
                if (sh2cutb(model_, face_, &e, &one, &zero, &cut_, ier_)) return host::kFailed;
                // The cut geometry is needed just for the cut and is erased again. cut_ is a
                // member so that release can still erase it when this call fails, and it is reset
                // below so that it is not erased twice.
                if (cut_ && hulparts::geometry::sh2eras(model_, &cut_, &one, ier_)) return host::kFailed;
                cut_ = 0;
            } else if (!blank(end.end_word) &&
                       sh2xmop(model_, face_, cls_.data(), &e, &end.word, &end.stacks[0], &end.stacks[1],
                               &end.stacks[2], ier_, 8)) {
                // An end that cannot be applied is passed over, so the other end still gets its
                // turn. sh2updf2 is stricter and fails in the same situation.
                tolerate();
            }
        }
        return host::kOk;
    }

    // Everything made for the call given back: the background plane and view, the temporary
    // plane, the contour, the limit stacks, the record, the cut geometry and the end stacks.
    int release(int* err) {
        int failed = host::kOk;
        auto step = [&](int r) {
            if (r) failed = host::kFailed;
        };
        hulparts::free_stack(&further_);
        // Has to run while curves_ still lists the contour curves; it frees that stack itself.
        erase_curves();
        hulparts::free_stack(&limits_);
        hulparts::free_stack(&edges_);
        record_.release();
        // The two differ when plate_contour has switched the background plane. Both are 0 if it
        // was not reached. The view is erased after the old plane is current again.
        if (previous_plane_ != new_plane_) {
            step(gicbpl(model_, &previous_plane_, err));
            if (!failed && view_ != 0) step(givras(model_, &view_, err));
        }
        // Cleared whether or not the steps worked, so that a second release does not restore the
        // plane or erase the view again.
        previous_plane_ = new_plane_ = view_ = 0;
        if (!failed && plane_element_) step(gieras(model_, &plane_element_, err));
        plane_element_ = 0;
        if (!failed) step(temporary_plane(err));
        hulparts::free_stack(&objects_);
        for (End& e : ends_) e.release();
        const int one = 1;
        if (!failed && cut_) step(hulparts::geometry::sh2eras(model_, &cut_, &one, err));
        cut_ = 0;
        return failed;
    }

    void erase_curves() {
        std::vector<int> curves;
        int scratch = 0, size = 0, count = 0;
        if (curves_ && !gusinf(&curves_, &size, &count, &scratch))
            for (int i = 1; i <= count; ++i) {
                int curve = 0;
                // Errors stay in scratch and are dropped curve by curve, so one curve that cannot
                // be erased does not keep the others in the model.
                if (!host::read_handle(curves_, i, &curve, &scratch) && curve && gieras(model_, &curve, &scratch)) gj0rjo();
            }
        hulparts::free_stack(&curves_);
    }

    // A construction plane left by an earlier update ("##...") goes with its connections.
    int temporary_plane(int* err) {
        // The name stays blank until plate_contour has read it, so faces that did not get that far
        // have nothing to look up.
        if (host::rtrim(plane_name_.raw()).empty()) return host::kOk;
        int kind = 0, element = 0;
        if (j70rad0(model_, plane_name_.data(), &kind, &element, err, kNameLen)) return host::kFailed;
        if (kind != 3 && kind != 41) return host::kOk;
        char identifier[72];
        if (sh2stid(model_, plane_name_.data(), identifier, err, kNameLen, sizeof identifier)) return host::kFailed;
        // The mark is looked for in the identifier, not in the name, and a plane without it is
        // kept.
        if (identifier[0] != '#' || identifier[1] != '#') return host::kOk;
        host::Name8 cls, second;
        const int zero = 0;
        // The connections are removed before the element itself is deleted, and a failure there
        // leaves the element in place.
        return gj0erx(model_, &element, cls.data(), second.data(), err, 8, 8) ||
               gj7dcnx(model_, &element, cls.data(), "ALL     ", err, 8, 8) ||
               gj0edx(model_, &element, cls.data(), &zero, err, 8);
    }

    int failure() {
        if (f2tdbg()) std::printf(">>>   sh2updfa sort en erreur :%d\n", *ier_);
        // The release after an error writes into its own code, so that ier_ still tells what went
        // wrong first.
        int own = 0;
        release(&own);
        return host::kFailed;
    }

    const int* model_;
    const int* face_;
    host::Name8 cls_;
    int* ier_;
    // 1 for a plate face, 2 for a member face, as found by regenerate.
    int kind_ = 0;
    int limit_count_ = 0, limits_ = 0, edges_ = 0;
    Record record_;
    host::Fixed<kNameLen> plane_name_;
    int plane_element_ = 0, previous_plane_ = 0, new_plane_ = 0, view_ = 0;
    int objects_ = 0, contour_count_ = 0, curves_ = 0, further_ = 0;
    End ends_[2];
    int cut_ = 0;
};

// The last of entries 1 to 4 under key 1 whose field holds a value (0 when none).
int last_entry_with(const int* pile, const int* stack, int field, int* entry, int* ier) {
    *entry = 0;
    const int key = kEdgeKey;
    // The loop goes on after a hit, so the highest entry wins: values in entries 1 and 3 give 3.
    for (int e = 1; e <= 4; ++e) {
        int count = 0;
        if (j70xnco(pile, stack, &e, &key, &field, &count, ier)) return host::kFailed;
        if (count > 0) *entry = e;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2updf1(const int* model, const int* face, const char* cls, int* ier, std::size_t cls_len) {
    *ier = 0;
    int member = 0;
    if (gj0pto("F8MEMPHY", cls, &member, ier, 8, cls_len)) return host::kFailed;
    if (member) return sh2updf2(model, face, cls, ier, cls_len);
    const double none = 0;
    // With no shift and equal offsets and angles, the face is rebuilt from its present record
    // without moving an edge.
    return sh2updfa(model, face, cls, &none, &none, &none, &none, &none, ier, cls_len);
}

int sh2updfa(const int* model, const int* face, const char* cls, const double* shift, const double* offset0,
             const double* offset1, const double* angle0, const double* angle1, int* ier, std::size_t cls_len) {
    FaceRegeneration regeneration(model, face, cls, cls_len, ier);
    return regeneration.run(*shift, *offset0, *offset1, *angle0, *angle1);
}

int sh2updf2(const int* model, const int* face, const char* cls, int* ier, std::size_t cls_len) {
    *ier = 0;
    // The record and the ends are declared ahead of the first call that can fail, so each early
    // return gives them back.
    Record record;
    End ends[2];
    const host::Name8 c(host::CharArg(cls, cls_len).text());
    double height = 0;
    // The ends are read before sh2com renews the connections, and are applied again after it.
    if (f8rkwd(model, face, "GEO     ", "D       ", &height, ier, 8, 8) || read_ends(model, face, ends, ier) ||
        record.make(ier))
        return host::kFailed;
    const int read_mode = 300, zero = 0;
    int extra = 0;
    if (j70xruu(model, face, &read_mode, &zero, &zero, &record.pile, &record.stack, &zero, &zero, &extra, ier))
        return host::kFailed;
    Value offset, angle, limit;
    if (read_value(&record.pile, &record.stack, 1, kPlaneKey, kFaceOffsetField, &offset, ier) ||
        read_value(&record.pile, &record.stack, 1, kPlaneKey, kFaceAngleField, &angle, ier))
        return host::kFailed;
    int welded = 0, free = 0;
    // A record without a welded or a free edge among its first four entries is not a face's.
    if (last_entry_with(&record.pile, &record.stack, kWeldedField, &welded, ier) ||
        last_entry_with(&record.pile, &record.stack, kFreeField, &free, ier))
        return host::kFailed;
    // The comma sets the error code first and then returns kFailed.
    if (welded == 0 || free == 0) return hulparts::set_code(ier, hulparts::kErrNotFound), host::kFailed;
    // The limit named by the welded edge is the element whose thickness enters both offsets.
    if (read_value(&record.pile, &record.stack, welded, kEdgeKey, kLimitField, &limit, ier)) return host::kFailed;
    const host::Fixed<kNameLen> name = name_of(limit);
    int kind = 0, element = 0, temporary = 0, word = 0;
    double direction[3] = {}, thickness = 0;
    if (j70rad0(model, name.data(), &kind, &element, ier, kNameLen) ||
        gj7rextp(model, &element, &temporary, direction, &word, &thickness, ier))
        return host::kFailed;
    if (temporary && gieras(model, &temporary, ier)) return host::kFailed;
    const double cosine = std::cos(angle.real);
    // Height 200, thickness 10, offset 30 and angle 0 give half = 95 and across = 30, so 125 for
    // the welded edge and 65 for the free one. At 60 degrees they are 45 and 15, so 60 and 30.
    const double half = 0.5 * (height * cosine - thickness), across = offset.real * cosine;
    const double welded_offset = half + across, free_offset = half - across;
    // Both offsets must be in the record before sh2com, which builds the connections from it.
    if (write_value(&record.pile, &record.stack, welded, kEdgeKey, kOffsetField, &welded_offset, ier) ||
        write_value(&record.pile, &record.stack, free, kEdgeKey, kOffsetField, &free_offset, ier) ||
        sh2com(model, face, &record.pile, &record.stack, ier))
        return host::kFailed;
    record.release();
    for (int e = 1; e <= 2; ++e) {
        End& end = ends[e - 1];
        // An end with a blank word is skipped. For the others the word and the three stacks read
        // at the start go back unchanged.
        if (!blank(end.end_word) && gj7cend(model, face, c.data(), &e, &end.word, end.end_word.data(), &end.stacks[0],
                                            &end.stacks[1], &end.stacks[2], ier, 8, 8))
            return host::kFailed;
    }
    return host::kOk;
}

}  // extern "C"
