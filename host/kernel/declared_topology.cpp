#include "host/kernel/declared_topology.h"

#include <array>
#include <cstdint>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

namespace {

namespace hk = host::kernel;

// Plays the answer of a call on the model n; 0 or the failure with ier set.
int played(const int* n, std::string_view routine, const std::string& key, hk::Played& p, int* ier,
           std::size_t ints = 0) {
    host::model::Model* m = host::model::model_arg(n, ier);
    if (!m) return host::kFailed;
    if (int e = hk::play(routine, key, *m, p, ints)) return host::fail(ier, e);
    return host::kOk;
}

int outcome(const hk::Played& p, int* ier) { return p.code ? host::fail(ier, p.code) : host::succeed(ier); }

}  // namespace

extern "C" {

int girtof(const int* n, const int* representation, int* faces, int* ier) {
    *faces = 0;
    hk::Played p;
    if (played(n, "GIRTOF", hk::key_of({*representation}), p, ier)) return host::kFailed;
    hk::give_lists(p, {});
    if (p.ints.size() >= 2) {
        const int size = 8;
        if (gusini(&size, faces, ier)) return host::kFailed;
        for (std::size_t i = 0; i + 1 < p.ints.size(); i += 2) {
            // Two big-endian words, as every host stack holds its integers.
            std::array<unsigned char, 8> entry{};
            host::store_be32(entry.data(), static_cast<std::uint32_t>(p.ints[i]));
            host::store_be32(entry.data() + 4, static_cast<std::uint32_t>(p.ints[i + 1]));
            int at = 0;
            if (guspus(faces, entry.data(), &at, ier)) {
                int e = 0;
                gusend(faces, &e);
                *faces = 0;
                return host::kFailed;
            }
        }
    }
    return outcome(p, ier);
}

int girrsk(const int* n, const int* representation, const int* entry, const int*, const int*, int* skin, int* ier) {
    *skin = 0;
    hk::Played p;
    if (played(n, "GIRRSK", hk::key_of({*representation, *entry}), p, ier)) return host::kFailed;
    hk::give_lists(p, {});
    *skin = !p.made.empty() ? p.made.front() : !p.ints.empty() ? p.ints.front() : 0;
    return outcome(p, ier);
}

int gcwked(const int* n, const int* skin, int* edges, int* ier) {
    *edges = 0;
    hk::Played p;
    if (played(n, "GCWKED", hk::key_of({*skin}), p, ier)) return host::kFailed;
    hk::give_lists(p, {edges});
    return outcome(p, ier);
}

int gskrks(const int* n, const int* face, const int* cutter, const int* sign, const int*, int* kept, int* removed,
           int* ier) {
    *kept = *removed = 0;
    hk::Played p;
    if (played(n, "GSKRKS", hk::key_of({*face, *cutter, *sign}), p, ier)) return host::kFailed;
    hk::give_lists(p, {kept, removed});
    return outcome(p, ier);
}

}  // extern "C"
