// A view's default pattern, kept as an integer record owned by the view, and the names of host
// patterns.
#include "host/drafting/view_patterns.h"

#include <string>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

using namespace host::model;

namespace {

constexpr const char* kViewPattern = "A10PA";

}  // namespace

extern "C" {

int girpat(const int* pattern, int* kind_out, char* name, char* description, int* ier, std::size_t name_len,
           std::size_t description_len) {
    *kind_out = 0;
    host::pad(name, name_len);
    host::pad(description, description_len);
    if (int e = host::journal::enter("GIRPAT", std::to_string(*pattern))) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *pattern, kind::kPattern, 0, ier);
    if (!r) return host::kFailed;
    if (block(r).size() < 3) return refuse(ier, err::kBadValue, {}, {*pattern});
    host::copy_out(get_text(block(r).first(kNameWords), 16), name, name_len);
    *kind_out = get32(block(r)[2], 0);
    return host::succeed(ier);
}

int a10mpa(const int* n, const int* view, const int* pattern, int* ier) {
    if (int e = host::journal::enter("A10MPA", std::to_string(*view))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m) return host::kFailed;
    if (const int e = set_parameter(*m, kViewPattern, host::drafting::kIntegers, 1, pattern, *view))
        return refuse(ier, e);
    return host::succeed(ier);
}

int a10rpa(const int* n, const int* view, int* pattern, int* ier) {
    *pattern = 0;
    if (int e = host::journal::enter("A10RPA", std::to_string(*view))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::span<const Word> b;
    if (!host::drafting::stored(*m, kViewPattern, false, &b, *view, 1))
        return refuse(ier, err::kBadValue, {kViewPattern}, {*view});
    if (!b.empty()) read_parameter_values(b, host::drafting::kIntegers, 1, pattern);
    return host::succeed(ier);
}

}  // extern "C"
