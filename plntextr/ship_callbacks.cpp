// The ship discipline's registration and clipping selection. Its collection start and end, reset,
// read-back and the callbacks answered without work are the plant disciplines' own forms.
#include <cstring>

#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/drafting/view_parameters.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

constexpr int kShipAddFails = 30010;
constexpr int kShipNoSetup = 30030;
constexpr int kShipNoDiscipline = 30040;
constexpr int kShipRoutineFails = 30050;
constexpr int kShipAreaExists = 591;

// The ship clipping selection opens the piping discipline's error context.
const Discipline kShipClipping{'B', "SHIP", "ship", "HVACPRVT", "RTSHPCOM", rtbdti, rtiperr, rtzperr};

void clear_ship_report(ErrorRecord& r) {
    r.nint = r.nreal = r.ntext = 0;
    r.ltext[0] = 0;
    std::memset(r.text[0], ' ', kTextLen);
}

int register_ship(const int* model, const int* request, int* ier) {
    CallbackFrame f(kShip, model, "rtaubin", callback_state("rtaubin"), ier);
    // Opened twice, so that the family the close selects again is the discipline's own.
    if (!f.open()) return host::kFailed;
    if (!f.open()) {
        f.state().opened = 0;
        return host::kFailed;
    }
    *ier = 0;
    clear_ship_report(f.state().errrec);
    WorkArea& a = f.state().area;
    a = WorkArea{};

    const host::Fixed<8> add("ADD"), setup_name(kShip.setup);
    const int one = 1;
    if (gj0wmv(model, add.data(), &one, setup_name.data(), ier, add.size(), setup_name.size())) {
        f.raise(kShipAddFails);
        f.fatal();
        return f.end();
    }
    int setup = 0;
    if (g6arsu(model, request, &setup, ier)) {
        f.raise(kShipNoSetup);
        f.fatal();
        return f.end();
    }
    a.setup = setup;
    if (setup != 0) {
        const host::Fixed<8> key(kShip.key);
        int answer = 0;
        g6ardis(model, &setup, key.data(), &answer, ier, key.size());
        if (*ier != 0) {
            f.raise(kShipNoDiscipline);
            if (f.survivable()) return f.end();
            answer = 0;
        }
        a.active = answer == 1 ? 1 : 0;
        if (a.active == 1) {
            rtbdti(model, &a, ier);
            if (*ier != 0) {
                f.raise(kShipRoutineFails);
                if (f.survivable()) return f.end();
            }
        }
    }
    const auto name = area_name(kShip);
    const int length = kWorkAreaLen;
    giawri(name.data(), &length, &a, ier, name.size());
    if (*ier == 0) return f.end();
    if (*ier != kShipAreaExists) {
        f.fatal();
        return f.end();
    }
    // An area left by an extraction that was not reset is replaced.
    gj0rjo();
    *ier = 0;
    if (giadel(name.data(), ier, name.size()) || giawri(name.data(), &length, &a, ier, name.size())) f.fatal();
    return f.end();
}

int select_ship_unclipped(const int* model, const int* inlist, int* outlist, int* ier) {
    CallbackFrame f(kShipClipping, model, "rtaubcl", callback_state("rtaubcl"), ier);
    *outlist = 0;
    if (*inlist == 0) return host::kOk;
    int size = 0, count = 0;
    if (gusinf(inlist, &size, &count, ier)) {
        f.fatal();
        return host::kFailed;
    }
    if (count <= 0) return host::kOk;
    if (!f.open()) {
        f.fatal();
        return f.end();
    }
    if (f.read_area() != 0) {
        f.fatal();
        return f.end();
    }
    const WorkArea& a = f.state().area;
    if (a.setup != 0 && a.active != 0) {
        const int entry_size = static_cast<int>(sizeof(ElementEntry));
        if (gusini(&entry_size, outlist, ier)) {
            f.fatal();
        } else {
            const host::Fixed<8> clip("O6CLIP");
            for (int i = 1; i <= count; ++i) {
                ElementEntry e{};
                if (gusrea(inlist, &i, &e, ier)) {
                    f.fatal();
                    break;
                }
                // No pattern list is kept here: the one the look-up makes goes at once.
                int no_list = 0, flag = 0;
                if (rtadpat(model, &no_list, e.objtype, clip.data(), &flag, ier, 8, clip.size())) {
                    flag = 1;
                    *ier = 0;
                }
                if (no_list != 0) {
                    int own = 0;
                    gusend(&no_list, &own);
                }
                if (flag != 0) continue;
                int at = 0;
                if (guspus(outlist, &e, &at, ier)) {
                    f.fatal();
                    break;
                }
            }
        }
    }
    f.write_back_area();
    return f.end();
}

}  // namespace
}  // namespace plntextr

extern "C" {

int rtaubin(const int* model, const int* request, int* ier) { return plntextr::register_ship(model, request, ier); }

int rtaubcl(const int* model, const int*, const int* inlist, int* outlist, int* ier) {
    return plntextr::select_ship_unclipped(model, inlist, outlist, ier);
}

}  // extern "C"
