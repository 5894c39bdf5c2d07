// Clean-up of the temporary elements of a command, and the undoing of the last main element
// selected.
#include <cstdint>

#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

extern "C" {

int skgnet(int* ier) {
    using namespace skinf::area;
    *ier = 0;
    // One failing erase must not stop the clean-up.
    host::SilentErrors quiet;
    const int model = 1;
    std::int32_t temp = 0;
    int count = 0;
    if (read(kStacks, stacks::kTemp, temp, ier)) return 1;
    if (skstsh(&model, &temp, ier)) return 1;
    if (skinf::engine::count_records(temp, 4, count, ier)) return 1;
    // Skins first, before the faces they are made of.
    for (int i = 1; i <= count; ++i) {
        int e = 0, type = 0, form = 0, dropped = 0;
        if (host::read_handle(temp, i, &e, ier)) return 1;
        if (!girtps(&model, &e, &type, &form, &dropped) && type == 13) gieras(&model, &e, &dropped);
    }
    for (int i = 1; i <= count; ++i) {
        int e = 0, dropped = 0;
        if (host::read_handle(temp, i, &e, ier)) return 1;
        gieras(&model, &e, &dropped);
    }
    if (gusemp(&temp, ier)) return 1;
    return 0;
}

int skgnel(int* ier) {
    using namespace skinf::area;
    *ier = 0;
    std::int32_t nsel = 0, elem = 0;
    if (read(kSelection, selection::kNsel, nsel, ier)) return 1;
    int slot = 0;
    if (nsel == 2) slot = selection::kVec2;
    else if (nsel == 1) slot = selection::kVec1;
    else return *ier = 4, 1;
    if (write(kSelection, selection::kNsel, nsel - 1, ier)) return 1;
    if (read(kSelection, slot, elem, ier)) return 1;
    if (elem != 0) {
        const int model = 1;
        if (gidelt(&model, &elem, ier)) return 1;
        if (write(kSelection, slot, 0, ier)) return 1;
    }
    return 0;
}

}  // extern "C"
