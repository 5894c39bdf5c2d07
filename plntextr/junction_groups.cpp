// Groups of drawn elements that meet at junctions: a double-line pipe segment with each pipe
// that branches off it, a tee-like piping part with itself, and equipment with what is connected
// to its nozzles and structure and with the members that support it.
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/lists/lists.h"
#include "host/model/graphic_values.h"
#include "host/model/layout.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

// Entry of the input list: the element record, whose obj names the owning object, followed by the
// drawn element itself.
struct JunctionEntry {
    ElementEntry element;
    host::be_i32 delem;
};
static_assert(sizeof(JunctionEntry) == 32);
// Row of the result. The groups are list handles that pass to the caller with the row; both are
// the same handle when a group is paired with itself.
struct GroupPair {
    host::be_i32 group1, group2, code;
};
static_assert(sizeof(GroupPair) == 12);

// Applied to each axis separately, not to the distance between the points.
constexpr double kJunctionTolerance = 0.0001;

using StartStep = int (*)(const int*, const int*, int*);
using EndStep = int (*)(const int*, int*);

// What separates the two disciplines: the frame they open, the start and end steps, and which
// branch of groups() applies.
struct JunctionRules {
    const Discipline& d;
    const char* routine;
    StartStep start;
    EndStep end;
    bool piping;
};

// The working lists are members, not locals, so that any early return can leave them as they are
// and the destructor frees them. A list that has been handed to the result must have its member
// set to 0, or it would be freed under the caller.
class Junctions {
  public:
    Junctions(const JunctionRules& r, const int* model, const int* inlist, int* out2, int* ier)
        : r_(r), model_(model), inlist_(inlist), out2_(out2), ier_(ier) {}

    // Frees with reporting switched off and into a private code, then restores the earlier
    // reporting state, so the cleanup disturbs neither the messages nor the result already in ier.
    ~Junctions() {
        const int off = 0;
        int previous = 0, ignored = 0, own = 0;
        gueact(&off, &previous);
        for (int* h : {&br_, &points_, &objects_, &second_, &related_, &classes_, &segments_, &group_, &members_})
            if (*h != 0) gusend(h, &own);
        gueact(&previous, &ignored);
    }

    int run(int ready) {
        *out2_ = 0;
        *ier_ = 0;
        bool end_due = false;
        // With ready at 0 the start step is run here and the end step becomes due; otherwise
        // neither is run by this call.
        if (ready == 0) {
            // A failed start gets no report and no end step; the result follows from ier alone.
            if (r_.start(model_, inlist_, ier_)) return finish(false, false, nullptr);
            end_due = true;
        }
        CallbackFrame f(r_.d, model_, r_.routine, callback_state(r_.routine), ier_);
        if (!f.open()) return finish(true, end_due, &f);
        if (f.read_area() != 0) return finish(true, end_due, &f);
        area_ = &f.state().area;
        // Tells finish() that the area holds data it may write back.
        area_read_ = true;
        int count = 0;
        // A missing or empty input list is a normal end with out2 at 0; only an error while
        // counting makes it a failure.
        if (*inlist_ == 0 || count_of(*inlist_, &count) || count == 0) return finish(*ier_ != 0, end_due, &f);
        const int twelve = static_cast<int>(sizeof(GroupPair));
        if (gusini(&twelve, out2_, ier_)) return finish(true, end_due, &f);
        // Has to follow the reading of the area, since the switches are looked up through its
        // pattern list.
        if (r_.piping) switches();
        if (groups()) return finish(true, end_due, &f);
        int pairs = 0;
        if (count_of(*out2_, &pairs)) return finish(true, end_due, &f);
        // The caller gets 0, not an empty list, when no groups meet.
        if (pairs == 0) {
            if (gusend(out2_, ier_)) return finish(true, end_due, &f);
            *out2_ = 0;
        }
        return finish(false, end_due, &f);
    }

  private:
    int count_of(int list, int* count) {
        int width = 0;
        *count = 0;
        // A handle of 0 counts as an empty list, not as an error. Like the other bool helpers
        // here, true means failure.
        return list != 0 && gusinf(&list, &width, count, ier_);
    }
    bool word(int list, int i, int* value) {
        host::be_i32 w;
        if (gusrea(&list, &i, &w, ier_)) return true;
        *value = w;
        return false;
    }
    bool push(int list, int value) {
        const host::be_i32 w(value);
        int at = 0;
        return guspus(&list, &w, &at, ier_) != 0;
    }
    bool release(int* h) {
        // On failure the handle stays set, which leaves the list to the destructor.
        if (*h != 0 && gusend(h, ier_)) return true;
        *h = 0;
        return false;
    }

    // The pipe switches, read with reporting off; a failed read gives 0.
    void switches() {
        const int off = 0;
        int previous = 0, ignored = 0;
        gueact(&off, &previous);
        PatternReads reads(model_, area_->patstk, ier_);
        // The insulation switch is read only when O6XTRACT is 1; in all other cases it stays 0 and
        // the related-object tests in pipe_branches() are skipped.
        insulation_ = reads.integer("PIPE", "O6XTRACT") == 1 ? reads.integer("PIPE", "RTPINSUL") : 0;
        gueact(&previous, &ignored);
    }

    // A new list of the drawn elements of an object, centre lines left out.
    bool drawn_of(int object, int* list) {
        const int four = 4;
        // The new list stays in the caller's handle even on failure; the callers pass group_ or
        // members_, so the destructor reaches it. An object with nothing drawn gives an empty
        // list.
        if (gusini(&four, list, ier_)) return true;
        int count = 0;
        if (count_of(*inlist_, &count)) return true;
        for (int i = 1; i <= count; ++i) {
            JunctionEntry e{};
            if (gusrea(inlist_, &i, &e, ier_)) return true;
            if (int(e.element.obj) != object) continue;
            int d = e.delem, type = 0, form = 0, code = 0;
            if (girtps(model_, &d, &type, &form, &code, ier_)) return true;
            if (type == host::model::kind::kGraphicPrimitive && form == 1) {
                const host::Fixed<16> name("NHR_CENTERLI_PIP");
                int value = 0;
                // A primitive without this value makes the read fail; that is taken as 0, so the
                // element is kept. Without the reset of ier the whole call would end as failed.
                girgvs(model_, &d, name.data(), &value, ier_, name.size());
                if (*ier_ != 0) {
                    *ier_ = 0;
                    value = 0;
                }
                if (value != 0) continue;
            }
            if (push(*list, d)) return true;
        }
        return false;
    }

    bool add_branch(int b) {
        int position = 0;
        const int first = 1, length = 4;
        const host::Fixed<1> kind("I");
        if (rtstkfi(&br_, kind.data(), &first, &length, &b, &position, ier_, kind.size())) return true;
        return position == 0 && push(br_, b);
    }

    // Whether an object has objects related by "PSBELPIN"; a search that ends with ier counts as none.
    bool belongs_in(int object, bool* found) {
        *found = false;
        const host::Fixed<8> cls("PIPE"), rel("PSBELPIN");
        gj0rsc(model_, &object, cls.data(), rel.data(), &related_, &classes_, ier_, cls.size(), rel.size());
        if (*ier_ != 0) {
            *ier_ = 0;
        } else {
            int n = 0;
            if (count_of(related_, &n)) return true;
            *found = n > 0;
        }
        // Reached after a failed search as well, so lists it may have left are released before the
        // members are used again.
        return release(&related_) || release(&classes_);
    }

    // The segment of pipe x that touches a connection point, x itself when none does.
    bool branch_segment(int x, int point, int* branch) {
        *branch = x;
        char name[8];
        std::array<double, 3> at{}, dir{}, vec{};
        if (gtbrcr(model_, &point, name, at.data(), dir.data(), vec.data(), ier_, sizeof name)) return true;
        if (gtbsps(model_, &x, &segments_, ier_)) return true;
        int n = 0;
        if (count_of(segments_, &n)) return true;
        // The test on branch ends the search at the first touching segment; the break below leaves
        // only the loop over the nodes.
        for (int i = 1; i <= n && *branch == x; ++i) {
            int seg = 0, n1 = 0, n2 = 0, n3 = 0;
            if (word(segments_, i, &seg) || gtbssn(model_, &seg, &n1, &n2, &n3, ier_)) return true;
            // Two nodes are tried: n1 and n3, or n2 in place of n3 when n3 is 0. Nodes 5, 6, 0
            // test 5 and 6, while 5, 6, 7 test 5 and 7.
            for (int node : {n1, n3 != 0 ? n3 : n2}) {
                std::array<double, 3> p{};
                if (gtbrnd(model_, &node, p.data(), ier_)) return true;
                // Offsets of 0.00009 in both x and y still match, although the points are then
                // about 0.00013 apart.
                if (std::abs(p[0] - at[0]) <= kJunctionTolerance && std::abs(p[1] - at[1]) <= kJunctionTolerance &&
                    std::abs(p[2] - at[2]) <= kJunctionTolerance) {
                    *branch = seg;
                    break;
                }
            }
        }
        return release(&segments_);
    }

    // The objects at the counterparts of an object's connection points of the kinds; for each,
    // take(x, point) decides.
    template <class Take>
    bool connected(int object, int nkinds, std::string_view kinds, Take take) {
        // Kinds are packed in fields of 8 characters, so two of them fill all 16 and the first
        // must be padded with a blank. For one kind, just the first 8 characters are passed on.
        const host::Fixed<16> k(kinds);
        if (gtbscr(model_, &object, &nkinds, k.data(), &points_, ier_, std::size_t(8 * nkinds))) return true;
        int n = 0;
        if (count_of(points_, &n)) return true;
        for (int i = 1; i <= n; ++i) {
            int point = 0, counterpart = 0;
            if (word(points_, i, &point)) return true;
            gtbscc(model_, &point, &counterpart, ier_);
            if (*ier_ != 0) return true;
            // A point with nothing at the other side adds nothing.
            if (counterpart == 0) continue;
            const int zero = 0;
            char result[8];
            gtbscn(model_, &counterpart, &zero, result, &objects_, &second_, ier_, sizeof result);
            if (*ier_ != 0) return true;
            int m = 0;
            if (count_of(objects_, &m)) return true;
            for (int j = 1; j <= m; ++j) {
                int x = 0;
                // A true from take is an error and ends the walk; to pass over an object it has to
                // return false.
                if (word(objects_, j, &x) || take(x, point)) return true;
            }
            // Both members are filled afresh for the next point, so they are released within the
            // loop; otherwise the earlier handles would be lost.
            if (release(&objects_) || release(&second_)) return true;
        }
        return release(&points_);
    }

    // Fills br_ with what branches off the segment. It may also change grouped, the object whose
    // drawn elements form the first group.
    bool pipe_branches(const ObjectRecord& o, int* grouped) {
        const int segment = o.obj;
        int holder = 0;
        if (gtbssp(model_, &segment, &holder, ier_)) return true;
        auto take = [&](int x, int point) {
            // The segment itself and the pipe it belongs to are not branches of it.
            if (x == segment || x == holder) return false;
            char cls[8], type[8];
            if (gj0erx(model_, &x, cls, type, ier_, 8, 8)) return true;
            int branch = x;
            if (host::equal({cls, 8}, "PIPE")) {
                // A pipe is narrowed to the segment at the connection point, except that with
                // insulation on a pipe with related objects stays whole. Objects of other classes
                // are added unchanged.
                bool excluded = false;
                if (insulation_ == 1 && belongs_in(x, &excluded)) return true;
                if (!excluded && branch_segment(x, point, &branch)) return true;
            }
            return add_branch(branch);
        };
        if (connected(segment, 1, "BRCNCTR", take)) return true;
        int n = 0;
        if (count_of(br_, &n)) return true;
        // The same rule for the near side: with branches present and insulation on, a pipe with
        // related objects is grouped as a whole in place of its segment.
        if (n > 0 && insulation_ == 1) {
            bool found = false;
            if (belongs_in(holder, &found)) return true;
            if (found) *grouped = holder;
        }
        return false;
    }

    bool equipment_branches(const ObjectRecord& o) {
        const int equipment = o.obj;
        auto take = [&](int x, int) { return x != equipment && add_branch(x); };
        if (connected(equipment, 2, "NZCNCTR F8STRCTR", take)) return true;
        int support = 0;
        if (gtbgas(model_, &equipment, &support, ier_)) return true;
        // Equipment without a support keeps just the branches found through its connection points.
        if (support == 0) return false;
        if (gtbras(model_, &support, &members_, ier_)) return true;
        int n = 0;
        if (count_of(members_, &n)) return true;
        for (int i = 1; i <= n; ++i) {
            int x = 0;
            char cls[8], type[8];
            if (word(members_, i, &x) || gj0erx(model_, &x, cls, type, ier_, 8, 8)) return true;
            // Of what the support holds, only members count as branches.
            if (is_subtype({cls, 8}, "F8MEMBER") && add_branch(x)) return true;
        }
        return release(&members_);
    }

    bool push_pair(int g1, int g2, int code) {
        GroupPair p{};
        p.group1 = g1;
        p.group2 = g2;
        p.code = code;
        int at = 0;
        return guspus(out2_, &p, &at, ier_) != 0;
    }

    // For each flagged object, br_ is filled first, then the object's own group, then one row per
    // drawn branch. br_ is made and released within each turn, so branches do not carry over to
    // the next object.
    bool groups() {
        int objstk = area_->objstk, n = 0;
        if (count_of(objstk, &n)) return true;
        for (int i = 1; i <= n; ++i) {
            ObjectRecord o{};
            if (gusrea(&objstk, &i, &o, ier_)) return true;
            if (o.xflag != 1) continue;
            const std::string_view type(o.objtype, 8);
            const int four = 4;
            if (gusini(&four, &br_, ier_)) return true;
            bool multi = false;
            int grouped = o.obj;
            if (r_.piping) {
                // Segments in any other representation get no branches and so no rows.
                if (is_subtype(type, "SEGMNTPI") && host::equal({o.rep, 8}, "DOUBLE3D")) {
                    if (pipe_branches(o, &grouped)) return true;
                } else if (is_subtype(type, "PIPEPART")) {
                    const int obj = o.obj, one = 1;
                    const host::Fixed<8> k("PTCNCTR");
                    if (gtbscr(model_, &obj, &one, k.data(), &points_, ier_, k.size())) return true;
                    int np = 0;
                    if (count_of(points_, &np) || release(&points_)) return true;
                    // A part with two connection points is not paired with itself; one with three
                    // or more, such as a tee, is. No branches are gathered for it, so that is its
                    // only possible row.
                    multi = np > 2;
                }
            } else {
                if (!is_subtype(type, "EQUIP")) {
                    // The continue skips the release at the foot of the loop, so br_ has to go
                    // here.
                    if (release(&br_)) return true;
                    continue;
                }
                // Equipment is grouped with itself even when nothing is connected to it.
                multi = true;
                if (equipment_branches(o)) return true;
            }
            int nbr = 0;
            if (count_of(br_, &nbr)) return true;
            if (multi || nbr > 0) {
                if (drawn_of(grouped, &group_)) return true;
                int nl = 0;
                if (count_of(group_, &nl)) return true;
                // Once paired with itself the group is the caller's: not released on any path.
                const int own = group_;
                bool handed = false;
                if (nl > 0) {
                    // A single element has nothing to meet within its own group. The code of a
                    // self pair is 1 for piping and -1 for equipment; pairs with a branch always
                    // get 1.
                    if (multi && nl > 1) {
                        if (push_pair(group_, group_, r_.piping ? 1 : -1)) return true;
                        // The list now belongs to the row, so the member is cleared; own still
                        // holds the handle for the copies made below.
                        group_ = 0;
                        handed = true;
                    }
                    for (int k = 1; k <= nbr; ++k) {
                        int b = 0;
                        if (word(br_, k, &b) || drawn_of(b, &members_)) return true;
                        int nm = 0;
                        if (count_of(members_, &nm)) return true;
                        // A branch that has no drawn elements in the input gives no row.
                        if (nm == 0) {
                            if (release(&members_)) return true;
                            continue;
                        }
                        int copy = 0;
                        // Each row gets its own copy of the group, so no two rows share a list.
                        // Equipment with 3 elements and 2 drawn branches gives (G, G, -1), (copy,
                        // B1, 1) and (copy, B2, 1).
                        if (copy_of(own, &copy)) return true;
                        if (push_pair(copy, members_, 1)) {
                            // The copy is a local the destructor does not know, so it is freed by
                            // hand; members_ is still set and is left to the destructor.
                            int own = 0;
                            gusend(&copy, &own);
                            return true;
                        }
                        members_ = 0;
                    }
                }
                // Without a self pair the group served only as the source of the copies and is
                // still owned here.
                if (!handed && release(&group_)) return true;
            }
            if (release(&br_)) return true;
        }
        return false;
    }

    // A new list with the entries of list; nothing is left made when it fails.
    bool copy_of(int list, int* copy) {
        const int four = 4;
        if (gusini(&four, copy, ier_)) return true;
        int n = 0;
        // The loop ends at the first error, which leads to the single cleanup below.
        bool failed = count_of(list, &n);
        for (int i = 1; i <= n && !failed; ++i) {
            int v = 0;
            failed = word(list, i, &v) || push(*copy, v);
        }
        if (failed) {
            int own = 0;
            gusend(copy, &own);
            *copy = 0;
        }
        return failed;
    }

    // The end on both paths: the report, the area back, the context closed, the end step.
    int finish(bool failed, bool end_due, CallbackFrame* f) {
        // With a frame, the frame reports the failure; without one, a blank error record is filled
        // in and reported directly.
        if (failed && f) f->fatal();
        if (failed && !f) {
            ErrorRecord rec;
            std::memset(rec.text, ' ', sizeof rec.text);
            const host::Fixed<8> name(r_.routine);
            o6error(model_, ier_, name.data(), &rec.nint, rec.ipar, &rec.nreal, rec.rpar, &rec.ntext, rec.ltext,
                    &rec.text[0][0], name.size(), kTextLen);
        }
        int result = *ier_ != 0 ? host::kFailed : host::kOk;
        if (f) {
            // The area is written back before the frame is closed, and only if it was read, since
            // otherwise unread contents would replace the real ones.
            if (area_read_) f->write_back_area();
            result = f->end();
        }
        // The end step runs last, also after a failure. Its code reaches ier only when no earlier
        // error is there, so the first cause is the one returned.
        if (end_due) {
            int code = 0;
            r_.end(model_, &code);
            if (*ier_ == 0 && code != 0) *ier_ = code;
        }
        return *ier_ != 0 ? host::kFailed : result;
    }

    const JunctionRules& r_;
    const int* model_;
    const int* inlist_;
    int* out2_;
    int* ier_;
    // Points into the frame that is local to run(), so it is valid only until run() returns.
    WorkArea* area_ = nullptr;
    bool area_read_ = false;
    int insulation_ = 0;
    // Handles of the working lists, 0 when there is none. The input and result lists are not among
    // them, so the destructor leaves those alone.
    int br_ = 0, points_ = 0, objects_ = 0, second_ = 0, related_ = 0, classes_ = 0, segments_ = 0, group_ = 0,
        members_ = 0;
};

// The routine name serves the frame, its callback state and the error report alike.
const JunctionRules kPipingJunctions{kPiping, "rtaupef", rtauppi, rtauppz, true};
const JunctionRules kEquipmentJunctions{kEquipment, "rtaueef", rtauepi, rtauepz, false};

}  // namespace
}  // namespace plntextr

extern "C" {

int rtaupef(const int* model, const int* ready, const int* inlist, int* out1, int* out2, int* ier) {
    *out1 = 0;
    // The working lists are freed when j goes out of scope, after run() has settled the result.
    // The groups are returned through out2; out1 stays 0.
    plntextr::Junctions j(plntextr::kPipingJunctions, model, inlist, out2, ier);
    return j.run(*ready);
}
int rtaueef(const int* model, const int* ready, const int* inlist, int* out1, int* out2, int* ier) {
    *out1 = 0;
    plntextr::Junctions j(plntextr::kEquipmentJunctions, model, inlist, out2, ier);
    return j.run(*ready);
}

}  // extern "C"
