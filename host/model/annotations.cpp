// Host routines on texts and dimensions: the edit bracket around the changes of one of them,
// whether a text follows the view's rotation, and a dimension's value.
#include <cmath>

#include "host/model/annotation_data.h"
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

// Words of a dimension's block that hold its value format and value.
constexpr std::size_t kFormatWord = 1, kValueWord = 2;

// The word holding a dimension's numeric value; posts kBadValue for a dimension without one.
Word* dimension_value(const int* n, int elem, int* ier) {
    Word* r = annotation_arg(n, elem, 2, ier).rec;
    if (!r) return nullptr;
    const auto b = block(r);
    if (b.size() <= kValueWord || get32(b[kFormatWord], 0) != 1) {
        refuse(ier, err::kBadValue, {}, {elem});
        return nullptr;
    }
    return &b[kValueWord];
}

}  // namespace

namespace host::model {
void end_edit(int n) noexcept {
    if (n == 0 || edit().slot == n) edit() = {};
}
}  // namespace host::model

extern "C" {

int gygaiv(const int* n, const int* elem, int* ier) {
    if (!annotation_arg(n, *elem, 0, ier)) return host::kFailed;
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
    const Word* r = annotation_arg(n, *elem, 1, ier).rec;
    if (!r) return host::kFailed;
    *follows = get32(block(r)[0], 4) == 1 ? 1 : 0;
    return host::succeed(ier);
}

int gyrdvf(const int* n, const int* elem, int* format, int* ier) {
    const Word* r = annotation_arg(n, *elem, 2, ier).rec;
    if (!r) return host::kFailed;
    const auto b = block(r);
    *format = b.size() > kValueWord ? get32(b[kFormatWord], 0) : 0;
    return host::succeed(ier);
}

int gyrdvl(const int* n, const int* elem, double* value, int* ier) {
    const Word* w = dimension_value(n, *elem, ier);
    if (!w) return host::kFailed;
    *value = get_real(*w);
    return host::succeed(ier);
}

int gymdvn(const int* n, const int* elem, const double* value, int* ier) {
    Word* w = dimension_value(n, *elem, ier);
    if (!w) return host::kFailed;
    if (!std::isfinite(*value)) return refuse(ier, err::kBadValue, {}, {*elem});
    set_real(*w, *value);
    return host::succeed(ier);
}

}  // extern "C"
