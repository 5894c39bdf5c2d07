// The structure object model: the reference kind code of an element.
#include <array>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"

namespace {

constexpr int kObjectType = 40;

// The kind of an element that carries no structure object, by its host type.
int kind_of_type(int type) {
    switch (type) {
        case 1: return 12;
        case 2: case 3: case 12: case 20: case 21: case 22: case 23: case 24: case 46: return 10;
        case 4: return 9;
        case 5: case 6: case 13: case 47: return 40;
        case 17: case 18: return 20;
        case 28: return 16;
        case 1000: return 15;
        default: return 0;
    }
}

// The classes sh2icod tells apart, in the order their positions are mapped, and the kind of
// each position.
constexpr char kKindClasses[] =
    "F2BPLATEF8MEMPHYF2CMPWEBF2BAHOLEJ7DECKRFJ7CROSRFJ7LONGRFJ7UNSPRFJ7UNSPRTJ7CRVSUPJ7SURSUPF2PLIMIT"
    "F2ASSBLYF2HUFORMF2SECTN F2CURSEAJ7SPLTRF";
constexpr int kKindClassCount = 17;
constexpr std::array<int, kKindClassCount + 1> kKindOfPosition = {0, 6, 6, 6, 6, 2, 2, 2, 3, 3, 1, 41, 4, 7, 11, 30, 50, 3};

int failed(int* ier) { return hulparts::failed(ier, "SH2ICOD "); }

}  // namespace

extern "C" {

int sh2icod(const int* model, const int* element, int* kind, int* ier) {
    *kind = 0;
    *ier = 0;
    int type = 0, form = 0;
    if (girtps(model, element, &type, &form, ier)) return failed(ier);
    int object = 0;
    if (type == kObjectType)
        object = *element;
    else if (gj2pre(model, element, &object, ier))
        return failed(ier);
    if (object == 0) {
        *kind = kind_of_type(type);
        return host::succeed(ier);
    }
    host::Name8 cls, second;
    if (gj0erx(model, &object, cls.data(), second.data(), ier, cls.size(), second.size())) return failed(ier);
    int position = 0;
    const int n = kKindClassCount;
    {
        // A class outside the list is expected: no kind, and the host's error is dropped.
        host::SilentErrors quiet;
        if (ibipvo(&n, kKindClasses, cls.data(), &position, ier, 8, cls.size())) {
            *ier = 0;
            gj0rjo();
            position = 0;
        }
    }
    *kind = kKindOfPosition[static_cast<std::size_t>(position)];
    return host::succeed(ier);
}

}  // extern "C"
