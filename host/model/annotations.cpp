// Host routines on texts and dimensions: the edit bracket around the changes of one of them,
// whether a text follows the view's rotation, and a dimension's value.
#include <cmath>

#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

// The text or dimension being edited (slot and element), none when slot is 0.
struct Edit {
    int slot = 0, elem = 0;
};
Edit& edit() noexcept {
    static Edit e;
    return e;
}

// A live text (form 1) or dimension (form 2); posts kNoSuchElement or kWrongKind.
Word* annotation_arg(Model& m, int elem, int form, int* ier) {
    Word* r = kind_arg(m, elem, kind::kAnnotation, 0, ier);
    if (!r) return nullptr;
    const int f = header(r).form;
    if (form ? f != form : (f != 1 && f != 2)) {
        refuse(ier, err::kWrongKind, {}, {elem, kind::kAnnotation});
        return nullptr;
    }
    return r;
}

// Words of a dimension's block that hold its value format and value.
constexpr std::size_t kFormatWord = 1, kValueWord = 2;

}  // namespace

namespace host::model {
void end_edit(int n) noexcept {
    if (n == 0 || edit().slot == n) edit() = {};
}
}  // namespace host::model

extern "C" {

int gygaiv(const int* n, const int* elem, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m || !annotation_arg(*m, *elem, 0, ier)) return host::kFailed;
    // One edit at a time: the one before must be closed first.
    if (edit().slot) return refuse(ier, err::kBadValue, {}, {*elem});
    edit() = {*n, *elem};
    return host::succeed(ier);
}

int gygaev(const int* n, const int* elem, int* ier) {
    if (edit().slot != *n || edit().elem != *elem) return refuse(ier, err::kBadValue, {}, {*elem});
    edit() = {};
    return host::succeed(ier);
}

int gyrotv(const int* n, const int* elem, int* follows, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = annotation_arg(*m, *elem, 1, ier);
    if (!r) return host::kFailed;
    *follows = get32(block(r)[0], 4) == 1 ? 1 : 0;
    return host::succeed(ier);
}

int gyrdvf(const int* n, const int* elem, int* format, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = annotation_arg(*m, *elem, 2, ier);
    if (!r) return host::kFailed;
    const auto b = block(r);
    *format = b.size() > kValueWord ? get32(b[kFormatWord], 0) : 0;
    return host::succeed(ier);
}

int gyrdvl(const int* n, const int* elem, double* value, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = annotation_arg(*m, *elem, 2, ier);
    if (!r) return host::kFailed;
    const auto b = block(r);
    if (b.size() <= kValueWord || get32(b[kFormatWord], 0) != 1) return refuse(ier, err::kBadValue, {}, {*elem});
    *value = get_real(b[kValueWord]);
    return host::succeed(ier);
}

int gymdvn(const int* n, const int* elem, const double* value, int* ier) {
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    Word* r = annotation_arg(*m, *elem, 2, ier);
    if (!r) return host::kFailed;
    const auto b = block(r);
    if (b.size() <= kValueWord || get32(b[kFormatWord], 0) != 1 || !std::isfinite(*value))
        return refuse(ier, err::kBadValue, {}, {*elem});
    set_real(b[kValueWord], *value);
    return host::succeed(ier);
}

}  // extern "C"
