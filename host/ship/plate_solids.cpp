// The ship services around the solids of plates: face kinds, features, the flags after a change
// of thickness.
#include "host/ship/plate_solids.h"

#include <map>
#include <utility>

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace {

struct Feature {
    int feature = 0;
    bool starts = true;
};
struct PlateSolids {
    std::map<std::pair<int, int>, int> face_kinds;
    std::map<std::pair<int, int>, Feature> features;
    std::vector<int> flags;
    int open = 0;
};

PlateSolids& plate_solids() {
    static PlateSolids s;
    return s;
}

}  // namespace

namespace host::ship {

void set_face_kind(int model, int face, int kind) { plate_solids().face_kinds[{model, face}] = kind; }
void set_solid_feature(int model, int solid, int feature, bool starts) {
    plate_solids().features[{model, solid}] = {feature, starts};
}
int open_features() { return plate_solids().open; }
const std::vector<int>& flags_updated() { return plate_solids().flags; }
void reset_plate_solids() { plate_solids() = PlateSolids{}; }

}  // namespace host::ship

extern "C" {

int gj7tps(const int* model, const int*, const int* face, int* kind, int* ier) {
    *kind = 0;
    if (int e = host::journal::enter("GJ7TPS")) return host::fail(ier, e);
    if (auto it = plate_solids().face_kinds.find({*model, *face}); it != plate_solids().face_kinds.end())
        *kind = it->second;
    return host::succeed(ier);
}

int gj7fprv(const int* model, const int* solid, int* a, int* feature, int* b, int* ier) {
    *a = *feature = *b = 0;
    if (int e = host::journal::enter("GJ7FPRV")) return host::fail(ier, e);
    if (auto it = plate_solids().features.find({*model, *solid}); it != plate_solids().features.end())
        *feature = it->second.feature;
    return host::succeed(ier);
}

int ftaini(const int* model, const int* feature, int* started, int* ier) {
    *started = 0;
    if (int e = host::journal::enter("FTAINI")) return host::fail(ier, e);
    bool starts = true;
    for (const auto& [key, f] : plate_solids().features)
        if (key.first == *model && f.feature == *feature) starts = f.starts;
    if (starts) {
        *started = 1;
        ++plate_solids().open;
    }
    return host::succeed(ier);
}

int ftaext(const int*, const int*, int* ier) {
    if (int e = host::journal::enter("FTAEXT")) return host::fail(ier, e);
    if (plate_solids().open > 0) --plate_solids().open;
    return host::succeed(ier);
}

int sh2ufla(const int*, const int* part, const int*, int* ier) {
    if (int e = host::journal::enter("SH2UFLA")) return host::fail(ier, e);
    plate_solids().flags.push_back(*part);
    return host::succeed(ier);
}

}  // extern "C"
