// Further host services of the drafting-view steps (see services.h).
#include "host/drafting/services.h"
#include "host/drafting/internal.h"
#include "host/drafting/view_records.h"
#include "host/model/routines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

using namespace host::model;
using host::drafting::kIntegers;
using host::drafting::view_model;

namespace {

// Answers small drafting calls in a common pattern: outputs are cleared, the call is entered in
// the journal, the model and its view or element are checked, and failures go out through ier. The
// update mark and the presentation are integer parameters stored for a view under the two names
// here, so what A10MLU or A10MPR writes is what A10RLU or A10RPR reads back. Functional levels
// live in a set of the process instead, shared by set_functional_level and RAVARO. The vector
// routines at the end are plain arithmetic and touch neither journal nor model.
constexpr const char* kUpdateMark = "A10LU";
constexpr const char* kPresentation = "A10PR";

// Built on first use, so a level can be set even while other static objects are still being
// initialised.
std::set<std::string>& levels() {
    static std::set<std::string> active;
    return active;
}

int empty_stack(int* stack, int* ier) {
    const int size = 4;
    return gusini(&size, stack, ier);
}

}  // namespace

namespace host::drafting {
void set_functional_level(std::string_view name, bool active) {
    // Trailing blanks are cut here as RAVARO cuts them, so a blank-padded name and a bare one
    // share one key.
    const std::string key(host::rtrim(name));
    if (active) levels().insert(key);
    else levels().erase(key);
}
}  // namespace host::drafting

extern "C" {

int comint[128] = {};

int rekv2d(const int* word, int* graphic) {
    *graphic = *word;
    return host::kOk;
}

int girtp3(const int* n, const int* elem, int* type, int* form, int* third, int* ier) {
    return girtps(n, elem, type, form, third, ier);
}

int gictem(const int* n, int* ier) {
    if (int e = host::journal::enter("GICTEM")) return host::fail(ier, e);
    return on_model(n, ier, [](Model& m) {
        // A model already in mode 1 keeps it; writing kTemporaryNext over it would turn a lasting
        // mode into one for a single element.
        if (m.g(ges::kTempMode) != 1) m.set_g(ges::kTempMode, ges::kTemporaryNext);
        return 0;
    });
}

// The word is 0 after any refusal, since it is filled only once all four values have passed.
int gbucoh(const int* a, const int* b, const int* c, const int* d, int* word, int* ier) {
    *word = 0;
    if (int e = host::journal::enter("GBUCOH")) return host::fail(ier, e);
    for (const int* v : {a, b, c, d})
        if (*v < 0 || *v > 255) return refuse(ier, err::kBadValue, {}, {*v});
    *word = int(unsigned(*a) | unsigned(*b) << 8 | unsigned(*c) << 16 | unsigned(*d) << 24);
    return host::succeed(ier);
}

int gbrcoh(const int* word, int* values) {
    // Shifting the unsigned form keeps the sign of a negative word out of the arithmetic, so the
    // bytes come back as packed.
    const unsigned w = unsigned(*word);
    for (int i = 0; i < 4; ++i) values[i] = int((w >> (8 * i)) & 0xffu);
    return host::kOk;
}

int gumkhn(const int* mode, const char* text, int* length, int* ier, std::size_t text_len) {
    if (int e = host::journal::enter("GUMKHN")) return host::fail(ier, e);
    if (*mode == 2) {
        // On entry length says how much of the text to look at; it is held between 0 and text_len
        // so the view never runs past the buffer. "AB C" with length 3 looks at "AB " and gives 2;
        // an all-blank text gives 0.
        const std::size_t n = std::min<std::size_t>(std::size_t(std::clamp(*length, 0, int(text_len))), text_len);
        *length = int(host::rtrim(std::string_view(text, n)).size());
    }
    return host::succeed(ier);
}

int gcdtpt(const int* n, const int* symbol, const double* x, const double* y, int* elem, int* ier) {
    *elem = 0;
    if (int e = host::journal::enter("GCDTPT")) return host::fail(ier, e);
    // The symbol is checked before the model is touched, so a refused number creates no point and
    // leaves elem 0.
    if (*symbol < 0 || *symbol > 99) return refuse(ier, err::kBadValue, {}, {*symbol});
    const double p[2] = {*x, *y};
    return on_model(n, ier, [&](Model& m) { return make_draw_point(m, p, elem); });
}

int gircda(const int* n, int* context, int* ier) {
    *context = 0;
    if (int e = host::journal::enter("GIRCDA")) return host::fail(ier, e);
    return gircdr(n, context, ier);
}

int a10mlu(const int* n, const int* view, const int* value, int* ier) {
    if (int e = host::journal::enter("A10MLU", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    if (const int e = set_parameter(*m, kUpdateMark, kIntegers, 1, value, *view)) return refuse(ier, e);
    return host::succeed(ier);
}

int a10rlu(const int* n, const int* view, int* value, int* ier) {
    *value = 0;
    if (int e = host::journal::enter("A10RLU", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::span<const Word> b;
    // Two cases are kept apart: a false answer from stored is refused with kBadValue, while
    // success with an empty block means the mark was never written and the 0 set at the top
    // stands.
    if (!host::drafting::stored(*m, kUpdateMark, false, &b, *view, 1))
        return refuse(ier, err::kBadValue, {kUpdateMark}, {*view});
    if (!b.empty()) read_parameter_values(b, kIntegers, 1, value);
    return host::succeed(ier);
}

int a10smc(const int* n, const int* from, const int* to, int* ier) {
    if (int e = host::journal::enter("A10SMC", std::to_string(*to))) return host::fail(ier, e);
    Model* m = view_model(n, *from, ier);
    // The source is checked first, then the target, which must be a view of the same model.
    if (!m || !kind_arg(*m, *to, kind::kView, 0, ier)) return host::kFailed;
    // The layer filter and the switch lists are all read before anything is written, so that a
    // read that fails leaves the target as it was.
    const int filter = get32(block(record(*m, *from))[10], 0);
    // The two tables run in parallel: the list that reads[i] fetches is written by writes[i], so
    // an entry added or moved in one must be matched in the other.
    int (*const reads[3])(const int*, const int*, int*, int*) = {a10rsh, a10rsp, a10rss};
    int (*const writes[3])(const int*, const int*, const int*, int*) = {a10msh, a10msp, a10mss};
    std::array<int, 3> stacks{};
    // Frees the lists fetched so far; 0 marks a slot not filled. Errors from gusend go to a local,
    // so that the ier of the read or write that failed still reaches the caller.
    auto release = [&stacks] {
        int ignored = 0;
        for (int& s : stacks)
            if (s != 0) gusend(&s, &ignored);
    };
    for (std::size_t i = 0; i < stacks.size(); ++i)
        if (reads[i](n, from, &stacks[i], ier)) {
            release();
            return host::kFailed;
        }
    set32(block(record(*m, *to))[10], 0, filter);
    for (std::size_t i = 0; i < stacks.size(); ++i)
        if (writes[i](n, to, &stacks[i], ier)) {
            release();
            return host::kFailed;
        }
    release();
    return host::succeed(ier);
}

int giitnp(const int* n, const int* elem, const int* flag, int* ier) {
    if (int e = host::journal::enter("GIITNP", std::to_string(*elem))) return host::fail(ier, e);
    // The flag is judged before the element, so a call wrong in both is refused for its flag.
    if (*flag != 0 && *flag != 1) return refuse(ier, err::kBadValue, {}, {*flag});
    return on_element(n, elem, ier, [](Model&, Word*) { return 0; });
}

int a10rub(const int* n, const int* view, int* stack, int* ier) {
    *stack = 0;
    if (int e = host::journal::enter("A10RUB", std::to_string(*view))) return host::fail(ier, e);
    // The list is made only after the view passes, so a refused call leaves stack 0 and nothing to
    // free.
    if (!view_model(n, *view, ier)) return host::kFailed;
    return empty_stack(stack, ier);
}

int a10asb(const int* n, const int* view, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("A10ASB", std::to_string(*view))) return host::fail(ier, e);
    if (!view_model(n, *view, ier)) return host::kFailed;
    return host::succeed(ier);
}

int a10rpr(const int* n, const int* view, int* values, int* ier) {
    values[0] = values[1] = 0;
    if (int e = host::journal::enter("A10RPR", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::span<const Word> b;
    // Both words are read together or not at all; with nothing stored they stay 0, 0.
    if (!host::drafting::stored(*m, kPresentation, false, &b, *view, 2))
        return refuse(ier, err::kBadValue, {kPresentation}, {*view});
    if (!b.empty()) read_parameter_values(b, kIntegers, 2, values);
    return host::succeed(ier);
}

int a10mpr(const int* n, const int* view, const int* values, int* ier) {
    if (int e = host::journal::enter("A10MPR", std::to_string(*view))) return host::fail(ier, e);
    Model* m = view_model(n, *view, ier);
    if (!m) return host::kFailed;
    if (const int e = set_parameter(*m, kPresentation, kIntegers, 2, values, *view)) return refuse(ier, e);
    return host::succeed(ier);
}

int ravaro(const char* name, int* active, int* ier, std::size_t name_len) {
    *active = 0;
    // At most 16 characters count, and the cut comes before the trim, so text after the name field
    // cannot become part of the key.
    const std::string key(host::rtrim(std::string_view(name, std::min<std::size_t>(name_len, 16))));
    if (int e = host::journal::enter("RAVARO", key)) return host::fail(ier, e);
    *active = levels().count(key) ? 1 : 0;
    return host::succeed(ier);
}

int g6atec(const int* n, const int* view, int* ier) {
    if (int e = host::journal::enter("G6ATEC", std::to_string(*view))) return host::fail(ier, e);
    if (!view_model(n, *view, ier)) return host::kFailed;
    return host::succeed(ier);
}

int ynvvvv(const int* dim, const double* pair, double* out) {
    if (*dim == 3) {
        const double* a = pair;
        // In dimension 3 pair holds six doubles, the second vector from index 3. out must not
        // overlap pair, because out[0] is written before a[0] is read again.
        const double* b = pair + 3;
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    } else {
        // Here pair holds four doubles: (1, 0) and (0, 1) give 1, swapped they give -1. out[2] is
        // not written.
        out[0] = pair[0] * pair[3] - pair[1] * pair[2];
        out[1] = 0.0;
    }
    return host::kOk;
}

int ynjool(const int* dim, const double* point, const double* a, const double* b, double* t) {
    const int d = *dim == 3 ? 3 : 2;
    double num = 0.0, den = 0.0;
    for (int i = 0; i < d; ++i) {
        num += (point[i] - a[i]) * (b[i] - a[i]);
        den += (b[i] - a[i]) * (b[i] - a[i]);
    }
    *t = den > 0.0 ? num / den : 0.0;
    return host::kOk;
}

int ynjovh(const int* dim, const double* normal, const double* vec, double* out) {
    const int d = *dim == 3 ? 3 : 2;
    double vn = 0.0, nn = 0.0;
    for (int i = 0; i < d; ++i) {
        vn += vec[i] * normal[i];
        nn += normal[i] * normal[i];
    }
    // Dividing by the squared length lets normal have any length. Normal (0, 0, 2) and vec (1, 2,
    // 3) give 6 / 4 = 1.5, and out becomes (1, 2, 0).
    const double k = nn > 0.0 ? vn / nn : 0.0;
    // k is complete before the first write, so out may be the same array as vec.
    for (int i = 0; i < d; ++i) out[i] = vec[i] - k * normal[i];
    return host::kOk;
}

}  // extern "C"
