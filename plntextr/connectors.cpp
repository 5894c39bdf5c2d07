// The connector marks of one piping object in a 3D view: a joint disk across a segment start,
// and at each connection point of a part the end symbol its standard gives, sized by the end's
// dimensions; the new elements join the drawing of the object's first drawn member.
#include <array>
#include <cstring>
#include <deque>
#include <string_view>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/kernel/direction_classes.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/member_attributes.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace {

// Works as one short-lived object per call: rtcnctr builds Connectors, run() carries out the steps
// and the destructor releases the lists they created. A segment start first goes through the disk
// step, which also decides whether the parts step may follow. A part looks up its standard, symbol
// and end dimensions and has rtcongr draw the marks. New elements collect in a list and are joined
// to the drawn member only at the end. The steps share ier_, and report() decides whether a failed
// mark ends the work or is passed over.
constexpr int kNoSymbolName = 36203, kStandardNotInTable = 36204, kEndListMissing = 36205, kNoStandardName = 36206;
constexpr int kNoEndData = 36110, kEndLookupFailed = 36111, kSymbolFailed = 36210, kConnectorHostFailed = 36200;
constexpr int kConnectorHostCodeLimit = 20000;
constexpr double kJointTolerance = 0.001;
constexpr int kSquareToView = 2;

using Text40 = host::Fixed<40>;

class Connectors {
  public:
    Connectors(const int* model, int object, const host::Fixed<8>& type, const double* viewdir, double tolerance,
               int members, int groups, int symlist, int* stdtab, int* ier)
        : model_(model), object_(object), type_(type), viewdir_(viewdir), tolerance_(tolerance), members_(members),
          groups_(groups), symlist_(symlist), stdtab_(stdtab), ier_(ier) {
        // The default report text, one string of six characters in a blank-filled buffer;
        // report_failure() leaves it out while it wraps a code.
        rec_.ntext = 1;
        rec_.ltext[0] = 6;
        std::memset(rec_.text, ' ', sizeof rec_.text);
        std::memcpy(rec_.text[0], "Piping", 6);
    }
    // Error handling is switched off around the releases and their codes go to a local, so a
    // failed release does not change the ier the caller gets.
    ~Connectors() {
        const int off = 0;
        int previous = 0, ignored = 0, own = 0;
        gueact(&off, &previous);
        for (int& h : lists_)
            if (h != 0) gusend(&h, &own);
        gueact(&previous, &ignored);
    }
    // A copy would hold the same list numbers and release them a second time.
    Connectors(const Connectors&) = delete;
    Connectors& operator=(const Connectors&) = delete;

    int run() {
        *ier_ = 0;
        int tight = 0;
        if (bend_tangent_setting(&tight)) return host::kFailed;
        if (type_.raw() == "SEGMNTST") {
            bool go_on = false;
            if (joint_disk(tight != 0, &go_on)) return host::kFailed;
            // Fewer than two nodes, or a reported failure that was let pass, ends the object here
            // as a success.
            if (!go_on) return host::succeed(ier_);
        }
        if (!plntextr::is_subtype(type_.raw(), "PIPEPART")) return host::succeed(ier_);
        if (part_symbols()) return failure();
        // part_symbols() also returns false when a reported error stands, leaving ier set; that
        // gives a failure here without a second report.
        return *ier_ != 0 ? host::kFailed : host::succeed(ier_);
    }

  private:
    // Host routines write a new list number straight into the slot, so the destructor finds it
    // however the step ends.
    int& track() { return lists_.emplace_back(0); }
    // True means failure. List 0 means no list and counts as empty, without a host call.
    bool count_of(int list, int* count) {
        int width = 0;
        *count = 0;
        return list != 0 && gusinf(&list, &width, count, ier_) != 0;
    }

    bool bend_tangent_setting(int* tight) {
        int view = 0, l1 = 0, l2 = 0, l3 = 0, values = 0;
        const int selector = 1, spare = 0;
        const bool failed = rtbstup(model_, &view, &selector, &spare, &l1, &l2, &l3, &values, ier_) != 0;
        int count = 0;
        if (!failed && values != 0 && !count_of(values, &count) && count > 0) {
            host::be_i32 v;
            const int one = 1;
            if (gusrea(&values, &one, &v, ier_) == 0) *tight = v;
        }
        // Taken before the releases, which are given the same ier.
        const bool read_failed = *ier_ != 0;
        for (int* h : {&l1, &l2, &l3, &values})
            if (*h != 0 && gusend(h, ier_)) return true;
        return failed || read_failed;
    }

    // The disk midway between the segment's nodes; go_on when the parts step comes next.
    bool joint_disk(bool tight, bool* go_on) {
        double size = 0;
        if (rtobsiz(model_, &object_, type_.data(), &size, ier_, type_.size())) return true;
        const host::Fixed<8> relation("NODE");
        int& nodes = track();
        if (gj2sss(model_, &object_, type_.data(), relation.data(), &nodes, ier_, type_.size(), relation.size()))
            return true;
        *go_on = true;
        if (nodes == 0) return false;
        int count = 0;
        if (count_of(nodes, &count)) return true;
        // With no list at all the parts step may still run, but a list of fewer than two nodes
        // stops the object, since no midpoint or axis can be formed.
        if (count < 2) {
            *go_on = false;
            return false;
        }
        std::array<std::array<double, 3>, 2> p{};
        for (int k = 1; k <= 2; ++k) {
            host::be_i32 w;
            char cls[8], type[8];
            if (gusrea(&nodes, &k, &w, ier_)) return true;
            int node = w, mode = 1, a = 0, b = 0, c = 0;
            if (gj0erx(model_, &node, cls, type, ier_, 8, 8) ||
                gj0irl(model_, &node, cls, type, &mode, &a, p[std::size_t(k - 1)].data(), &b, &c, ier_, 8, 8))
                return true;
        }
        double axis[3], centre[3];
        for (std::size_t k = 0; k < 3; ++k) {
            // For nodes at (0,0,0) and (100,0,0) the axis is (-100,0,0) and the centre (50,0,0);
            // the axis keeps the distance between the nodes as its length.
            axis[k] = p[0][k] - p[1][k];
            centre[k] = (p[0][k] + p[1][k]) * 0.5;
        }
        const int three = 3;
        // The bend setting replaces the caller's tolerance by 0.001 for this test only;
        // part_symbols() keeps the caller's.
        const double tol = tight ? kJointTolerance : tolerance_;
        int cls = 0;
        if (guvovv(&three, axis, viewdir_, &tol, &cls, ier_)) {
            *go_on = false;
            return report_failure();
        }
        // A disk whose axis is square to the view would be seen edge on, so none is made; go_on
        // stays true.
        if (cls == kSquareToView) return false;
        const Text40 disk("DISK");
        const double none = 0;
        int& elements = track();
        if (rtcongr(model_, &object_, type_.data(), centre, axis, disk.data(), &size, &none, &symlist_, &elements,
                    ier_, type_.size(), disk.size())) {
            *ier_ = kSymbolFailed;
            if (report()) return true;
            *ier_ = 0;
        }
        if (!attribute_step(elements)) return false;
        *go_on = false;
        return report_failure();
    }

    // The first value of a text column of the catalogue; false (ier set) on failure.
    bool first_text(int catalogue, const char* attribute, const char* column, int* list, Text40* value, bool* found) {
        const host::Fixed<8> att(attribute), col(column);
        if (gtbrae(model_, &catalogue, att.data(), col.data(), list, ier_, att.size(), col.size())) return false;
        int count = 0;
        if (count_of(*list, &count)) return false;
        *found = count > 0;
        const int one = 1;
        return !*found || gusrea(list, &one, value, ier_) == 0;
    }

    // True on a failure that goes to the common exit.
    bool part_symbols() {
        // The table is read when the caller's handle is 0 and stays in that handle, so later calls
        // can pass it in again. It is not tracked, so the destructor leaves it alone.
        if (*stdtab_ == 0 && rtstdrd(model_, &groups_, stdtab_, ier_)) return true;
        int& elements = track();
        const int four = 4;
        if (gusini(&four, &elements, ier_)) return true;
        int catalogue = 0;
        if (gj0rrr(model_, &object_, type_.data(), &catalogue, ier_, type_.size())) return true;
        Text40 standard, symname;
        bool found = false;
        if (!first_text(catalogue, "STANDATA", "STANDARD", &track(), &standard, &found)) return true;
        if (!found) return host::fail(ier_, kNoStandardName) != 0;
        if (!first_text(catalogue, "ELCATLOG", "SYMNAME", &track(), &symname, &found)) return true;
        if (!found) return host::fail(ier_, kNoSymbolName) != 0;
        int position = 0;
        const int first = 1, eight = 8;
        const host::Fixed<1> kind("C");
        if (rtstkfi(stdtab_, kind.data(), &first, &eight, standard.data(), &position, ier_, kind.size())) return true;
        if (position == 0) return host::fail(ier_, kStandardNotInTable) != 0;
        plntextr::StandardRecord record{};
        if (gusrea(stdtab_, &position, &record, ier_)) return true;
        const char* columns[4][2] = {{"ENDSPEC", "ENDS"}, {"ENDSPEC", "RATG"}, {"PIPESIZE", "SIZE"}, {"PIPESIZE", "PIPEOD"}};
        int* ends[4];
        int n = 0;
        for (int c = 0; c < 4; ++c) {
            const host::Fixed<8> att(columns[c][0]), col(columns[c][1]);
            ends[c] = &track();
            if (gtbrae(model_, &catalogue, att.data(), col.data(), ends[c], ier_, att.size(), col.size())) return true;
            if (*ends[c] == 0) return host::fail(ier_, kEndListMissing) != 0;
            int count = 0;
            if (count_of(*ends[c], &count)) return true;
            // n is the longest of the first three columns; the pipe diameters do not count.
            // Columns of 2, 1, 2 and 3 values give n = 2.
            if (c < 3 && count > n) n = count;
        }
        int& points = track();
        const int mode = 1;
        const host::Fixed<8> ptcnctr("PTCNCTR");
        if (gtbscr(model_, &object_, &mode, ptcnctr.data(), &points, ier_, ptcnctr.size())) return true;
        int npoints = 0;
        if (count_of(points, &npoints)) return true;
        for (int i = 1; i <= npoints; ++i) {
            host::be_i32 w;
            char name[8];
            double pos[3], dir[3], vec[3];
            if (gusrea(&points, &i, &w, ier_)) return true;
            int point = w, k = 0;
            if (gtbrcr(model_, &point, name, pos, dir, vec, ier_, sizeof name) || pu3gsid(model_, &point, &k, ier_))
                return true;
            // k is the position of the point's end in all four columns; a point past the last end
            // is passed over, as k = 3 is with n = 2.
            if (k > n) continue;
            Text40 end, rating, size;
            host::be_f64 od;
            if (gusrea(ends[0], &k, &end, ier_) || gusrea(ends[1], &k, &rating, ier_) ||
                gusrea(ends[2], &k, &size, ier_) || gusrea(ends[3], &k, &od, ier_))
                return true;
            const int three = 3;
            int cls = 0;
            if (guvovv(&three, dir, viewdir_, &tolerance_, &cls, ier_)) return true;
            char symbol[40];
            int symbols = record.symbols, ends_table = record.ends;
            if (rtesmfi(&symbols, symname.data(), end.data(), &cls, symbol, ier_, 40, 40, sizeof symbol)) {
                // A standing error ends the part through the false return; otherwise only this
                // point loses its mark and the loop goes on.
                if (report()) return false;
                *ier_ = 0;
                continue;
            }
            const std::string_view s = host::rtrim({symbol, sizeof symbol});
            if (s.empty() || s == "NONE") continue;
            double diameter = 0, thickness = 0, offset = 0;
            if (rtedmfi(&ends_table, end.data(), rating.data(), size.data(), &diameter, &thickness, &offset, ier_, 40,
                        40, 40)) {
                if (*ier_ != kNoEndData) {
                    *ier_ = kEndLookupFailed;
                    if (report()) return false;
                    *ier_ = 0;
                    continue;
                }
                // Missing end data is not an error: the pipe diameter column stands in and the
                // thickness is 0, so with a minimum above 0 a disk or line can still be drawn but
                // a cylinder or flange is left out.
                diameter = od;
                thickness = 0;
                *ier_ = 0;
            }
            if (rtcongr(model_, &object_, type_.data(), pos, dir, symbol, &diameter, &thickness, &symlist_, &elements,
                        ier_, type_.size(), sizeof symbol)) {
                *ier_ = kSymbolFailed;
                if (report()) return false;
                *ier_ = 0;
            }
        }
        // Done once after the loop, so the marks that were made still join the drawing when single
        // points failed and were passed over.
        if (attribute_step(elements)) return true;
        *ier_ = 0;
        return false;
    }

    // The new elements take the first drawn member's attributes and join its drawn list.
    bool attribute_step(int elements) {
        plntextr::DrawnMember target;
        if (plntextr::read_drawn_member(model_, members_, &target, ier_)) return true;
        // Having no drawn member to take attributes from is a success; the new elements then stay
        // as they were made.
        if (target.drawn == 0) return false;
        int count = 0;
        if (count_of(elements, &count)) return true;
        for (int i = 1; i <= count; ++i) {
            host::be_i32 w;
            if (gusrea(&elements, &i, &w, ier_) || plntextr::join_drawn_member(model_, target, w, ier_)) return true;
        }
        return false;
    }

    // Reports through the framework; true when the error stands.
    bool report() {
        const host::Fixed<8> name("rtcnctr");
        return g6auerr(model_, ier_, name.data(), &rec_.nint, rec_.ipar, &rec_.nreal, rec_.rpar, &rec_.ntext,
                       rec_.ltext, &rec_.text[0][0], name.size(), plntextr::kTextLen) != 0;
    }

    // The common exit of a failure: rolled back, a host code wrapped, reported.
    int failure() {
        // The outcome is read back from ier, which report_failure() clears when the error does not
        // stand.
        report_failure();
        return *ier_ != 0 ? host::kFailed : host::succeed(ier_);
    }
    bool report_failure() {
        gj0rjo();
        // Saved because wrapping overwrites the counts and the first integer, and put back after
        // the report.
        plntextr::ErrorRecord rec = rec_;
        // Codes below 20000 become 36200 with the old code as the integer value: 950 is reported
        // as 36200 with 950, while 36204 goes out unchanged.
        if (*ier_ < kConnectorHostCodeLimit) {
            rec_.nint = 1;
            rec_.ipar[0] = *ier_;
            rec_.nreal = 0;
            rec_.ntext = 0;
            *ier_ = kConnectorHostFailed;
        }
        const bool stands = report();
        rec_ = rec;
        if (!stands) *ier_ = 0;
        return stands;
    }

    const int* model_;
    int object_;
    host::Fixed<8> type_;
    const double* viewdir_;
    double tolerance_;
    int members_, groups_, symlist_;
    int* stdtab_;
    int* ier_;
    plntextr::ErrorRecord rec_;
    std::deque<int> lists_;  // references to its slots stay valid as it grows
};

}  // namespace

extern "C" int rtcnctr(const int* model, const int* object, const char* type, const double* viewdir,
                       const double* tolerance, const int* members, const int* groups, const int* symlist, int* stdtab,
                       int* ier, std::size_t type_len) {
    // Only the first eight characters of the type are used, however long the caller's text is.
    const host::Fixed<8> t(host::CharArg(type, type_len < 8 ? type_len : 8).raw());
    Connectors c(model, *object, t, viewdir, *tolerance, *members, *groups, *symlist, stdtab, ier);
    return c.run();
}
