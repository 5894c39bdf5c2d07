// Registration of a plant discipline on a drawing: its setup, whether the setup enables it, the
// framework's registration, and the discipline's work area stored under its name.
#include <map>

#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/drafting/view_parameters.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

constexpr int kRegisterAddFails = 30010;
constexpr int kRegisterNoSetup = 30030;
constexpr int kRegisterNoDiscipline = 30040;
constexpr int kRegisterRoutineFails = 30050;
constexpr int kRegisterAreaExists = 591;

int register_plant_discipline(const Discipline& d, std::string_view routine, CallbackState& st, const int* model,
                              const int* owner, int* ier) {
    CallbackFrame f(d, model, routine, st, ier);
    // The ship discipline opens its context twice, so that the family its close selects again is
    // its own, and reports nothing when it cannot; it starts from an empty area.
    const bool ship = d.letter == kShip.letter;
    if (!f.open()) {
        if (!ship) f.fatal();
        return host::kFailed;
    }
    if (ship && !f.open()) {
        st.opened = 0;
        return host::kFailed;
    }
    WorkArea& a = st.area;
    const int stk7 = a.stk7;
    a = WorkArea{};
    if (!ship) a.stk7 = stk7;

    const host::Fixed<8> add("ADD"), setup_name(d.setup);
    const int one = 1;
    if (gj0wmv(model, add.data(), &one, setup_name.data(), ier, add.size(), setup_name.size())) {
        f.raise(kRegisterAddFails);
        f.fatal();
        return f.end();
    }
    int setup = 0;
    if (g6arsu(model, owner, &setup, ier)) {
        f.raise(kRegisterNoSetup);
        f.fatal();
        return f.end();
    }
    a.setup = setup;
    if (setup != 0) {
        const host::Fixed<8> key(d.key);
        int answer = 0;
        g6ardis(model, &setup, key.data(), &answer, ier, key.size());
        if (*ier != 0) {
            f.raise(kRegisterNoDiscipline);
            if (f.survivable()) return f.end();
            answer = 0;
        }
        a.active = answer == 1 ? 1 : 0;
        if (a.active == 1) {
            d.registration(model, &a, ier);
            if (*ier != 0) {
                f.raise(kRegisterRoutineFails);
                if (f.survivable()) return f.end();
            }
        }
    }
    const auto name = area_name(d);
    const int length = kWorkAreaLen;
    giawri(name.data(), &length, &a, ier, name.size());
    if (*ier == 0) return f.end();
    if (*ier != kRegisterAreaExists) {
        f.fatal();
        return f.end();
    }
    // An area left from an earlier registration is replaced.
    *ier = 0;
    gj0rjo();
    if (giadel(name.data(), ier, name.size()) || giawri(name.data(), &length, &a, ier, name.size())) f.fatal();
    return f.end();
}

}  // namespace
}  // namespace plntextr

extern "C" {

#define PLNTEXTR_REGISTRATION(name, discipline)                                                    \
    int name(const int* model, const int* owner, int* ier) {                                      \
        return plntextr::register_plant_discipline(discipline, #name,                              \
                                                   plntextr::callback_state(#name), \
                                                   model, owner, ier);                             \
    }

PLNTEXTR_REGISTRATION(rtauuin, plntextr::kUser)
PLNTEXTR_REGISTRATION(rtaurin, plntextr::kRaceway)
PLNTEXTR_REGISTRATION(rtaupin, plntextr::kPiping)
PLNTEXTR_REGISTRATION(rtauhin, plntextr::kHvac)
PLNTEXTR_REGISTRATION(rtauein, plntextr::kEquipment)
PLNTEXTR_REGISTRATION(rtaucin, plntextr::kConveyor)
PLNTEXTR_REGISTRATION(rtaubin, plntextr::kShip)

#undef PLNTEXTR_REGISTRATION

}  // extern "C"
