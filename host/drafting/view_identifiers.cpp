// View identifiers: a text record of the view element.
#include "host/drafting/view_identifiers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

using namespace host::model;
using host::drafting::kTextBase;

namespace {

constexpr const char* kViewIdentifier = "A10VWID";
constexpr std::size_t kIdentifierSize = 8;

// The identifier stored with a view; false when its record is of another form.
bool stored_identifier(const Model& m, int view, std::string* out) {
    out->clear();
    std::span<const Word> b;
    if (!host::drafting::stored(m, kViewIdentifier, true, &b, view)) return false;
    if (b.empty()) return true;
    const int code = get32(b[1], 0);
    if (code - kTextBase > int(kIdentifierSize)) return false;
    out->assign(std::size_t(code - kTextBase), ' ');
    read_parameter_values(b, code, 1, out->data());
    *out = std::string(host::rtrim(*out));
    return true;
}

}  // namespace

int host::drafting::identifier_answer(const Model& m, std::string_view ident) {
    if (ident.empty() || ident.size() > kIdentifierSize || ident.find(' ') != std::string_view::npos) return -2;
    std::string held;
    for (int v = next_element(m, 0, kind::kView); v != 0; v = next_element(m, v, kind::kView)) {
        if (!stored_identifier(m, v, &held)) return -3;
        if (held == ident) return -1;
    }
    return 1;
}

extern "C" {

int a10ris(const int* n, const int* view, char* ident, int* len, int* ier, std::size_t ident_size) {
    *len = 0;
    host::pad(ident, ident_size);
    if (int e = host::journal::enter("A10RIS", std::to_string(*view))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::string held;
    if (!stored_identifier(*m, *view, &held)) return refuse(ier, err::kBadValue, {kViewIdentifier}, {*view});
    if (held.size() > ident_size) return refuse(ier, err::kBadValue, {kViewIdentifier}, {*view});
    std::memcpy(ident, held.data(), held.size());
    *len = int(held.size());
    return host::succeed(ier);
}

int a10mis(const int* n, const int* view, const char* ident, const int* len, int* ier, std::size_t ident_size) {
    if (int e = host::journal::enter("A10MIS", std::to_string(*view))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m) return host::kFailed;
    if (*len < 0 || std::size_t(*len) > std::min(ident_size, kIdentifierSize))
        return refuse(ier, err::kBadValue, {kViewIdentifier}, {*len});
    // Always 8 characters, blank-padded, so that the record keeps one form.
    std::string text(kIdentifierSize, ' ');
    std::memcpy(text.data(), ident, std::size_t(*len));
    if (const int e = set_parameter(*m, kViewIdentifier, kTextBase + int(kIdentifierSize), 1, text.data(), *view))
        return refuse(ier, e);
    return host::succeed(ier);
}

int a10aiv(const int* n, const char* ident, const int* len, int* flag, int* ier, std::size_t ident_size) {
    *flag = 0;
    if (int e = host::journal::enter("A10AIV")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    if (*len > int(kIdentifierSize)) {
        *flag = -2;
        return host::succeed(ier);
    }
    const std::size_t l = std::min(ident_size, std::size_t(std::max(*len, 0)));
    const int answer = host::drafting::identifier_answer(*m, host::rtrim(std::string_view(ident, l)));
    if (answer == -3) return refuse(ier, err::kBadValue, {kViewIdentifier});
    *flag = answer;
    return host::succeed(ier);
}

}  // extern "C"
