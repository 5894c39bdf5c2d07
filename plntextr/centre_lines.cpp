// Centre lines of one plant object, read from its geometry as its type asks, and the move of a
// line's ends that the object type's settings ask for.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/centre_lines.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/lists.h"
#include "host/model/generated_graphics.h"
#include "host/model/routines.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace {

constexpr int kCentreLineFailed = 31500;    // I1 the host's code
constexpr int kCentreLineGeometry = 31501;  // the object's geometry does not give its line
constexpr int kHostCodeLimit = 20000;
constexpr double kFacingAngle = 0.02617993877991494;  // 1.5 degrees
constexpr int kPipingClass = 1, kEquipmentClass = 2, kDuctClass = 4, kPillarClass = 6;
constexpr int kConnectorSlots = 8;

// The record o6puctl draws.
struct CentreLineRecord {
    host::be_f64 p1[2], p2[2];
    host::be_i32 zero, elem, obj, cls;
    char objtype[8];
};
// Four 8-byte reals, four 4-byte integers and eight characters make 32 + 16 + 8 = 56 bytes, so the
// record has no padding.
static_assert(sizeof(CentreLineRecord) == 56);

using Point3 = std::array<double, 3>;

// A connector slot of a piping part.
struct ConnectorSlot {
    Point3 pos{};
    double size = 0;
    int align = 0;
    // F for a connector with a usable align, D for a datum point, blank for a point that gets no
    // slot.
    char flag = ' ';
    // X while no point has filled the slot, blank once one has, U once a line has ended there.
    char mark = 'X';
};

// One call: the object, the lists it made (released on every path) and the lines it emits.
class CentreLineJob {
  public:
    CentreLineJob(const int* model, int obj, const host::Fixed<8>& type, host::be_i32& patstk, int* ier)
        : model_(model), obj_(obj), type_(type), patstk_(patstk), ier_(ier) {}
    // The state that gueact hands back is restored after the releases, and their codes go to own,
    // so cleaning up does not overwrite the failure code in ier_.
    ~CentreLineJob() {
        const int off = 0;
        int previous = 0, ignored = 0, own = 0;
        gueact(&off, &previous);
        for (int& list : lists_)
            if (list != 0) gusend(&list, &own);
        gueact(&previous, &ignored);
    }
    CentreLineJob(const CentreLineJob&) = delete;
    CentreLineJob& operator=(const CentreLineJob&) = delete;

    // The rule of the object's type; true on failure.
    bool run(int members);

  private:
    bool emit(const Point3& a, const Point3& b, double f1, double f2, int cls);
    bool geometry_fault() { return host::fail(ier_, kCentreLineGeometry) != 0; }
    // A list handle slot released at the end (or earlier by release()).
    int& track() { return lists_.emplace_back(0); }
    // Takes the slot by reference and zeroes it, so the destructor does not release the same list
    // again. Passing a copy of the handle would leave the slot set.
    void release(int& list) {
        int own = 0;
        if (list != 0) gusend(&list, &own);
        list = 0;
    }
    bool count_of(int list, int* count) {
        int width = 0;
        return gusinf(&list, &width, count, ier_) != 0;
    }
    bool word_at(int list, int i, int* value) {
        host::be_i32 w;
        if (gusrea(&list, &i, &w, ier_)) return true;
        *value = w;
        return false;
    }
    bool real_at(int list, int i, double* value) {
        host::be_f64 w;
        if (gusrea(&list, &i, &w, ier_)) return true;
        *value = w;
        return false;
    }
    bool size_of(double* size) { return rtobsiz(model_, &obj_, type_.data(), size, ier_, type_.size()) != 0; }
    bool related(int object, const host::Fixed<8>& relation, int* other) {
        return gj0rrr(model_, &object, relation.data(), other, ier_, relation.size()) != 0;
    }
    // The first value of a table column of the object, 0 when there is none.
    bool first_integer(int object, const char* attribute, const char* column, int* value);
    // The connection points of a kind as a tracked list (0 when none) and their count.
    bool points_of(const char* kind, int* list, int* count);

    bool straight_segment(int members);
    // The line of one generated cylinder or line from its point list; true on failure.
    bool segment_line(int points, double size);
    // After a failure: the point elements of the list still in the model are erased.
    void drop_points(int points);
    bool bent_segment();
    bool piping_part();
    bool two_points(const char* kind, int cls);
    bool equipment();
    bool pillar();

    const int* model_;
    int obj_;
    host::Fixed<8> type_;
    host::be_i32& patstk_;
    int* ier_;
    // Element number written into the records; rtobjcl takes it from the first member, and it
    // stays 0 when there are no members.
    int elem_ = 0;
    double tolerance_ = 0;
    std::deque<int> lists_;  // references to its slots stay valid as it grows

  public:
    void set_first_element(int elem) { elem_ = elem; }
    void set_tolerance(double t) { tolerance_ = t; }
};

// Both points are turned into 2D first, then rtextca may move them in place, and only the
// resulting ends go into the record. f1 and f2 scale the move of the first and second end, so 0
// for both leaves the ends alone in rtextca's mode 3.
bool CentreLineJob::emit(const Point3& a, const Point3& b, double f1, double f2, int cls) {
    double p1[2], p2[2];
    if (iapzdlf(model_, a.data(), p1, ier_) || iapzdlf(model_, b.data(), p2, ier_)) return true;
    if (rtextca(model_, type_.data(), &f1, &f2, p1, p2, ier_, type_.size())) return true;
    CentreLineRecord r{};
    r.p1[0] = p1[0];
    r.p1[1] = p1[1];
    r.p2[0] = p2[0];
    r.p2[1] = p2[1];
    r.zero = 0;
    r.elem = elem_;
    r.obj = obj_;
    r.cls = cls;
    std::memcpy(r.objtype, type_.data(), 8);
    return o6puctl(&r, ier_) != 0;
}

bool CentreLineJob::first_integer(int object, const char* attribute, const char* column, int* value) {
    *value = 0;
    const host::Fixed<8> att(attribute), col(column);
    int& list = track();
    if (gtbrae(model_, &object, att.data(), col.data(), &list, ier_, att.size(), col.size())) return true;
    int count = 0;
    if (list != 0 && (count_of(list, &count) || (count > 0 && word_at(list, 1, value)))) return true;
    release(list);
    return false;
}

bool CentreLineJob::points_of(const char* kind, int* list, int* count) {
    *count = 0;
    const host::Fixed<8> k(kind);
    const int mode = 1;
    // The handle given to the caller is a copy; the slot in lists_ still owns the list, so callers
    // must not release it through their copy.
    int& slot = track();
    if (gtbscr(model_, &obj_, &mode, k.data(), &slot, ier_, k.size())) return true;
    *list = slot;
    return slot != 0 && count_of(slot, count);
}

// The two ends are items 1 and 2 of the list. With two or more points the list is used up: extra
// points are erased first, and each end is erased once its coordinates are read, so the helper
// points do not stay in the model.
bool CentreLineJob::segment_line(int points, double size) {
    int npoints = 0;
    if (count_of(points, &npoints)) return true;
    if (npoints < 2) return false;
    int own = 0;
    for (int i = 3; i <= npoints; ++i) {
        int extra = 0;
        if (word_at(points, i, &extra)) return true;
        gieras(model_, &extra, &own);
    }
    std::array<Point3, 2> ends{};
    std::array<int, 2> point{};
    int type = 0, form = 0;
    if (word_at(points, 1, &point[0]) || word_at(points, 2, &point[1])) return true;
    for (int p : point) {
        if (girtps(model_, &p, &type, &form, ier_)) return true;
        if (type != 1 || form != 1) return geometry_fault();
    }
    for (std::size_t i = 0; i < 2; ++i) {
        int words = 3;
        host::be_f64 xyz[3];
        if (girmat(model_, &point[i], &words, xyz, ier_)) return true;
        ends[i] = {xyz[0], xyz[1], xyz[2]};
        gieras(model_, &point[i], &own);
    }
    return emit(ends[0], ends[1], size, size, kPipingClass);
}

// Codes go to own rather than ier_, which still holds the failure that straight_segment is about
// to return.
void CentreLineJob::drop_points(int points) {
    const int off = 0;
    int previous = 0, ignored = 0, own = 0, width = 0, count = 0;
    gueact(&off, &previous);
    if (gusinf(&points, &width, &count, &own) == 0)
        for (int i = 1; i <= count; ++i) {
            host::be_i32 w;
            int type = 0, form = 0;
            if (gusrea(&points, &i, &w, &own)) break;
            int p = w;
            // segment_line may have failed halfway, with some points already erased, so an item
            // must still answer as type 1 before it is erased.
            if (girtps(model_, &p, &type, &form, &own) == 0 && type == 1) gieras(model_, &p, &own);
        }
    gueact(&previous, &ignored);
}

// Goes from the members to the drawn list of each, and from there to the elements; a matching
// cylinder or line with at least two points gives one centre line, with the object's size scaling
// the move at both ends.
bool CentreLineJob::straight_segment(int members) {
    double size = 0;
    if (size_of(&size)) return true;
    int nmembers = 0;
    if (members != 0 && count_of(members, &nmembers)) return true;
    for (int m = 1; m <= nmembers; ++m) {
        plntextr::MemberRecord rec{};
        if (gusrea(&members, &m, &rec, ier_)) return true;
        const int drawn = rec.drawn;
        int ndrawn = 0;
        if (drawn == 0) continue;
        if (count_of(drawn, &ndrawn)) return true;
        for (int d = 1; d <= ndrawn; ++d) {
            int element = 0, type = 0, form = 0;
            if (word_at(drawn, d, &element) || girtps(model_, &element, &type, &form, ier_)) return true;
            if (type != 64 || form != 1) continue;
            char kind[8];
            if (gj0drt(model_, &element, kind, ier_, sizeof kind)) return true;
            const std::string_view k(kind, 8);
            if (k != "C_CYL   " && k != "C_CYL_SB" && k != "L_LIN   ") continue;
            int& points = track();
            if (gj0drg(model_, &element, &points, ier_)) return true;
            if (points == 0) continue;
            if (segment_line(points, size)) {
                // Has to run before the return: it still reads the list, which the destructor will
                // release.
                drop_points(points);
                return true;
            }
            release(points);
        }
    }
    return false;
}

bool CentreLineJob::bent_segment() {
    int node[3] = {};
    Point3 pos[3]{};
    if (gtbssn(model_, &obj_, &node[0], &node[1], &node[2], ier_)) return true;
    if (gtbrnd(model_, &node[0], pos[0].data(), ier_) || gtbrnd(model_, &node[1], pos[1].data(), ier_)) return true;
    double size = 0;
    if (size_of(&size) || emit(pos[0], pos[1], size, size, kPipingClass)) return true;
    if (node[2] == 0) return false;
    if (gtbrnd(model_, &node[2], pos[2].data(), ier_)) return true;
    return emit(pos[2], pos[1], size, size, kPipingClass);
}

// Works in two passes. The first files the part's connection points under their connector numbers;
// the second joins each connector to the slot its align names. The passes cannot be merged,
// because align may name a slot that a later point fills.
bool CentreLineJob::piping_part() {
    std::array<ConnectorSlot, kConnectorSlots + 1> slot{};  // by number, 1 to 8
    int carrier = 0;
    if (related(obj_, type_, &carrier)) return true;
    const host::Fixed<8> att("PIPESIZE"), col("PIPEOD");
    int& sizes = track();
    if (gtbrae(model_, &carrier, att.data(), col.data(), &sizes, ier_, att.size(), col.size())) return true;
    // A missing size list is a failure, unlike missing connection points, which just give no
    // lines.
    if (sizes == 0) return geometry_fault();
    int nsizes = 0, points = 0, npoints = 0;
    if (count_of(sizes, &nsizes) || points_of("CONNECTR", &points, &npoints)) return true;
    if (points == 0 || npoints == 0) return false;
    int highest = 0;
    for (int i = 1; i <= std::min(npoints, kConnectorSlots); ++i) {
        int point = 0;
        char name[8];
        Point3 pos{}, dir{}, vec{};
        if (word_at(points, i, &point) ||
            gtbrcr(model_, &point, name, pos.data(), dir.data(), vec.data(), ier_, sizeof name))
            return true;
        const host::Fixed<8> point_type(std::string_view(name, 8));
        int point_object = 0, number = 0;
        if (related(point, point_type, &point_object)) return true;
        host::Fixed<4> field("    ");
        int& scratch = track();
        if (gtbrui(model_, &point, field.data(), &number, &scratch, ier_, field.size())) return true;
        release(scratch);
        if (number < 1 || number > kConnectorSlots) continue;
        ConnectorSlot s;
        s.pos = pos;
        s.mark = ' ';
        const std::string_view t(name, 8);
        if (plntextr::is_subtype(t, "R6FLUCTR")) {
            int k = 0;
            if (first_integer(point_object, "CRTRDATA", "CRTSPEC", &k)) return true;
            // CRTSPEC counts from 1 into the PIPEOD values: with sizes 60 and 90, k = 2 gives 90.
            // A k outside the list leaves size at 0, and rtextca's mode 3 then does not move that
            // end.
            if (k >= 1 && k <= nsizes && real_at(sizes, k, &s.size)) return true;
            if (first_integer(point_object, "CRTRDATA", "CRTALIGN", &s.align)) return true;
            // The range check also keeps the slot lookup by align in the second pass inside the
            // array.
            s.flag = s.align >= 1 && s.align <= kConnectorSlots ? 'F' : ' ';
        } else if (plntextr::is_subtype(t, "R6DATUM")) {
            s.flag = 'D';
        }
        if (s.flag == ' ') continue;
        // When two points carry the same number, the later one replaces the earlier.
        slot[std::size_t(number)] = s;
        highest = std::max(highest, number);
    }
    release(sizes);
    // Slots 1 and 2 that name each other give one line, not two: i = 1 draws 1-2 and marks slot 2
    // as U, so i = 2 is skipped.
    for (int i = 1; i <= highest; ++i) {
        const ConnectorSlot& a = slot[std::size_t(i)];
        if (a.flag != 'F' || a.mark != ' ') continue;
        ConnectorSlot& b = slot[std::size_t(a.align)];
        if (b.mark == 'X') continue;
        // No size is read for a datum, so the connector's own size then serves both ends.
        if (emit(a.pos, b.pos, a.size, b.flag == 'F' ? b.size : a.size, kPipingClass)) return true;
        b.mark = 'U';
    }
    return false;
}

// The first two points of the list give the line, in list order; further ones are ignored. No
// point list at all is accepted, while a list with fewer than two points is a geometry fault.
bool CentreLineJob::two_points(const char* kind, int cls) {
    int points = 0, npoints = 0;
    if (points_of(kind, &points, &npoints)) return true;
    if (points == 0) return false;
    if (npoints < 2) return geometry_fault();
    std::array<Point3, 2> pos{};
    for (int i = 1; i <= 2; ++i) {
        int point = 0;
        char name[8];
        Point3 dir{}, vec{};
        if (word_at(points, i, &point) ||
            gtbrcr(model_, &point, name, pos[std::size_t(i - 1)].data(), dir.data(), vec.data(), ier_, sizeof name))
            return true;
    }
    return emit(pos[0], pos[1], 0, 0, cls);
}

// Tests each pair of datum points once and draws a line where the two face each other along the
// line joining them. One point can take part in several lines.
bool CentreLineJob::equipment() {
    int points = 0, npoints = 0;
    if (points_of("R6CLNDTM", &points, &npoints)) return true;
    if (points == 0) return false;
    if (npoints < 2) return geometry_fault();
    std::vector<Point3> pos(static_cast<std::size_t>(npoints)), dir(static_cast<std::size_t>(npoints));
    for (int i = 1; i <= npoints; ++i) {
        int point = 0;
        char name[8];
        Point3 vec{};
        if (word_at(points, i, &point) || gtbrcr(model_, &point, name, pos[std::size_t(i - 1)].data(),
                                                 dir[std::size_t(i - 1)].data(), vec.data(), ier_, sizeof name))
            return true;
    }
    const int three = 3;
    const double twice = 2.0 * tolerance_;
    auto length = [](const Point3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
    for (std::size_t i = 0; i < pos.size(); ++i) {
        for (std::size_t j = i + 1; j < pos.size(); ++j) {
            const Point3 v{pos[j][0] - pos[i][0], pos[j][1] - pos[i][1], pos[j][2] - pos[i][2]};
            // A vector this short gives no usable direction. The negated greater-than also skips a
            // NaN length.
            if (!(length(dir[i]) > twice && length(dir[j]) > twice)) continue;
            if (!ynvovv(&three, dir[i].data(), dir[j].data(), &tolerance_)) continue;
            if (!(length(v) > twice) || !ynvovv(&three, dir[i].data(), v.data(), &kFacingAngle)) continue;
            double di = 0, dj = 0;
            ynvpvv(&three, dir[i].data(), v.data(), &di);
            ynvpvv(&three, dir[j].data(), v.data(), &dj);
            // Points at x = 0 and x = 100 with directions (1,0,0) and (-1,0,0) give v = (100,0,0),
            // di = 100 and dj = -100, so the line is drawn. Swapping the two points flips v and
            // gives the same signs; points that face away from each other fail.
            if (!(di > tolerance_ && dj < -tolerance_)) continue;
            if (emit(pos[i], pos[j], 0, 0, kEquipmentClass)) return true;
        }
    }
    return false;
}

// The axis comes back as a flat list of reals, three coordinates of the first end and then three
// of the second; values after the sixth are ignored.
bool CentreLineJob::pillar() {
    const host::Fixed<8> kind("CONNECTR"), field("        ");
    int& axis = track();
    if (gwrexp(model_, &obj_, kind.data(), field.data(), &axis, ier_, kind.size(), field.size())) return true;
    if (axis == 0) return false;
    int count = 0;
    if (count_of(axis, &count)) return true;
    if (count < 6) return geometry_fault();
    std::array<Point3, 2> ends{};
    for (int k = 0; k < 6; ++k)
        if (real_at(axis, k + 1, &ends[std::size_t(k / 3)][std::size_t(k % 3)])) return true;
    return emit(ends[0], ends[1], 0, 0, kPillarClass);
}

// The first rule that matches wins, and the exact segment names are tried before the subtype
// tests. A type with no rule succeeds without drawing.
bool CentreLineJob::run(int members) {
    const std::string_view t(type_.data(), 8);
    if (t == "SEGMNTST") return straight_segment(members);
    if (t == "SEGMNTBE" || t == "SEGMNTMI") return bent_segment();
    if (plntextr::is_subtype(t, "PIPEPART")) return piping_part();
    if (plntextr::is_subtype(t, "NOZZLE")) return two_points("CONNECTR", kPipingClass);
    if (plntextr::is_subtype(t, "EQUIP")) return equipment();
    if (plntextr::is_subtype(t, "R2DUCT")) return two_points("R2DTCTR", kDuctClass);
    if (plntextr::is_subtype(t, "J7PILLA0")) return pillar();
    return false;
}

// The model tolerance: the second of the model's tolerances.
bool centre_line_tolerance(const int* model, double* tolerance, int* ier) {
    double curve = 0, infinity = 0, sag = 0, distance = 0;
    return girtol(model, &curve, tolerance, &infinity, &sag, &distance, ier) != 0;
}

}  // namespace

extern "C" int rtobjcl(const int* model, const int* obj, const char* objtype, int* patstk, const int* members,
                       int* ier, std::size_t objtype_len) {
    *ier = 0;
    const host::Fixed<8> type(host::CharArg(objtype, objtype_len < 8 ? objtype_len : 8).raw());
    host::be_i32 patterns = *patstk;
    bool failed = false;
    {
        // The inner block ends the job's life before the error handling, so its lists are released
        // by the time gj0rjo and g6auerr run.
        CentreLineJob job(model, *obj, type, patterns, ier);
        double tolerance = 0;
        failed = centre_line_tolerance(model, &tolerance, ier);
        if (!failed) {
            job.set_tolerance(tolerance);
            plntextr::PatternReads reads(model, patterns, ier);
            // With any other value the object is passed over without a failure.
            if (reads.integer(type.text(), "O6CTLMOD") == 1) {
                int count = 0, width = 0;
                plntextr::MemberRecord first{};
                const int one = 1;
                // With members 0, first stays zeroed and the job still runs, with element 0; of
                // the rules, only the one for straight segments reads the members.
                failed = *members != 0 && (gusinf(members, &width, &count, ier) ||
                                           (count >= 1 && gusrea(members, &one, &first, ier)));
                if (!failed) {
                    job.set_first_element(first.elem);
                    failed = job.run(*members);
                }
            }
        }
    }
    *patstk = patterns;
    if (!failed) return host::succeed(ier);
    gj0rjo();
    plntextr::ErrorRecord rec;
    std::memset(rec.text, ' ', sizeof rec.text);
    // Codes below 20000 are wrapped: 591 would go into ipar[0] and ier would become 31500. A code
    // such as 31501 is passed on as it is.
    if (*ier < kHostCodeLimit) {
        rec.nint = 1;
        rec.ipar[0] = *ier;
        *ier = kCentreLineFailed;
    }
    const host::Fixed<8> name("rtobjcl");
    // A zero result from g6auerr turns the failure into a success for the caller.
    if (g6auerr(model, ier, name.data(), &rec.nint, rec.ipar, &rec.nreal, rec.rpar, &rec.ntext, rec.ltext,
                &rec.text[0][0], name.size(), plntextr::kTextLen) == 0)
        return host::succeed(ier);
    return host::kFailed;
}

// p1 and p2 are both input and output. Mode 2 leaves the work to o6extca, mode 3 moves the ends
// here, and any other mode keeps them as given.
extern "C" int rtextca(const int* model, const char* objtype, const double* f1, const double* f2, double* p1,
                       double* p2, int* ier, std::size_t objtype_len) {
    *ier = 0;
    const double q1[2] = {p1[0], p1[1]}, q2[2] = {p2[0], p2[1]};
    const host::Fixed<8> type(host::CharArg(objtype, objtype_len < 8 ? objtype_len : 8).raw());
    plntextr::ErrorSave save{};
    bool failed = o6uierr(model, save.family, save.modes, ier, sizeof save.family) != 0;
    bool opened = !failed;
    double tolerance = 0;
    if (!failed) failed = centre_line_tolerance(model, &tolerance, ier);
    // The caller passes no pattern list, so the one these reads may make lives for this call and
    // is released below.
    host::be_i32 own_patterns = 0;
    plntextr::PatternReads reads(model, own_patterns, ier);
    int mode = 0;
    if (!failed) failed = !reads.read(type.text(), "O6CTLEXT", &mode);
    if (!failed && mode == 2) {
        failed = o6extca(model, type.data(), q1, q2, p1, p2, ier, type.size()) != 0;
    } else if (!failed && mode == 3) {
        double e = 0;
        failed = !reads.read(type.text(), "RTCTLEXD", &e);
        const double dx = q1[0] - q2[0], dy = q1[1] - q2[1], len = std::hypot(dx, dy);
        // Ends closer than twice the tolerance stay where they are. With a positive tolerance this
        // also keeps a zero length out of the divisions below.
        if (!failed && len >= 2.0 * tolerance) {
            // The unit vector points from the second end to the first, so a positive e lengthens
            // the line and a negative one shortens it. Ends (100,0) and (0,0) with e = 0.5 and
            // both factors 20 become (110,0) and (-10,0).
            const double ux = dx / len, uy = dy / len;
            p1[0] = q1[0] + ux * e * *f1;
            p1[1] = q1[1] + uy * e * *f1;
            p2[0] = q2[0] - ux * e * *f2;
            p2[1] = q2[1] - uy * e * *f2;
        }
    }
    if (own_patterns != 0) {
        int list = own_patterns, scratch = 0;
        gusend(&list, &scratch);
    }
    if (failed) {
        plntextr::ErrorRecord rec;
        std::memset(rec.text, ' ', sizeof rec.text);
        const host::Fixed<8> name("rtextca");
        o6error(model, ier, name.data(), &rec.nint, rec.ipar, &rec.nreal, rec.rpar, &rec.ntext, rec.ltext,
                &rec.text[0][0], name.size(), plntextr::kTextLen);
    }
    if (opened) {
        int scratch = 0;
        o6uzerr(model, save.family, save.modes, &scratch, sizeof save.family);
    }
    return failed ? host::kFailed : host::succeed(ier);
}
