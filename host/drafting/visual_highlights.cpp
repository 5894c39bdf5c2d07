// The visualisation's highlights (see visual_highlights.h).
#include "host/drafting/visual_highlights.h"

#include <set>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

namespace {

std::set<int>& visual_highlight_set() {
    static std::set<int> numbers;
    return numbers;
}

}  // namespace

extern "C" {

int vemsel(const int* words, const int* flag, int* ier) {
    if (int e = host::journal::enter("VEMSEL", std::to_string(words[3]))) return host::fail(ier, e);
    if (*flag != 0 && *flag != 1) return host::model::refuse(ier, host::model::err::kBadValue, {}, {*flag});
    if (words[3] < 0) return host::model::refuse(ier, host::model::err::kBadValue, {}, {words[3]});
    if (words[3] == 0) return host::succeed(ier);
    if (*flag == 1)
        visual_highlight_set().insert(words[3]);
    else
        visual_highlight_set().erase(words[3]);
    return host::succeed(ier);
}

}  // extern "C"

bool host::drafting::visually_highlighted(int number) { return visual_highlight_set().count(number) != 0; }
