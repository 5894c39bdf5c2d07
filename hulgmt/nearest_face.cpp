// The face of a solid on which a point lies or to which it is nearest, the faces ranked by how
// closely their normal follows a direction and, among faces alike in that, by their mean edge
// distance.
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/unit_vectors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/curve_sampling.h"
#include "host/kernel/curve_walks.h"
#include "host/kernel/error_records.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/skin_mesh.h"
#include "host/kernel/solid_faces.h"
#include "host/kernel/support_services.h"
#include "host/kernel/vectors.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

namespace ht = hulgmt::type;
// Faces whose alignments differ by less than this are ranked by their mean distance.
constexpr double kRun = static_cast<double>(0.1f);
// The edge distance the host cannot measure, taken as measured.
constexpr int kNotMeasured = 4803;
constexpr int kRow = 3;

// A row of the ranking table: the edge element in the first 8 bytes, the mean, the alignment.
void store_edge(double* row, int edge) {
    std::memset(row, 0, sizeof(double));
    std::memcpy(row, &edge, sizeof edge);
}
int edge_of(const double* row) {
    int edge = 0;
    std::memcpy(&edge, row, sizeof edge);
    return edge;
}

// The distance from the point to an element; 4803 is rolled back and passed over.
bool edge_distance(const double* point, int elem, double& distance, int* indices,
                   double* parameters, int* ier) {
    if (!wsddow(point, &elem, &distance, indices, parameters, ier)) return false;
    if (*ier != kNotMeasured) return true;
    gj0rjo();
    *ier = 0;
    return false;
}

struct Face {
    int best_edge = 0;
    double mean = 0;
    std::array<double, 3> normal{};
};

// One face: its edges measured, its best edge and the normal there.
bool measure_face(int model, const double* point, int face, const hulgmt::Tolerances& tol,
                  double& on_face, double& nearest_all, int* nearest, Face& out, int* ier) {
    hulgmt::OwnedStack edges;
    if (girkrs(&model, &face, edges.out(), ier)) return true;
    std::vector<int> list;
    if (edges.entries(list, ier)) return true;
    int count = 0;
    double sum = 0, face_best = tol.infinite;
    for (int e : list) {
        int ref = 0, n = 0, element = 0, indices[2] = {};
        double distance = 0, parameters[2] = {};
        if (giucnz(&e, &ref, ier) || lectp0(&ref, &n, ier) || giupla(&e, &element, ier) ||
            edge_distance(point, element, distance, indices, parameters, ier))
            return true;
        if (distance < tol.curve) {
            // On the edge: in the face when its foot lies in it (a failing test counts as outside).
            int basis = 0, basis_type = 0, scratch = 0, answer = 1, iv[2] = {};
            double foot[3] = {}, uv[2] = {}, d = 0;
            const int one = 1;
            if (!girbas(&model, &face, &basis, &basis_type, &scratch) &&
                !ypreva(&element, indices, &one, parameters, &one, foot, &scratch) &&
                !wsddow(foot, &basis, &d, iv, uv, &scratch) &&
                !pptfac(&iv[0], &iv[1], &uv[0], &uv[1], &face, &answer, &scratch) && answer <= 0)
                on_face = distance;
            else if (scratch)
                gj0rjo();
        }
        count += n;
        // An edge of this store is its own one sub-element.
        int sub = 0;
        if (giurec(&ref, &sub, ier) ||
            edge_distance(point, sub, distance, indices, parameters, ier))
            return true;
        if (distance < face_best) face_best = distance, out.best_edge = e;
        if (distance < nearest_all) nearest_all = distance, *nearest = sub;
        sum += distance;
    }
    edges.free();
    if (out.best_edge != 0) {
        int element = 0, indices[2] = {};
        double distance = 0, parameters[2] = {}, raw[3] = {}, foot[3] = {};
        if (giupla(&out.best_edge, &element, ier)) return true;
        if (!wsddow(point, &element, &distance, indices, parameters, ier)) {
            const int one = 1;
            hulgmt::Temporary at(model);
            int support = 0, support_type = 0;
            if (ypreva(&element, indices, &one, parameters, &one, foot, ier) ||
                giwpt(&model, foot, at.out(), ier) ||
                girbas(&model, &face, &support, &support_type, ier))
                return true;
            int p = at.get();
            if (sh2nbp(&model, &support, &p, raw, ier)) return true;
        } else {
            gj0rjo();
            *ier = 0;
            if (cnpsin(&element, foot, raw, ier)) return true;
        }
        const int three = 3;
        ynvuvv(&three, raw, out.normal.data());
    }
    out.mean = count > 0 ? sum / count : tol.infinite;
    return false;
}

// Sorts by alignment, then each run of faces alike in it by mean distance.
bool rank(std::vector<double>& table, int rows, int* ier) {
    const int width = kRow, by_alignment = 3, by_mean = 2;
    if (gumsr8(table.data(), &width, &rows, &by_alignment, ier)) return true;
    for (int i = 0; i < rows;) {
        int j = i + 1;
        while (j < rows && std::fabs(table[kRow * j + 2] - table[kRow * i + 2]) < kRun) ++j;
        const int run = j - i;
        if (run >= 2 && gumsr8(table.data() + kRow * i, &width, &run, &by_mean, ier)) return true;
        i = j;
    }
    return false;
}

// The end of the edge's sub-elements nearest to the point.
bool nearest_end(const double* point, int edge, double* end, int* ier) {
    int element = 0, first = 0, last = 0;
    if (giupla(&edge, &element, ier) || ysrlim(&element, &first, &last, ier)) return true;
    // The start of the first span and the end of the last: the boundaries between spans are
    // no ends.
    double low = 0, high = 0, ignored = 0;
    if (yprlim(&element, &first, &low, &ignored, ier) ||
        yprlim(&element, &last, &ignored, &high, ier))
        return true;
    double best = -1;
    const std::pair<int, double> ends[] = {{first, low}, {last, high}};
    for (auto [s, t] : ends) {
        double p[3] = {};
        const int one = 1;
        if (ypreva(&element, &s, &one, &t, &one, p, ier)) return true;
        const double d = (p[0] - point[0]) * (p[0] - point[0]) +
                         (p[1] - point[1]) * (p[1] - point[1]) +
                         (p[2] - point[2]) * (p[2] - point[2]);
        if (best < 0 || d < best) {
            best = d;
            std::memcpy(end, p, sizeof p);
        }
    }
    return false;
}

bool nearest_face(int model, const double* point, int solid, int sort, const double* direction,
                  double* distance, int* face_edge, int* nearest, double* end, double* mean,
                  int* ier) {
    hulgmt::Tolerances tol;
    std::array<double, 3> u{};
    const int three = 3;
    int type = 0, sub = 0, base = 0;
    const int zero = 0;
    if (hulgmt::read_tolerances(model, tol, ier) || girtps(&model, &solid, &type, &sub, ier))
        return true;
    ynvuvv(&three, direction, u.data());
    if (type == ht::kSolid) {
        if (soinfr(&solid, &zero, &base, ier)) return true;
    } else if (type == ht::kBodySolid) {
        int body = 0, work = 0;
        if (girbrn(&model, &solid, &body, &work, ier) || soinfr(&body, &zero, &base, ier))
            return true;
    }
    hulgmt::OwnedStack faces;
    const int selector = 2;
    if (girfsu(&model, &solid, &selector, faces.out(), ier)) return true;
    std::vector<int> list;
    if (faces.entries(list, ier)) return true;
    std::vector<double> table(kRow * list.size());
    double best_mean = tol.infinite, nearest_all = tol.infinite, on_face = tol.infinite;
    autfon();
    bool failed = false;
    for (std::size_t i = 0; i < list.size() && !failed; ++i) {
        Face f;
        failed = measure_face(model, point, list[i], tol, on_face, nearest_all, nearest, f, ier);
        if (failed) break;
        if (f.mean < best_mean) best_mean = f.mean, *face_edge = f.best_edge;
        double* row = &table[kRow * i];
        store_edge(row, f.best_edge);
        row[1] = f.mean;
        double cosine = 0;
        gumsca(f.normal.data(), u.data(), &three, &cosine);
        row[2] = 1.0 - std::fabs(cosine);
    }
    autfof();
    if (failed) return true;
    *distance = on_face <= best_mean ? on_face : best_mean;
    if (sort != 1 || list.empty()) return false;
    const int rows = static_cast<int>(list.size());
    if (rank(table, rows, ier)) return true;
    *face_edge = edge_of(&table[0]);
    *mean = table[1];
    return nearest_end(point, *face_edge, end, ier);
}

}  // namespace

extern "C" {

int sh2wos(const int* model, const double* point, const int* solid, const int* sort,
           const double* direction, double* distance, int* face_edge, int* nearest, double* end,
           double* mean, int* ier) {
    *ier = 0;
    return nearest_face(*model, point, *solid, *sort, direction, distance, face_edge, nearest, end,
                        mean, ier)
               ? 1
               : 0;
}

}  // extern "C"
