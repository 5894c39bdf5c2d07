// Axis-system elements and the element look-ups the multi-model session reaches them by.
#include "host/model/axis_systems.h"

#include <array>
#include <cmath>

#include "host/journal/journal.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

constexpr int kAxisWords = 12;
constexpr double kDirectionTolerance = 1e-9;

// The current model and a live element of it, or nullptr (no host error: the callers have no ier).
const Word* live(int elem) noexcept {
    const Model* m = slot(current());
    return m ? record(*m, elem) : nullptr;
}

// Whether an element number was given out in the model, the element live or erased since.
bool used(const Model& m, int elem) noexcept {
    return elem >= 1 && elem <= m.elements() && get_int(m.indexe[static_cast<std::size_t>(elem) - 1]) != 0;
}

bool finite3(const double* v) noexcept { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

extern "C" {

int gircsa(const int* n, int* axis, int* ier) {
    if (int e = host::journal::enter("GIRCSA")) return host::fail(ier, e);
    const Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    *axis = static_cast<int>(m->g(ges::kCurrentAxis));
    return host::succeed(ier);
}

int giccax(const int* n, const int* axis, int* ier) {
    if (int e = host::journal::enter("GICCAX")) return host::fail(ier, e);
    if (*axis == 0) {
        Model* m = model_arg(n, ier);
        if (!m) return host::kFailed;
        m->set_g(ges::kCurrentAxis, 0);
        return host::succeed(ier);
    }
    const ModelElement me = element_of_kind(n, *axis, kind::kAxisSystem, 0, ier);
    if (!me) return host::kFailed;
    me.model->set_g(ges::kCurrentAxis, *axis);
    return host::succeed(ier);
}

int gcwaxs(const int* n, const double* origin, const double* first, const double* second, const int* subtype,
           int* axis, int* ier) {
    if (int e = host::journal::enter("GCWAXS")) return host::fail(ier, e);
    return on_model(n, ier, [&](Model& m) {
        if (*subtype < 0 || *subtype > 3 || !finite3(origin) || !finite3(first) || !finite3(second))
            return err::kBadValue;
        const double sign = *subtype >= 2 ? -1.0 : 1.0;
        const double third[3] = {sign * (first[1] * second[2] - first[2] * second[1]),
                                 sign * (first[2] * second[0] - first[0] * second[2]),
                                 sign * (first[0] * second[1] - first[1] * second[0])};
        if (!finite3(third) || std::hypot(third[0], third[1], third[2]) == 0.0) return err::kBadValue;
        const double d = m.gr(ges::kDimension);
        if (std::fabs(origin[0]) > d || std::fabs(origin[1]) > d || std::fabs(origin[2]) > d)
            return err::kOutsideDimension;
        std::array<Word, kAxisWords> b{};
        for (int i = 0; i < 3; ++i) {
            set_real(b[static_cast<std::size_t>(i)], first[i]);
            set_real(b[static_cast<std::size_t>(3 + i)], second[i]);
            set_real(b[static_cast<std::size_t>(6 + i)], third[i]);
            set_real(b[static_cast<std::size_t>(9 + i)], origin[i]);
        }
        return add_element(m, kind::kAxisSystem, *subtype, b, axis);
    });
}

int rectrd2(const double* matrix, int* graphic, int* ier) {
    if (int e = host::journal::enter("RECTRD2")) return host::fail(ier, e);
    *graphic = 0;
    const Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const double point = m->gr(ges::kTolerances + 1);
    for (int e = next_element(*m, 0, kind::kAxisSystem); e != 0; e = next_element(*m, e, kind::kAxisSystem)) {
        const auto b = block(record(*m, e));
        if (b.size() < kAxisWords) continue;
        bool same = true;
        for (std::size_t i = 0; i < kAxisWords && same; ++i)
            same = std::fabs(get_real(b[i]) - matrix[i]) <= (i < 9 ? kDirectionTolerance : point);
        if (same) {
            *graphic = e;
            break;
        }
    }
    return host::succeed(ier);
}

int giurec(const int* graphic, int* elem, int* ier) {
    if (int e = host::journal::enter("GIUREC")) return host::fail(ier, e);
    const Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (!used(*m, *graphic)) return refuse(ier, err::kNoSuchElement, {}, {*graphic});
    *elem = *graphic;
    return host::succeed(ier);
}

int inuver(const int* graphic, int* number, int* version) {
    if (host::journal::enter("INUVER") || !live(*graphic)) return host::kFailed;
    *number = *graphic;
    *version = 0;
    return host::kOk;
}

int numigr(const int*, const int* number, int* graphic, int* version) {
    const Model* m = slot(current());
    if (host::journal::enter("NUMIGR") || !m || !used(*m, *number)) return host::kFailed;
    *graphic = *number;
    *version = 0;
    return host::kOk;
}

int recest(const int* type, const int* previous, int* current) {
    const int after = *previous;  // before current is written: one variable may be passed for both
    *current = 0;
    const Model* m = slot(host::model::current());
    if (host::journal::enter("RECEST") || !m) return host::kFailed;
    *current = next_element(*m, after < 0 ? 0 : after, *type);
    return *current == 0 ? host::kFailed : host::kOk;
}

int lectyp(const int* graphic, int* type, int* subtype) {
    *type = *subtype = 0;
    const Word* r = host::journal::enter("LECTYP") ? nullptr : live(*graphic);
    if (!r) return host::kFailed;
    const Header h = header(r);
    *type = h.type;
    *subtype = h.form;
    return host::kOk;
}

int adrtrd(const int* graphic, int* address) {
    if (host::journal::enter("ADRTRD")) return host::kFailed;
    const int code = kDataBlock;
    int size = 0;
    return adres1(graphic, &code, address, &size) == 1 ? host::kOk : host::kFailed;
}

// The model's absolute axes are its own, the ones giccax makes current with 0.
int giraxs(const int* n, int* axis, int* ier) {
    *axis = 0;
    if (int e = host::journal::enter("GIRAXS")) return host::fail(ier, e);
    if (!model_arg(n, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // extern "C"
