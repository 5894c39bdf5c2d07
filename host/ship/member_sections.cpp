// The sections of members: their elements, data elements and contour points.
#include "host/ship/member_sections.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/ship/structure_links.h"

namespace {

// Declarations the routines below answer from, each keyed first by model. They stay until
// reset_member_sections, and a setter called again for the same key replaces the earlier entry
// whole.
struct Sections {
    std::map<std::tuple<int, int, std::string>, std::vector<int>> related;
    std::map<std::pair<int, int>, int> data;
    // The third key part is the contour number; sharpt reads the one asked for, sh2pcc only number
    // 1.
    std::map<std::tuple<int, int, int>, std::vector<std::array<double, 2>>> contours;
    // Keyed by data element and placement code. f6rcapl returns the pair as stored, and sh2pcc
    // subtracts it from the contour points.
    std::map<std::tuple<int, int, int>, std::array<double, 2>> offsets;
};

Sections& sections() {
    static Sections s;
    return s;
}

}  // namespace

namespace host::ship {

void set_related_elements(int model, int object, std::string_view name, std::vector<int> elements) {
    sections().related[{model, object, std::string(host::rtrim(name))}] = std::move(elements);
}
void set_section_data(int model, int element, int data) { sections().data[{model, element}] = data; }
void set_contour_points(int model, int element, int contour, std::vector<std::array<double, 2>> points) {
    sections().contours[{model, element, contour}] = std::move(points);
}
void set_reference_offsets(int model, int data, int placement, double x, double y) {
    sections().offsets[{model, data, placement}] = {x, y};
}
void reset_member_sections() { sections() = Sections{}; }

}  // namespace host::ship

extern "C" {

int gj0erg(const int* model, const int* object, const char* name, int* list, int* ier, std::size_t name_len) {
    *list = 0;
    if (int e = host::journal::enter("GJ0ERG")) return host::fail(ier, e);
    // Trimmed as in set_related_elements, so a blank-padded name finds its declaration.
    const std::string key(host::rtrim(host::CharArg(name, name_len).text()));
    const auto it = sections().related.find({*model, *object, key});
    if (it == sections().related.end()) return host::succeed(ier);
    // The list starts as 0 and is passed to each push, so a name declared with no elements also
    // returns 0, as an undeclared one does.
    for (int element : it->second)
        if (host::ship::push_handle(list, element, ier)) {
            // The partial list is released with its own error variable, so ier keeps the code of
            // the failed push.
            int e = 0;
            if (*list) gusend(list, &e);
            *list = 0;
            return host::kFailed;
        }
    return host::succeed(ier);
}

int gwrsec(const int* model, const int* element, int* data, int* ier) {
    *data = 0;
    if (int e = host::journal::enter("GWRSEC")) return host::fail(ier, e);
    const auto it = sections().data.find({*model, *element});
    *data = it != sections().data.end() ? it->second : *element;
    return host::succeed(ier);
}

int sharpt(const int* model, const int* element, const int* contour, int* count, int* array, int* index, int* ier) {
    *count = *array = *index = 0;
    if (int e = host::journal::enter("SHARPT")) return host::fail(ier, e);
    const auto it = sections().contours.find({*model, *element, *contour});
    if (it == sections().contours.end() || it->second.empty()) return host::succeed(ier);
    // Two reals for each point: a contour of 4 points asks for 8.
    const int reals = 2 * static_cast<int>(it->second.size());
    const void* base = host::table_anchor();
    if (gialr8(base, &reals, array, index, ier)) return host::kFailed;
    // The array is addressed from the same anchor it was allocated against, because index has a
    // meaning only relative to that base.
    double* at = host::table_at<double>(base, *index + 1, 8);
    for (std::size_t k = 0; k < it->second.size(); ++k) {
        // Point k fills places 2k and 2k + 1, giving x0, y0, x1, y1 and so on. The count is set
        // only after the copy.
        at[2 * k] = it->second[k][0];
        at[2 * k + 1] = it->second[k][1];
    }
    *count = static_cast<int>(it->second.size());
    return host::succeed(ier);
}

int f6rcapl(const int* model, const int* data, const int* placement, double* xy, int* ier) {
    xy[0] = xy[1] = 0.0;
    if (int e = host::journal::enter("F6RCAPL", std::to_string(*placement))) return host::fail(ier, e);
    const auto it = sections().offsets.find({*model, *data, *placement});
    if (it != sections().offsets.end()) xy[0] = it->second[0], xy[1] = it->second[1];
    return host::succeed(ier);
}

int sh2pcc(const int* model, const int* data, const int* placement, int* curves, int* r1, int* r2, int* ier) {
    *curves = *r1 = *r2 = 0;
    if (int e = host::journal::enter("SH2PCC")) return host::fail(ier, e);
    const auto it = sections().contours.find({*model, *data, 1});
    // A single point makes no outline, so it gets the same error as no declaration at all.
    if (it == sections().contours.end() || it->second.size() < 2)
        return host::fail(ier, host::post_error(host::ship::kNoContour, {}, {*data}));
    double xy[2] = {0, 0};
    // Without declared offsets xy stays (0, 0) and the outline is drawn at the declared
    // coordinates.
    if (const auto o = sections().offsets.find({*model, *data, *placement}); o != sections().offsets.end())
        xy[0] = o->second[0], xy[1] = o->second[1];
    const auto& p = it->second;
    std::vector<int> lines;
    int composite = 0;
    // A failure leaves nothing drawn.
    auto undo = [&] {
        // Cleanup errors go to a local variable so that ier keeps the first failure. The list goes
        // first, then the composite, then the lines it was chained from; whatever was not yet made
        // is skipped.
        int e = 0;
        if (*curves) gusend(curves, &e);
        *curves = 0;
        if (composite) gieras(model, &composite, &e);
        for (int& l : lines) gieras(model, &l, &e);
        return host::kFailed;
    };
    const int one = 1;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const auto& a = p[k];
        const auto& b = p[(k + 1) % p.size()];
        // With offsets (10, 20) the point (100, 50) is drawn at (90, 30, 0).
        const double pa[3] = {a[0] - xy[0], a[1] - xy[1], 0.0}, pb[3] = {b[0] - xy[0], b[1] - xy[1], 0.0};
        int line = 0;
        if (gcwln(model, pa, &one, pb, &one, &line, ier)) return undo();
        // Recorded only once drawn, so undo erases exactly the lines that exist.
        lines.push_back(line);
    }
    const int n = static_cast<int>(lines.size());
    if (gcwccv(model, &n, lines.data(), &composite, ier)) return undo();
    if (host::model::element_list({composite}, curves, ier)) return undo();
    return host::succeed(ier);
}

int f9cspv(const int* model, const int* names, const int* values, const char* shape, const char* family, double* out,
           int* ier, std::size_t shape_len, std::size_t family_len) {
    (void)model, (void)family, (void)family_len;
    // All eight are zeroed before any check. The table below has seven names, so the eighth value
    // stays 0.
    for (int k = 0; k < 8; ++k) out[k] = 0.0;
    if (int e = host::journal::enter("F9CSPV")) return host::fail(ier, e);
    const host::CharArg s(shape, shape_len);
    if (!(s == "TEE")) return host::fail(ier, host::post_error(host::ship::kUnknownShape, {s.text()}));
    int size = 0, n = 0, vsize = 0, vn = 0;
    if (gusinf(names, &size, &n, ier) || gusinf(values, &vsize, &vn, ier)) return host::kFailed;
    // Entry i of names labels entry i of values, so the counts must agree. The size of 8 also
    // keeps each gusrea within the 8-byte buffers below.
    if (size != 8 || vsize != 8 || n != vn) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {size, vsize}));
    static constexpr std::array<std::string_view, 7> kPositions = {"H", "B", "TF", "TW", "RAY2", "RAY1", "SLOP"};
    // List positions count from 1, hence the loop from 1 to n inclusive.
    for (int i = 1; i <= n; ++i) {
        char name[8];
        unsigned char w[8];
        if (gusrea(names, &i, name, ier) || gusrea(values, &i, w, ier)) return host::kFailed;
        // The place in the table is the place in the result: TF is third, so its value goes to
        // out[2]. A name not in the table is passed over, and of two entries with the same name
        // the later one wins.
        for (std::size_t k = 0; k < kPositions.size(); ++k)
            if (host::equal(std::string_view(name, 8), kPositions[k])) out[k] = host::load_be_f64(w);
    }
    return host::succeed(ier);
}

}  // extern "C"
