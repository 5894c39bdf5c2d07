// Vector elements made for display.
#include "host/drafting/draft_elements.h"

#include <cmath>
#include <numbers>
#include <string>

#include "host/journal/journal.h"
#include "host/model/blocks.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

extern "C" {

int gcdtve(const int* n, const int* link, const int* head, const int* point, const double* direction, int* elem,
           int* ier) {
    *elem = 0;
    if (int e = host::journal::enter("GCDTVE", std::to_string(*point))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *point, kind::kDrawPoint, 1, ier);
    if (!r) return host::kFailed;
    const double len = std::hypot(direction[0], direction[1]);
    if (!(len > 0.0) || !std::isfinite(len)) return refuse(ier, err::kBadValue, {}, {*point});
    const auto b = block(r);
    Arrow a;
    a.vecpt = {get_real(b[0]), get_real(b[1])};
    a.vecang = std::atan2(direction[1], direction[0]) * 180.0 / std::numbers::pi;
    a.veclen = len;
    a.tail = a.vecpt;
    a.head = {a.vecpt.x + direction[0], a.vecpt.y + direction[1]};
    a.head_type = *head;
    a.link = *link;
    const auto words = arrow_block(a);
    if (const int code = add_element(*m, kind::kArrow, 1, words, elem)) return refuse(ier, code);
    return host::succeed(ier);
}

int gcwtve(const int* n, const int* point, const double* vector, const int* style, const int* colour, int* elem,
           int* ier) {
    (void)style;
    (void)colour;
    *elem = 0;
    if (int e = host::journal::enter("GCWTVE", std::to_string(*point))) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    const Word* r = kind_arg(*m, *point, kind::kPoint, 0, ier);
    if (!r) return host::kFailed;
    const auto b = block(r);
    const double from[3] = {get_real(b[0]), get_real(b[1]), get_real(b[2])};
    const double to[3] = {from[0] + vector[0], from[1] + vector[1], from[2] + vector[2]};
    const int ends = 1;
    return gcwln(n, from, &ends, to, &ends, elem, ier);
}

}  // extern "C"
