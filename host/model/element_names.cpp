// The identifiers of elements (up to 80 characters): kept in a record that the element owns, so
// that they travel with the model's words.
#include <algorithm>
#include <array>

#include "host/journal/journal.h"
#include "host/model/indexes.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

namespace host::model {

// Returns nullopt when the element owns no identifier record, but an empty string when it owns one
// of length 0. The record's first word holds the length and the text follows from the second; the
// stored length is clamped to 0..kIdentifierLen before the text is cut to it, so -3 reads as 0.
std::optional<std::string> element_identifier(const Model& m, int elem) {
    const int r = owned_identifier(m, elem);
    if (r == 0) return std::nullopt;
    const auto b = block(record(m, r));
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(get32(b[0], 0), 0)), kIdentifierLen);
    return get_text(b.subspan(1), kIdentifierLen).substr(0, n);
}

}  // namespace host::model

using namespace host::model;

extern "C" {

int gicide(const int* n, const int* elem, const int* length, const char* ident, int* ier, std::size_t ident_len) {
    if (int e = host::journal::enter("GICIDE")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = element_arg(*m, *elem, ier);
    if (!r) return host::kFailed;
    // The negative test comes first because the cast would turn -1 into a huge size; the other
    // bound keeps the view below inside the caller's text.
    if (*length < 0 || static_cast<std::size_t>(*length) > std::min(ident_len, kIdentifierLen))
        return refuse(ier, err::kBadValue, {}, {*length});
    const Header h = header(r);
    // An identifier record cannot itself be given an identifier.
    if (h.type == kind::kIdentifier) return refuse(ier, err::kWrongKind, {}, {*elem, h.type});
    std::array<Word, kIdentifierWords> b{};
    set32(b[0], 0, *length);
    set_text(std::span(b).subspan(1), std::string_view(ident, static_cast<std::size_t>(*length)));
    // A second call overwrites the whole block, so a shorter text leaves no tail of the old one
    // and no second record is added.
    if (const int old = owned_identifier(*m, *elem)) {
        std::copy(b.begin(), b.end(), block(record(*m, old)).begin());
        return host::succeed(ier);
    }
    int made = 0;
    // The new record goes into the element's own workspace with the element as its owner.
    if (const int code = add_element_in(*m, kind::kIdentifier, 1, b, h.workspace, *elem, &made))
        return refuse(ier, code);
    return host::succeed(ier);
}

}  // extern "C"
