// What the section of a cut line is built from: the numeric data of a picked element, also of one
// whose data stand in another, and the temporary display of a section profile.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/record_tables.h"
#include "host/drafting/view_records.h"
#include "host/endian.h"
#include "host/drafting/draft_elements.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// a1ssed takes this answer from gdlcoo as two points in the same place and goes on without a line.
constexpr int kCoincide = 5347;

// The number of entries of a stack of elements; one of wider entries is refused, as reading
// one into an element number would write past it.
int profile_entries(int stack, int* count, int* ier) {
    int size = 0;
    if (gusinf(&stack, &size, count, ier)) return host::kFailed;
    // The entries are read into single integers, hence the demand for a size of exactly 4.
    if (size != 4) return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {stack, size}));
    return host::kOk;
}

// The stack of the profile display, named by the value of "PROF_PIL"; made when it has none.
int profile_stack(int* stack, int* ier) {
    if (viewgen::has_value("PROF_PIL", ier)) return host::kFailed;
    // has_value leaves its answer in the shared integer and read_integer then puts the variable's
    // value there, so the order of the two calls matters.
    if (viewgen::a1sapi().integer == 1) {
        if (viewgen::read_integer("PROF_PIL", ier)) return host::kFailed;
        *stack = viewgen::a1sapi().integer;
        int count = 0;
        return profile_entries(*stack, &count, ier);
    }
    const int four = 4;
    if (gusini(&four, stack, ier)) return host::kFailed;
    // If the name cannot be stored, no later call could find the stack again, so it is ended here.
    // The error of ending it is dropped in favour of the first one.
    if (viewgen::write_integer("PROF_PIL", *stack, ier)) {
        int ignored = 0;
        gusend(stack, &ignored);
        *stack = 0;
        return host::kFailed;
    }
    return host::kOk;
}

// Posted by a1sse0 when a picked element, or the source behind it, is a face.
constexpr int kFaceNotCut = 9707;
// a1sse0 takes this answer from gdoxll as an edge the cut line does not meet, which is no failure.
constexpr int kNoMeeting = 5348;

using host::drafting::SectionRecord;

// Points and the two ends of the cut line are written with kind 2 and an extent of 0 to 0, lines
// with kind 1. Picked elements carry role 2, the ends role 1 and element 0.
SectionRecord section_record(int element, int kind, int side, int role, const double* p, const double* d,
                             double lo = 0, double hi = 0) {
    SectionRecord r{};
    r.element = element;
    r.kind = kind;
    r.side = side;
    r.role = role;
    r.point[0] = p[0];
    r.point[1] = p[1];
    r.direction[0] = d[0];
    r.direction[1] = d[1];
    r.extent[0] = lo;
    r.extent[1] = hi;
    return r;
}

int write_pair(const char* key, const double* v, int* ier);

// The two reals of a dialogue variable, or the default written into it when it has none.
int pair_or_default(const char* key, double x, double y, double* out, int* ier) {
    int found = 0;
    if (viewgen::read_reals(key, 2, out, &found, ier)) return host::kFailed;
    if (found) return host::kOk;
    out[0] = x;
    out[1] = y;
    // The default is stored as well as returned, so a later reader of the variable finds the
    // values this step worked with.
    return write_pair(key, out, ier);
}

int write_pair(const char* key, const double* v, int* ier) { return viewgen::write_reals(key, v, 2, ier); }

// The cut direction and the arrow on the same side of it, from a picked line's direction.
int follow_direction(const double* d, double* reference, double* arrow, int* ier) {
    // The sign tells on which side of the line the arrow lies, and it must be taken before the
    // arrow is overwritten. For d (1, 0) and an arrow (0, 1) it is -1, and the arrow stays (0, 1).
    // For d (0, 1) the same arrow gives 0, lies on neither side and becomes (1, 0).
    const double cross = arrow[0] * d[1] - arrow[1] * d[0];
    reference[0] = d[0];
    reference[1] = d[1];
    if (cross >= 0) {
        arrow[0] = d[1];
        arrow[1] = -d[0];
    } else {
        arrow[0] = -d[1];
        arrow[1] = d[0];
    }
    if (write_pair("REFERNCE", reference, ier) || write_pair("AROW_DIR", arrow, ier)) return host::kFailed;
    return host::kOk;
}

}  // namespace

extern "C" {

// The table gets n + 2 entries: the picked elements go into entries 2 to n + 1 in the order of the
// list, and the ends of the cut line into entries 1 and n + 2, which are written last because they
// depend on the first pick. An empty list yields a table with nothing written and still counts as
// success. After a success the caller holds the table; after a failure the handle is 0.
int a1sse0(const int* list, int* table, int* ier) {
    *ier = 0;
    *table = 0;
    int edges[4] = {}, cut_line = 0, met[2] = {};
    int n = 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    [&] {
        double tol[5] = {};
        if (girtol(&kModel, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier)) return;
        const double t2 = tol[1], t3 = tol[2];
        const int one = 1;
        if (viewgen::look_up("SWI1_CUT", ier) || gmikch(&a.id, &one, &a.text_len, a.text, ier, sizeof a.text))
            return;
        const std::size_t used = std::size_t(std::clamp(a.text_len, 0, int(sizeof a.text)));
        const int side = host::rtrim(std::string_view(a.text, used)) == "DROI_SWI" ? 1 : 0;
        if (gmomdr(&a.id, ier)) return;
        double reference[2], arrow[2];
        if (pair_or_default("REFERNCE", 1, 0, reference, ier) || pair_or_default("AROW_DIR", 0, 1, arrow, ier)) return;
        int position = 0;
        if (gmiptr(list, &position, &n, ier)) return;
        const int size = int(sizeof(SectionRecord)), capacity = n + 2;
        if (yutini(&size, &capacity, table, ier)) return;
        if (n == 0) return;
        double p0[2] = {};
        for (int j = 1; j <= n; ++j) {
            int elem = 0, word = 0, type = 0, form = 0;
            if (gmoptr(list, &j, ier) || gmisel(list, &elem, &word, ier) || girtps(&kModel, &elem, &type, &form, ier))
                return;
            // Type 244 is judged by the item behind it, but elem stays the picked element, and
            // that is what the record names.
            if (type == 244) {
                int item = 0;
                if (giriti(&kModel, &elem, &item, ier) || girtps(&kModel, &item, &type, &form, ier)) return;
            }
            int source = 0, source_view = 0, source_type = 0;
            if (a10lss(&kModel, &elem, &source, &source_view, ier)) return;
            if (source != 0 && girtps(&kModel, &source, &source_type, &form, ier)) return;
            // This host keeps no faces of solids: a face, picked or behind a drafting element, is
            // refused rather than cut.
            if (type == 36 || source_type == 36) {
                *ier = host::post_error(kFaceNotCut, {}, {type == 36 ? elem : source, 36});
                return;
            }
            double data[5] = {};
            SectionRecord r{};
            if (type == 80 || type == 82) {
                int count = 5;
                // a1sse0x reports a failure only as 1, so an error naming the element is posted in
                // its place. Two values are enough for a point.
                if (a1sse0x(&kModel, &elem, &count, data, ier) || count < 2) {
                    *ier = host::post_error(host::model::err::kBadValue, {}, {elem});
                    return;
                }
                int point = elem;
                // For type 82 a temporary point is made at the two coordinates and named in the
                // record; type 80 is named itself.
                if (type == 82 && (gictem(&kModel, ier) || gidpt(&kModel, data, &point, ier))) return;
                // A point has no direction of its own and takes the reference one. If the first
                // pick was a line, that is already the line's direction.
                r = section_record(point, 2, side, 2, data, reference);
            } else if (type == 81) {
                const int absolute = 0;
                int count = 5;
                if (gicaxm(&kModel, &absolute, ier)) return;
                if (a1sse0x(&kModel, &elem, &count, data, ier) || count < 5) {
                    *ier = host::post_error(host::model::err::kBadValue, {}, {elem});
                    return;
                }
                // The line is given by a normal, a distance and two parameters. The values (0, 1,
                // 5, -3, 7) give the direction (1, 0), the foot (0, 5), the ends (-3, 5) and (7,
                // 5) and the middle (2, 5).
                const double av = data[0], bv = data[1], c = data[2], t1 = data[3], tt2 = data[4];
                const double d[2] = {bv, -av}, foot[2] = {c * av, c * bv};
                const double p1[2] = {foot[0] + t1 * d[0], foot[1] + t1 * d[1]};
                const double p2[2] = {foot[0] + tt2 * d[0], foot[1] + tt2 * d[1]};
                double m[2] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2};
                const double s = (m[0] - foot[0]) * d[0] + (m[1] - foot[1]) * d[1];
                if (j > 1) {
                    SectionRecord before{};
                    // Entry j holds the previous pick, since pick j itself goes into entry j + 1.
                    // If its point lies within the tolerance of this middle in both coordinates,
                    // the middle is moved ten tolerances along the line, so that the two entries
                    // do not share a point.
                    if (yutrea(table, &j, &before, ier)) return;
                    if (std::fabs(double(before.point[0]) - m[0]) < t2 && std::fabs(double(before.point[1]) - m[1]) < t2) {
                        m[0] += 10 * t2 * d[0];
                        m[1] += 10 * t2 * d[1];
                    }
                }
                double lo = 0, hi = 0;
                const double along = d[0] > t2 ? d[0] : d[1] > t2 ? d[1] : 0.0;
                if (along != 0.0) {
                    lo = std::min(t1 - s / along, tt2 - s / along);
                    hi = std::max(t1 - s / along, tt2 - s / along);
                }
                r = section_record(elem, 1, side, 2, m, d, lo, hi);
                // Only a line picked first sets the cut direction and the arrow. Later lines keep
                // their own direction in their record and change neither.
                if (j == 1 && follow_direction(d, reference, arrow, ier)) return;
            } else {
                *ier = host::post_error(host::model::err::kWrongKind, {}, {elem, type});
                return;
            }
            if (j == 1) {
                // The first pick's point is the one the cut line is drawn through.
                p0[0] = r.point[0];
                p0[1] = r.point[1];
            }
            const int at = j + 1;
            if (yutwri(table, &at, &r, ier)) return;
        }

        // The ends of the cut line, where it leaves the frame of the view.
        if (viewgen::read_integer("VAR_VIEW", ier)) return;
        const int view = a.integer;
        double frame[4] = {};
        int framed = 0;
        if (viewgen::read_reals("FRAMEVUE", 4, frame, &framed, ier)) return;
        if (!framed) {
            const int absolute = 0;
            if (gicaxm(&kModel, &absolute, ier) || girvif(&kModel, &view, &frame[0], &frame[1], &frame[2], &frame[3], ier))
                return;
            // Without a stored frame the view's own is widened by a fifth on each side and stored:
            // bounds of 0 and 100 become -20 and 120. Width and height are taken first, because
            // the bounds change in the lines after.
            const double w = frame[1] - frame[0], h = frame[3] - frame[2];
            frame[0] -= 0.2 * w;
            frame[1] += 0.2 * w;
            frame[2] -= 0.2 * h;
            frame[3] += 0.2 * h;
            if (viewgen::write_reals("FRAMEVUE", frame, 4, ier)) return;
        }
        const double ahead[2] = {p0[0] + reference[0], p0[1] + reference[1]};
        const int runs_on = 0, bounded = 1;
        if (gcdln(&kModel, p0, &runs_on, ahead, &runs_on, &cut_line, ier)) return;
        // The frame holds two x bounds and then two y bounds, so the edges come in the order left,
        // right, bottom, top.
        const double ends[4][4] = {{frame[0], frame[2], frame[0], frame[3]},
                                   {frame[1], frame[2], frame[1], frame[3]},
                                   {frame[0], frame[2], frame[1], frame[2]},
                                   {frame[0], frame[3], frame[1], frame[3]}};
        const int to_view = 2;
        for (int k = 0; k < 4; ++k) {
            const double* e = ends[k];
            const double length = std::hypot(e[2] - e[0], e[3] - e[1]);
            // An edge no longer than the tolerance, or with a coordinate that reaches the limit
            // t3, is not made and its handle stays 0. The loop over the meetings passes over such
            // edges.
            bool inside = length > t2;
            for (int i = 0; i < 4; ++i) inside = inside && std::fabs(e[i]) < t3;
            if (!inside) continue;
            double q[2][2];
            for (int i = 0; i < 2; ++i) {
                if (a1scor(&kModel, &to_view, &view, e + 2 * i, q[i], ier)) return;
                // The change to view coordinates can carry an end beyond the limit. It is then set
                // just inside with its sign kept: with a limit of 10000 and a tolerance of 0.1,
                // -12000 becomes -9999.9.
                for (double& c : q[i])
                    if (std::fabs(c) > t3) c = std::copysign(std::fabs(t3 - t2), c);
            }
            if (gcdln(&kModel, q[0], &bounded, q[1], &bounded, &edges[k], ier)) return;
        }
        int found = 0;
        for (int k = 0; k < 4; ++k) {
            // An absent edge makes nothing, so it does not switch temporary creation on.
            if (edges[k] == 0) continue;
            if (gictem(&kModel, ier)) return;
            int point = 0, status = 0, was = 0;
            const int off = 0;
            gueact(&off, &was);
            const int failed = gdoxll(&kModel, &cut_line, &edges[k], &point, &status, ier);
            gueact(&was, &was);
            if (failed) {
                if (*ier != kNoMeeting) return;
                guerjo();
                *ier = 0;
                // Status 2 keeps the missed edge from being counted as a meeting below.
                status = 2;
            }
            // met has room for two points; a further one, possible where the line passes through a
            // corner, is deleted at once.
            if (status == 0 && found < 2) {
                met[found++] = point;
            } else if (point != 0) {
                viewgen::delete_quietly(point);
            }
        }
        double start[2], end[2];
        if (found == 2) {
            if (viewgen::read_reals(&kModel, &met[0], 2, start, ier) ||
                viewgen::read_reals(&kModel, &met[1], 2, end, ier))
                return;
        } else {
            // With fewer than two meetings the ends are set ten direction lengths either side of
            // the first pick: (2, 5) with the direction (1, 0) gives (-8, 5) and (12, 5).
            for (int i = 0; i < 2; ++i) {
                start[i] = p0[i] - 10 * reference[i];
                end[i] = p0[i] + 10 * reference[i];
            }
        }
        const SectionRecord first = section_record(0, 2, 0, 1, start, reference);
        const SectionRecord last = section_record(0, 2, 0, 1, end, reference);
        const int at_end = n + 2;
        if (yutwri(table, &one, &first, ier) || yutwri(table, &at_end, &last, ier)) return;
    }();
    // The intersections, the edges and the cut line go on every path.
    for (int e : met)
        if (e != 0) viewgen::delete_quietly(e);
    for (int& e : edges)
        if (e != 0) viewgen::delete_quietly(e);
    if (cut_line != 0) viewgen::delete_quietly(cut_line);
    if (*ier == 0) return host::kOk;
    // No half-built table is handed on, and without one the step has failed even when the host
    // withdraws the error it reported.
    if (*table != 0) {
        int ignored = 0;
        yutend(table, &ignored);
        *table = 0;
    }
    gueror(ier);
    return host::kFailed;
}

// On entry count is the room in values, on return the number of values written, 0 after a failure.
// An element that is its own item is read directly; for others the data are looked up through a
// reference and copied from the host's data area. Each failure comes out as ier 1, so callers
// learn that it failed but not why.
int a1sse0x(const int* model, const int* element, int* count, double* values, int* ier) {
    *ier = 0;
    const int room = std::max(*count, 0);
    *count = 0;
    auto failed = [&] {
        guerjo();
        *ier = 1;
        return host::kFailed;
    };
    int item = 0;
    if (giriti(model, element, &item, ier)) return failed();
    if (item == *element) {
        int words = 0;
        if (girsiz(model, element, &words, ier)) return failed();
        // The caller's room bounds what is read.
        if (words > room) return failed();
        if (viewgen::read_reals(model, element, words, values, ier)) return failed();
        *count = words;
        return host::kOk;
    }
    int ref = 0;
    if (giucnz(element, &ref, ier)) return failed();
    int (*const readers[7])(const int*, int*, int*, int*) = {adrpnt, adrlne, adrcrv, a2rpnt, a2rlne, a2rcir, a2rcrv};
    // The readers are tried in turn until one answers 1, which means that n and position are set.
    // An answer of 2 ends the search as a failure, and other answers pass on to the next reader.
    for (auto reader : readers) {
        int answer = 0, n = 0, position = 0;
        reader(&ref, &answer, &n, &position);
        if (answer == 2) return failed();
        if (answer != 1) continue;
        const std::span<const host::model::Word> data = host::model::data_area();
        const long long base = host::model::decale(17);
        // position counts from 1: with a base of 100, position 1 is index 100. The sums are formed
        // in long long, so a bad position is caught by the bounds test and does not wrap round
        // first.
        const long long first = base + position - 1;
        if (n > room || n < 0 || first < 0 || first + n > static_cast<long long>(data.size())) return failed();
        for (int i = 0; i < n; ++i) values[i] = host::model::get_real(data[std::size_t(first + i)]);
        *count = n;
        return host::kOk;
    }
    return failed();
}

// Mode 1 erases the display, ends its stack and resets the variable; mode 2 erases it and draws
// the profile anew. Any other mode erases and draws nothing, though it makes the stack if there is
// none and sets the axis mode. Everything drawn is pushed on the stack, which is how the next call
// finds what to erase.
int a1ssed(const int* mode, const int* points, const double* arrows, int* ier) {
    *ier = 0;
    int stack = 0;
    [&] {
        if (profile_stack(&stack, ier)) return;
        if (*mode == 1 || *mode == 2) {
            for (;;) {
                int elem = 0, empty = 0;
                if (host::pop_handle(stack, &elem, &empty, ier)) return;
                if (empty == 1) break;
                viewgen::delete_quietly(elem);
                *ier = 0;
            }
            if (*mode == 1) {
                if (gusend(&stack, ier)) return;
                viewgen::reset_variable("PROF_PIL", ier);
                return;
            }
        }
        const int absolute = 0;
        if (gicaxm(&kModel, &absolute, ier)) return;
        if (*mode != 2) return;
        int count = 0;
        if (profile_entries(*points, &count, ier)) return;
        // One point makes no line, so nothing is drawn; the former display is already gone by
        // then.
        if (count < 2) return;
        int previous = 0, last = 0;
        const int one = 1;
        if (host::read_handle(*points, one, &previous, ier)) return;
        for (int i = 2; i <= count; ++i) {
            int point = 0, line = 0, was = 0, at = 0;
            if (host::read_handle(*points, i, &point, ier) || gictem(&kModel, ier)) return;
            const int off = 0;
            gueact(&off, &was);
            const int failed = gdlcoo(&kModel, &previous, &point, &one, &one, &line, ier);
            gueact(&was, &was);
            if (failed && *ier == kCoincide) {
                guerjo();
                *ier = 0;
                // previous stays where it is when a point is skipped, so the next line still
                // starts from the last point used: the points A, A, B give the single line from A
                // to B.
                continue;
            }
            if (failed) return;
            if (host::push_handle(stack, line, ier, &at)) {
                // A line that did not get onto the stack would not be found by the next erasing
                // call, so it is deleted here.
                viewgen::delete_quietly(line);
                return;
            }
            previous = point;
        }
        const int first = 1, link = 0, head = 4;
        int start = 0;
        if (host::read_handle(*points, first, &start, ier) || host::read_handle(*points, count, &last, ier)) return;
        const int at_points[2] = {start, last};
        for (int k = 0; k < 2; ++k) {
            int arrow = 0, at = 0;
            // arrows holds two pairs: the first is drawn at the profile's first point, the second
            // at its last.
            if (gcdtve(&kModel, &link, &head, &at_points[k], arrows + 2 * k, &arrow, ier)) return;
            if (host::push_handle(stack, arrow, ier, &at)) {
                viewgen::delete_quietly(arrow);
                return;
            }
        }
    }();
    // Only a positive code is reported, and the answer of gueror then decides between failure and
    // success.
    if (*ier > 0) return gueror(ier) ? host::kFailed : host::kOk;
    return host::kOk;
}

}  // extern "C"
