// Reset of a plant discipline at the end of an extraction (undo what the collection changed on
// representation objects, release every list of the work area, delete it) and the read-back.
#include <initializer_list>
#include <map>

#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

constexpr int kResetEntryFails = 30000;
constexpr int kResetReleaseFails = 39000;
constexpr int kResetStops = 39010;
constexpr int kResetMaxFailures = 40;

// The final path: 39010 through g6auerr (and o6error when it stands); the result to return.
int reset_final(CallbackFrame& f) {
    f.raise(kResetStops);
    if (f.survivable()) f.fatal();
    return f.end();
}

// Releases each list whose handle is not 0, each with an ier of its own; false when any failed.
bool release_lists(std::initializer_list<int> handles) {
    bool all = true;
    for (int handle : handles) {
        if (handle == 0) continue;
        int ier = 0;
        gusend(&handle, &ier);
        all = all && ier == 0;
    }
    return all;
}

// Undoes the changes of one list of representation objects (line modes or flags). False when
// the error stood and the reset must give up.
template <class Entry, class Undo>
bool undo_representation_changes(CallbackFrame& f, host::be_i32& word, Undo undo) {
    int* ier = f.ier();
    int handle = word;
    if (handle == 0) return true;
    int size = 0, count = 0;
    if (gusinf(&handle, &size, &count, ier)) {
        f.raise(kResetEntryFails);
        if (f.survivable()) return false;
        count = 0;
    }
    for (int i = 1; i <= count; ++i) {
        Entry e{};
        if (gusrea(&handle, &i, &e, ier)) {
            f.raise(kResetEntryFails);
            if (f.survivable()) return false;
            break;
        }
        const int object = e.object;
        char cls[8], type[8];
        if (gj0erx(f.model(), &object, cls, type, ier, sizeof cls, sizeof type) == 0) undo(object, cls, e, ier);
        if (*ier != 0) {
            f.raise(kResetEntryFails);
            if (f.survivable()) return false;
        }
    }
    gusend(&handle, ier);
    if (*ier != 0) {
        word = 0;
        f.raise(kResetEntryFails);
        if (f.survivable()) return false;
    }
    return true;
}

enum class ResetStep { kGoOn, kGiveUp, kFinal };

// A recoverable 39000: go on, or give up when the error stands.
ResetStep release_failed(CallbackFrame& f) {
    f.raise(kResetReleaseFails);
    return f.survivable() ? ResetStep::kGiveUp : ResetStep::kGoOn;
}

// A counted failure: the final path above the limit, else a recoverable 39000.
ResetStep counted_failure(CallbackFrame& f, int& counter) {
    if (++counter > kResetMaxFailures) return ResetStep::kFinal;
    return release_failed(f);
}

// The object records, their members' lists, the member lists and objstk itself.
ResetStep release_objects(CallbackFrame& f, int& counter) {
    int* ier = f.ier();
    WorkArea& a = f.state().area;
    int objstk = a.objstk;
    int size = 0, count = 0;
    if (objstk != 0 && gusinf(&objstk, &size, &count, ier)) {
        if (release_failed(f) == ResetStep::kGiveUp) return ResetStep::kGiveUp;
        count = 0;
    }
    for (int i = 1; i <= count; ++i) {
        ObjectRecord o{};
        if (gusrea(&objstk, &i, &o, ier)) {
            if (release_failed(f) == ResetStep::kGiveUp) return ResetStep::kGiveUp;
            break;
        }
        int members = o.members;
        int msize = 0, mcount = 0;
        bool readable = members == 0 || gusinf(&members, &msize, &mcount, ier) == 0;
        for (int j = 1; readable && j <= mcount; ++j) {
            MemberRecord m{};
            if (gusrea(&members, &j, &m, ier)) {
                readable = false;
                break;
            }
            const bool released = release_lists({m.drawn, m.aux1, m.aux2});
            if (!released) {
                const ResetStep s = counted_failure(f, counter);
                if (s != ResetStep::kGoOn) return s;
            }
        }
        if (!readable) {
            const ResetStep s = counted_failure(f, counter);
            if (s != ResetStep::kGoOn) return s;
        }
        *ier = 0;
        if (members != 0 && gusend(&members, ier)) {
            if (release_failed(f) == ResetStep::kGiveUp) return ResetStep::kGiveUp;
        }
    }
    if (objstk != 0 && gusend(&objstk, ier)) {
        if (release_failed(f) == ResetStep::kGiveUp) return ResetStep::kGiveUp;
    }
    return ResetStep::kGoOn;
}

int delete_work_area(const Discipline& d, int* ier) {
    const auto name = area_name(d);
    return giadel(name.data(), ier, name.size());
}

// A give-up: the same error through o6error, then the epilogue.
int reset_gives_up(CallbackFrame& f) {
    f.fatal();
    return f.end();
}

int reset_long(const Discipline& d, std::string_view routine, CallbackState& st, const int* model, int* ier) {
    CallbackFrame f(d, model, routine, st, ier);
    if (!f.open()) return reset_final(f);
    WorkArea& a = st.area;
    bool readable = true;
    if (f.read_area() != 0) {
        if (d.letter == 'P') print_failure_line("rtauprz", ": giarea error - ier=", *ier);
        if (release_failed(f) == ResetStep::kGiveUp) return reset_gives_up(f);
        readable = false;
    }
    if (readable) {
        if (!undo_representation_changes<LineModeEntry>(
                f, a.valstk, [&](int object, char* type, const LineModeEntry& e, int* err) {
                    const int previous = e.previous;
                    gj2gmv(model, &object, type, &previous, err, 8);
                }))
            return reset_gives_up(f);
        if (!undo_representation_changes<FlagEntry>(f, a.grpstk, [&](int object, char* type, const FlagEntry&, int* err) {
                const int off = 0;
                gj0gag(model, &object, type, &off, err, 8);
            }))
            return reset_gives_up(f);
        int counter = 0;
        ResetStep s = release_objects(f, counter);
        if (s == ResetStep::kGiveUp) return reset_gives_up(f);
        if (s == ResetStep::kFinal) return reset_final(f);
        const bool released = release_lists({a.patstk, a.stk4, a.pcestk});
        if (!released) {
            s = counted_failure(f, counter);
            if (s == ResetStep::kGiveUp) return reset_gives_up(f);
            if (s == ResetStep::kFinal) return reset_final(f);
        }
        const int tmpelt = a.tmpelt;
        if (tmpelt != 0) {
            gieras(model, &tmpelt, ier);
            if (*ier != 0 && release_failed(f) == ResetStep::kGiveUp) return reset_gives_up(f);
        }
    }
    gtbdap(model, ier);
    if (*ier != 0) {
        f.raise(kResetStops);
        if (f.survivable()) return reset_gives_up(f);
    }
    if (delete_work_area(d, ier)) return reset_final(f);
    return f.end();
}

int reset_user(CallbackState& st, const int* model, int* ier) {
    CallbackFrame f(kUser, model, "rtauurz", st, ier);
    if (!f.open()) return reset_final(f);
    if (f.read_area() != 0) {
        if (release_failed(f) == ResetStep::kGiveUp) return reset_gives_up(f);
    } else {
        if (delete_work_area(kUser, ier)) return reset_final(f);
        int counter = 0;
        const ResetStep s = release_objects(f, counter);
        if (s == ResetStep::kGiveUp) return reset_gives_up(f);
        if (s == ResetStep::kFinal) return reset_final(f);
        // The pattern list the settings reads created goes with the area that names it.
        if (!release_lists({st.area.patstk}) && release_failed(f) == ResetStep::kGiveUp) return reset_gives_up(f);
    }
    gtbdap(model, ier);
    if (*ier != 0) {
        f.raise(kResetStops);
        if (f.survivable()) return reset_gives_up(f);
    }
    return f.end();
}

int read_back(const Discipline& d, std::string_view routine, CallbackState& st, const int* model, const int* in,
              int* out, int* ier) {
    CallbackFrame f(d, model, routine, st, ier);
    if (f.open()) {
        *ier = 0;
        *out = *in;
        if (*in != 0 && f.read_area() != 0) f.fatal();
    }
    // This callback always closes.
    st.opened = 1;
    return f.end();
}

}  // namespace
}  // namespace plntextr

extern "C" {

int rtauurz(const int* model, const int*, int* ier) {
    return plntextr::reset_user(plntextr::callback_state("rtauurz"), model, ier);
}

#define PLNTEXTR_RESET(name, discipline)                                                                  \
    int name(const int* model, const int*, int* ier) {                                                   \
        return plntextr::reset_long(discipline, #name, plntextr::callback_state(#name), model, ier); \
    }
#define PLNTEXTR_READ_BACK(name, discipline)                                                               \
    int name(const int* model, const int*, const int* in, int* out, int* ier) {                           \
        return plntextr::read_back(discipline, #name, plntextr::callback_state(#name), model, in, \
                                   out, ier);                                                             \
    }

PLNTEXTR_RESET(rtaurrz, plntextr::kRaceway)
PLNTEXTR_RESET(rtauprz, plntextr::kPiping)
PLNTEXTR_RESET(rtauhrz, plntextr::kHvac)
PLNTEXTR_RESET(rtauerz, plntextr::kEquipment)
PLNTEXTR_RESET(rtaucrz, plntextr::kConveyor)
PLNTEXTR_READ_BACK(rtaurde, plntextr::kRaceway)
PLNTEXTR_READ_BACK(rtaupde, plntextr::kPiping)
PLNTEXTR_READ_BACK(rtauhde, plntextr::kHvac)
PLNTEXTR_READ_BACK(rtauede, plntextr::kEquipment)
PLNTEXTR_READ_BACK(rtaucde, plntextr::kConveyor)
PLNTEXTR_RESET(rtaubrz, plntextr::kShip)
PLNTEXTR_READ_BACK(rtaubde, plntextr::kShip)

#undef PLNTEXTR_RESET
#undef PLNTEXTR_READ_BACK

}  // extern "C"
