// Ship application services of the part update: the sketch a plate is drawn on, a member end's
// automatic cut and a sketch's segments following a new contour.
#include "host/ship/update_services.h"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/plate_state.h"
#include "host/ship/undoable.h"

namespace {

namespace hm = host::model;
namespace hk = host::kernel;

// Both maps are keyed by model and part. In sketches the presence of an entry is itself the answer
// that the part is drawn on a sketch, and segments holds the curve words of the last sh2upds call
// that was not undone.
struct UpdateServices {
    std::map<std::pair<int, int>, std::array<int, 2>> sketches;
    std::map<std::pair<int, int>, std::vector<int>> segments;
};
UpdateServices& services() {
    static UpdateServices s;
    return s;
}

// The 4-byte words of a stack (none for handle 0).
int words_of(const int* stack, std::vector<int>& out, int* ier) {
    // Cleared before the test for handle 0, so a stack that is not there gives no words and counts
    // as success.
    out.clear();
    if (*stack == 0) return host::kOk;
    int size = 0, n = 0;
    if (gusinf(stack, &size, &n, ier)) return host::kFailed;
    // The buffer below holds 4 bytes, so a stack with items of another size is refused before the
    // first read.
    if (size != 4) return hm::refuse(ier, hm::err::kBadValue, {}, {size});
    // Stack positions run from 1 to n.
    for (int i = 1; i <= n; ++i) {
        unsigned char w[4];
        if (gusrea(stack, &i, w, ier)) return host::kFailed;
        // The words are stored high byte first: bytes 00 00 01 02 give 258 on any machine.
        out.push_back(static_cast<int>(host::load_be32(w)));
    }
    return host::kOk;
}

}  // namespace

namespace host::ship {

// Written straight into the map without a recorded change, so the roll-back leaves declared
// sketches as they are.
void set_sketch(int model, int part, int w1, int w2) { services().sketches[{model, part}] = {w1, w2}; }
std::vector<int> sketch_segments(int model, int part) {
    const auto it = services().segments.find({model, part});
    return it == services().segments.end() ? std::vector<int>{} : it->second;
}
// Assigns into the same static object, so the reference to segments that sh2upds leaves with the
// roll-back stays valid.
void reset_update_services() { services() = UpdateServices{}; }

}  // namespace host::ship

extern "C" {

int sh2rskd(const int* model, const int* part, int* flag, int* w1, int* w2, int* ier) {
    *flag = *w1 = *w2 = 0;
    if (int e = host::journal::enter("SH2RSKD", std::to_string(*part))) return host::fail(ier, e);
    // The flag comes from the entry's presence, not from its words: a sketch declared with words 0
    // and 0 still gives flag 1.
    if (auto it = services().sketches.find({*model, *part}); it != services().sketches.end()) {
        *flag = 1;
        *w1 = it->second[0];
        *w2 = it->second[1];
    }
    return host::succeed(ier);
}

int sh2cutb(const int* model, const int* member, const int* end, const int* mode, const int* option, int* geometry,
            int* ier) {
    (void)mode, (void)option;
    *geometry = 0;
    if (*end != 1 && *end != 2) {
        if (int e = host::journal::enter("SH2CUTB")) return host::fail(ier, e);
        return hm::refuse(ier, hm::err::kBadValue, {}, {*end});
    }
    const std::string key = hk::key_of({*member, *end});
    // An end without a declared answer is no error: the call succeeds with geometry 0.
    if (!hk::is_declared("SH2CUTB", key)) {
        if (int e = host::journal::enter("SH2CUTB", key)) return host::fail(ier, e);
        return host::succeed(ier);
    }
    hk::Played p;
    if (host::ship::plates::play(model, "SH2CUTB", key, p, ier)) return host::kFailed;
    *geometry = host::ship::plates::first_made(p);
    return host::succeed(ier);
}

int sh2upds(const int* model, const int* part, const int* pile, const int* stack, const int* edges,
            const int* curves, int* ier) {
    (void)pile, (void)stack;
    if (int e = host::journal::enter("SH2UPDS", std::to_string(*part))) return host::fail(ier, e);
    if (!host::objects::find({*model, *part}))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*part, *model}));
    std::vector<int> edge_words, curve_words;
    // Both stacks are read before anything is stored, so a failed read leaves the earlier segments
    // in place. The edge words are read but not kept.
    if (words_of(edges, edge_words, ier) || words_of(curves, curve_words, ier)) return host::kFailed;
    // If {5, 6} was kept and {7, 0} replaces it, the roll-back puts {5, 6} back; after a part's
    // first call it removes the entry.
    host::ship::keep_undoably(services().segments, {*model, *part}, std::move(curve_words));
    return host::succeed(ier);
}

}  // extern "C"
