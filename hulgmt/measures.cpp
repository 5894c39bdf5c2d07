// Distances, points and directions of curves, faces and planes.
#include <cmath>
#include <vector>

#include "host/kernel/curve_forms.h"
#include "host/kernel/skin_kernels.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/ship/ship_services.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

constexpr int kPointOption = 10;  // a mode of 10 or more also asks for a point element
constexpr int kStartMode = 0, kEndMode = 1;

// The routine's result after its temporaries are gone, with its trace line on failure.
int measure_result(bool failed, const char* literal, int ier) {
    if (failed) hulgmt::trace_failure(literal, ier);
    return failed ? 1 : 0;
}

// The start, end or middle point of a curve.
bool characteristic_point(int model, int curve, int mode, double* xyz, int* ier) {
    const int one = 1;
    int start_status = 0, end_status = 0;
    double start[3], end[3], work1[3], work2[3];
    if (ysslmo(&curve, &one, &start_status, start, work1, &end_status, end, work2, ier)) return true;
    if (mode == kStartMode && start_status != 1) {
        std::copy(start, start + 3, xyz);
        return false;
    }
    if (mode == kEndMode && end_status != 1) {
        std::copy(end, end + 3, xyz);
        return false;
    }
    const int whole = 0;
    int indices[2] = {0, 0};
    double parameters[2] = {0, 0}, w1[2], w2[2];
    if (gslimp(&model, &curve, &whole, indices, parameters, w1, w2, ier)) return true;
    int index = 0;
    double parameter = 0;
    hulgmt::middle_position(indices, parameters, index, parameter);
    const int count = 1, order = 1;
    return ypreva(&curve, &index, &count, &parameter, &order, xyz, ier) != 0;
}

}  // namespace

extern "C" {

int sh2ddow(const int* model, const double* point, const int* curve, double* distance, int* index, double* parameter,
            int* ier) {
    *ier = 0;
    hulgmt::WorkCurve work(*model);
    bool failed = work.make(*curve, hulgmt::WorkCurve::kComposite, ier);
    if (!failed) failed = wsddow(point, work.ptr(), distance, index, parameter, ier) != 0;
    work.erase();
    return measure_result(failed, ">>>   sh2ddow sort en erreur :", *ier);
}

int sh2ddww(const int* model, const int* first, const int* second, double* r1, double* r2, double* r3, double* r4,
            double* r5, int* ier) {
    *ier = 0;
    hulgmt::WorkCurve a(*model), b(*model);
    bool failed = a.make(*first, hulgmt::WorkCurve::kComposite, ier) ||
                  b.make(*second, hulgmt::WorkCurve::kComposite, ier);
    if (!failed) failed = wsddww(a.ptr(), b.ptr(), r1, r2, r3, r4, r5, ier) != 0;
    a.erase();
    b.erase();
    return measure_result(failed, ">>>   sh2ddww sort en erreur :", *ier);
}

int sh2eva(const int* model, const int* element, const int* count, const int* indices, const double* parameters,
           double* values, int* ier) {
    *ier = 0;
    hulgmt::WorkCurve work(*model);
    bool failed = work.make(*element, hulgmt::WorkCurve::kComposite, ier);
    const int order = 1;
    if (!failed) failed = ypreva(work.ptr(), indices, count, parameters, &order, values, ier) != 0;
    work.erase();
    return measure_result(failed, ">>>   sh2eva sort en erreur :", *ier);
}

int sh2pmil(const int* model, const int* curve, int* mode, double* xyz, int* point, int* ier) {
    *ier = 0;
    *point = 0;
    const int given_mode = *mode;
    const int system0 = 0, system1 = 1;
    const bool make_point = *mode >= kPointOption;
    if (make_point) *mode -= kPointOption;
    hulgmt::WorkCurve work(*model);
    hulgmt::Temporary made(*model);
    bool failed = gicaxm(model, &system0, ier) || work.make(*curve, hulgmt::WorkCurve::kAllButCurve, ier) ||
                  characteristic_point(*model, work.get(), *mode, xyz, ier) ||
                  (make_point && giwpt(model, xyz, made.out(), ier));
    if (!failed) failed = gicaxm(model, &system1, ier) != 0;
    else {
        int scratch = 0;
        gicaxm(model, &system1, &scratch);
    }
    *mode = given_mode;
    work.erase();
    if (!failed) *point = made.keep();
    return failed ? 1 : 0;
}

int sh2vrtm(const int* model, const int* point, const int* curve, double* direction, int* ier) {
    *ier = 0;
    direction[0] = direction[1] = direction[2] = 0.0;
    double sign = 1.0;
    double p[3];
    hulgmt::Tolerances tol;
    hulgmt::WorkCurve work(*model);
    bool failed = hulgmt::read_point(*model, *point, p, ier) || hulgmt::read_tolerances(*model, tol, ier) ||
                  work.make(*curve, hulgmt::WorkCurve::kComposite, ier);
    if (!failed) {
        const int t = work.type();
        const bool handled = t == hulgmt::type::kComposite || t == hulgmt::type::kLine || t == hulgmt::type::kCurve ||
                             (t >= hulgmt::type::kCircle && t <= hulgmt::type::kHyperbola);
        if (!handled) failed = (*ier = 27, true);
    }
    if (!failed) {
        const int one = 1;
        int start_status = 0, end_status = 0;
        double start[3], end[3], w1[3], w2[3];
        failed = ysslmo(work.ptr(), &one, &start_status, start, w1, &end_status, end, w2, ier) != 0;
        if (!failed) {
            auto squared = [&](const double* q) {
                return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]);
            };
            const double to_start = start_status == 0 ? squared(start) : tol.infinite;
            const double to_end = end_status == 0 ? squared(end) : tol.infinite;
            if (to_start > to_end) sign = -1.0;
            double distance = 0, parameter = 0;
            int index = 0;
            const int count = 1, order = 2;
            failed = wsddow(p, work.ptr(), &distance, &index, &parameter, ier) ||
                     ypreva(work.ptr(), &index, &count, &parameter, &order, direction, ier);
            if (!failed)
                for (int k = 0; k < 3; ++k) direction[k] *= sign;
        }
    }
    work.erase();
    return measure_result(failed, ">>>   sh2vrtm sort en erreur :", *ier);
}

int sh2dpf(const int* model, const double* point, const int* support, int* inside, int* ier) {
    *ier = 0;
    *inside = 0;
    int type = 0, sub = 0;
    bool failed = girtps(model, support, &type, &sub, ier) != 0;
    std::vector<int> faces;
    if (!failed && type == hulgmt::type::kFace) {
        faces.push_back(*support);
    } else if (!failed && type == hulgmt::type::kSkin) {
        hulgmt::OwnedStack list, senses, third;
        failed = gsfisk(model, support, list.out(), senses.out(), third.out(), ier) || list.entries(faces, ier);
    }
    for (std::size_t i = 0; !failed && i < faces.size() && *inside != 1; ++i) {
        int base = 0, base_type = 0, ref = 0;
        double distance = 0, parameters[2] = {0, 0};
        int indices[2] = {0, 0};
        failed = girbas(model, &faces[i], &base, &base_type, ier) || giucnz(&faces[i], &ref, ier) ||
                 wsddow(point, &base, &distance, indices, parameters, ier);
        if (failed || indices[0] == 0) continue;
        int answer = 0;
        failed = pptfac(&indices[0], &indices[1], &parameters[0], &parameters[1], &ref, &answer, ier) != 0;
        if (!failed && answer != 1) *inside = 1;
    }
    return measure_result(failed, ">>>   sh2dpf sort en erreur :", *ier);
}

int sh2pve(const int* model, const double* a, const double* b, const double* c, const double* d, const float* box,
           double* high, double* low, int* ier) {
    *ier = 0;
    hulgmt::Tolerances tol;
    if (hulgmt::read_tolerances(*model, tol, ier)) return 1;
    *high = tol.point;
    *low = tol.infinite;
    for (int i = 0; i < 2; ++i)
        for (int j = 2; j < 4; ++j)
            for (int k = 4; k < 6; ++k) {
                const double v = *a * box[i] + *b * box[j] + *c * box[k] + *d;
                if (v > *high) *high = v;
                if (v < *low) *low = v;
            }
    return 0;
}

int sh2i2m(const int* model, const int* first, const int* second, double* distance, int* flag, int* point, int* ier) {
    *ier = 0;
    *flag = 0;
    *point = 0;
    hulgmt::Tolerances tol;
    hulgmt::Temporary p1(*model), p2(*model);
    const bool failed = hulgmt::read_tolerances(*model, tol, ier) ||
                        gsoipp(model, first, second, distance, p1.out(), p2.out(), ier);
    p2.erase();
    if (!failed && std::fabs(*distance) >= tol.point && std::fabs(*distance) <= tol.curve) {
        *flag = 1;
        *point = p1.keep();
    }
    return measure_result(failed, ">>>   sh2i2m sort en erreur :", *ier);
}

int sh2ndom(const int* model, const int* curves, int* count, int* elements, int* ier) {
    *ier = 0;
    *count = 0;
    *elements = 0;
    return f2ndom(model, curves, count, elements, ier);
}

int sh2ccsw(const int* model, const int* n, const int* handles, const int* mode, int* ier) {
    *ier = 0;
    return f2ccsw(model, n, handles, mode, ier);
}

}  // extern "C"
