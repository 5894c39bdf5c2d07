// Text elements in space.
#include "host/model/space_texts.h"

#include <cmath>
#include <string>

#include "host/journal/journal.h"
#include "host/model/annotation_data.h"
#include "host/model/internal.h"

using namespace host::model;

extern "C" {

// *elem is zeroed first and set only after the text is stored, so a failed call leaves it at 0.
int giwtex(const int* n, int* elem, const int* length, const char* text, const double* position,
           const int* option1, const int* option2, int* ier, std::size_t text_len) {
    (void)option1, (void)option2;
    *elem = 0;
    if (int e = host::journal::enter("GIWTEX")) return host::fail(ier, e);
    Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    // The sign is tested first, because a negative length cast to size_t would become huge. The
    // length must also fit text_len, or the assign below would read past the caller's buffer.
    if (*length < 0 || static_cast<std::size_t>(*length) > text_len ||
        static_cast<std::size_t>(*length) > kMaxLineChars)
        return refuse(ier, err::kBadValue, {}, {*length});
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(position[k])) return refuse(ier, err::kBadValue, {}, {k + 1});
    int made = 0;
    if (const int code = make_point(*m, position, &made)) return refuse(ier, code);
    AnnotationData a = load_annotation(*m, made);
    TextLine t;
    t.text.assign(text, static_cast<std::size_t>(*length));
    a.texts.push_back(t);
    // The point is already in the model by now, so a refused text takes it out again.
    if (const int code = store_annotation(*m, made, a)) {
        erase_element(*m, made);
        return refuse(ier, code);
    }
    *elem = made;
    return host::succeed(ier);
}

}  // extern "C"
