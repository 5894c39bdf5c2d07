// The start and end steps of a collection: PI writes the work area anew with the objects of a
// stack, PZ releases that list, ends the table service's work and deletes the area.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

constexpr int kStepAreaExists = 591;
constexpr int kStepAreaUnreadable = 39000;

// start and end name the two callbacks, and the same names are given to callback_state to get
// their state; rep is copied into each object record that the start step writes.
struct CollectionStep {
    const Discipline& d;
    const char* start;
    const char* end;
    const char* rep;
};

const CollectionStep kRacewaySteps{kRaceway, "rtaurpi", "rtaurpz", ""};
const CollectionStep kConveyorSteps{kConveyor, "rtaucpi", "rtaucpz", ""};
const CollectionStep kPipingSteps{kPiping, "rtauppi", "rtauppz", "DOUBLE3D"};
const CollectionStep kEquipmentSteps{kEquipment, "rtauepi", "rtauepz", ""};
const CollectionStep kShipSteps{kShip, "rtaubpi", "rtaubpz", ""};

void clear_first_text(ErrorRecord& r) {
    r.ltext[0] = 0;
    std::memset(r.text[0], ' ', kTextLen);
}

// The object records of the stack's distinct objects, first entry first.
int list_stack_objects(const CollectionStep& s, const int* stack, int* objstk, int* ier) {
    const int record = static_cast<int>(sizeof(ObjectRecord));
    int size = 0, count = 0;
    // The new list is left to the caller even when a later step here fails: start_collection
    // releases objstk on its failure path.
    if (gusini(&record, objstk, ier) || gusinf(stack, &size, &count, ier)) return host::kFailed;
    // The stack holds element entries, or drawn entries that begin with one (the junction callbacks
    // hand those): each is read whole, at the list's own size, and its element entry taken.
    std::vector<unsigned char> read(std::max<std::size_t>(std::size_t(size), sizeof(ElementEntry)));
    for (int i = 1; i <= count; ++i) {
        std::fill(read.begin(), read.end(), 0);
        if (gusrea(stack, &i, read.data(), ier)) return host::kFailed;
        ElementEntry e;
        std::memcpy(&e, read.data(), sizeof e);
        const int first = 1, length = 4, obj = e.obj;
        int position = 0, scratch = 0;
        // Looks for the object number in the first four bytes of the records already written.
        // Position 0 means it is not there yet, so stack entries for objects 7, 9 and 7 give two
        // records, 7 and 9, and the type of 7 comes from its first entry.
        rtstkfi(objstk, "I", &first, &length, &obj, &position, &scratch, 1);
        if (position != 0) continue;
        ObjectRecord o{};
        o.obj = e.obj;
        o.xflag = 1;
        std::memcpy(o.objtype, e.objtype, 8);
        host::copy_out(s.rep, o.rep, 8);
        int at = 0;
        if (guspus(objstk, &o, &at, ier)) return host::kFailed;
    }
    return host::kOk;
}

int start_collection(const CollectionStep& s, const int* model, const int* stack, int* ier) {
    CallbackFrame f(s.d, model, s.start, callback_state(s.start), ier);
    f.state().opened = 1;  // these steps close on every path
    int objstk = 0;
    // A failed step leaves no end step to rely on for the list, so it is released here if it was
    // already made.
    auto failed = [&]() {
        f.fatal();
        int own = 0;
        if (objstk != 0) gusend(&objstk, &own);
        f.end();
        return host::kFailed;
    };
    if (!f.open()) return failed();
    *ier = 0;
    clear_first_text(f.state().errrec);
    WorkArea& a = f.state().area;
    // An empty area replaces whatever the state held, so objstk is 0 unless a list is made below.
    a = WorkArea{};
    a.active = 1;
    // A stack of 0 ends the step here, before the setup is added and before the giawri call below.
    if (*stack == 0) return f.end();
    const host::Fixed<8> add("ADD"), setup(s.d.setup);
    const int one = 1;
    if (gj0wmv(model, add.data(), &one, setup.data(), ier, add.size(), setup.size())) return failed();
    if (list_stack_objects(s, stack, &objstk, ier)) return failed();
    // From here the area carries the handle to the end step, which releases the list through it.
    a.objstk = objstk;
    const auto name = area_name(s.d);
    const int length = kWorkAreaLen;
    giawri(name.data(), &length, &a, ier, name.size());
    // An area already stored under this name is not an error: it is deleted and written again. Any
    // other nonzero code fails the step.
    if (*ier == kStepAreaExists) {
        gj0rjo();
        *ier = 0;
        if (giadel(name.data(), ier, name.size()) || giawri(name.data(), &length, &a, ier, name.size()))
            return failed();
    } else if (*ier != 0) {
        return failed();
    }
    return f.end();
}

// The order matters: the list handle is known only from the area, so the area is read and the list
// released before the area is deleted. gtbdap runs in between, even when the area could not be
// read.
int end_collection(const CollectionStep& s, const int* model, int* ier) {
    CallbackFrame f(s.d, model, s.end, callback_state(s.end), ier);
    f.state().opened = 1;
    auto failed = [&]() {
        ErrorRecord& r = f.state().errrec;
        // The counts are zeroed before fatal, so that no values left in the record are counted as
        // part of this error.
        r.nint = r.nreal = r.ntext = 0;
        f.fatal();
        f.end();
        return host::kFailed;
    };
    if (!f.open()) return failed();
    *ier = 0;
    clear_first_text(f.state().errrec);
    // An unreadable area is raised as an error but does not stop the step. The list handle is then
    // unknown, so no list is released.
    if (f.read_area() != 0) {
        f.raise(kStepAreaUnreadable);
        f.survivable();
        *ier = 0;
    } else if (int objstk = f.state().area.objstk; objstk != 0 && gusend(&objstk, ier)) {
        return failed();
    }
    if (gtbdap(model, ier)) return failed();
    const auto name = area_name(s.d);
    int scratch = 0;
    // A failed delete does not fail the step: its code goes to scratch and gj0rjo is called.
    if (giadel(name.data(), &scratch, name.size())) gj0rjo();
    *ier = 0;
    return f.end();
}

}  // namespace
}  // namespace plntextr

extern "C" {

int rtaurpi(const int* model, const int* stack, int* ier) {
    return plntextr::start_collection(plntextr::kRacewaySteps, model, stack, ier);
}
int rtaurpz(const int* model, int* ier) { return plntextr::end_collection(plntextr::kRacewaySteps, model, ier); }
int rtaucpi(const int* model, const int* stack, int* ier) {
    return plntextr::start_collection(plntextr::kConveyorSteps, model, stack, ier);
}
int rtaucpz(const int* model, int* ier) { return plntextr::end_collection(plntextr::kConveyorSteps, model, ier); }
int rtauppi(const int* model, const int* stack, int* ier) {
    return plntextr::start_collection(plntextr::kPipingSteps, model, stack, ier);
}
int rtauppz(const int* model, int* ier) { return plntextr::end_collection(plntextr::kPipingSteps, model, ier); }
int rtauepi(const int* model, const int* stack, int* ier) {
    return plntextr::start_collection(plntextr::kEquipmentSteps, model, stack, ier);
}
int rtauepz(const int* model, int* ier) { return plntextr::end_collection(plntextr::kEquipmentSteps, model, ier); }
int rtaubpi(const int* model, const int* stack, int* ier) {
    return plntextr::start_collection(plntextr::kShipSteps, model, stack, ier);
}
int rtaubpz(const int* model, int* ier) { return plntextr::end_collection(plntextr::kShipSteps, model, ier); }

}  // extern "C"
