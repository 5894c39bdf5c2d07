// The clipping callbacks of piping and equipment: the element entries whose clipping their own
// 3D content does (pipes, segments, parts and the collection's marker; nozzles); and the ship's:
// the entries whose class the framework does not clip.
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/lists/lists.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

bool clipped_by_piping(const int*, const ElementEntry& e, int tmpelt) {
    const std::string_view type = host::rtrim({e.objtype, 8});
    return type == "PIPE" || is_subtype(type, "SEGMNTPI") || is_subtype(type, "PIPEPART") || e.elem == tmpelt;
}

bool clipped_by_equipment(const int*, const ElementEntry& e, int) {
    return is_subtype(host::rtrim({e.objtype, 8}), "NOZZLE");
}

// The ship passes on the entries whose object class is not marked for clipping; a class that
// cannot be looked up counts as marked.
bool unclipped_ship_part(const int* model, const ElementEntry& e, int) {
    const host::Fixed<8> clip("O6CLIP");
    // No pattern list is kept here: the one the look-up makes goes at once.
    int no_list = 0, flag = 0, ier = 0;
    if (rtadpat(model, &no_list, e.objtype, clip.data(), &flag, &ier, 8, clip.size())) flag = 1;
    if (no_list != 0) {
        int own = 0;
        gusend(&no_list, &own);
    }
    return flag == 0;
}

// The ship's selection opens the piping discipline's error context.
const Discipline kShipClipping{kShip.letter, kShip.word, kShip.key, kShip.setup, kShip.area, kShip.registration,
                               rtiperr, rtzperr};

int select_clipped(const Discipline& d, const char* routine, bool (*selects)(const int*, const ElementEntry&, int),
                   const int* model, const int* inlist, int* outlist, int* ier) {
    CallbackFrame f(d, model, routine, callback_state(routine), ier);
    *outlist = 0;
    bool area_read = false;
    auto exit = [&](bool failed) {
        if (failed) f.fatal();
        if (area_read) f.write_back_area();
        return f.end();
    };
    if (*inlist == 0) return host::kOk;
    int size = 0, count = 0;
    if (gusinf(inlist, &size, &count, ier)) return exit(true);
    if (count <= 0) return host::kOk;
    if (!f.open() || f.read_area() != 0) return exit(true);
    area_read = true;
    const WorkArea& a = f.state().area;
    if (a.setup == 0 || a.active == 0) return exit(false);
    const int entry_size = static_cast<int>(sizeof(ElementEntry));
    if (gusini(&entry_size, outlist, ier) || gusinf(inlist, &size, &count, ier)) return exit(true);
    for (int i = 1; i <= count; ++i) {
        ElementEntry e{};
        if (gusrea(inlist, &i, &e, ier)) return exit(true);
        if (!selects(model, e, a.tmpelt)) continue;
        int at = 0;
        if (guspus(outlist, &e, &at, ier)) return exit(true);
    }
    *ier = 0;
    return exit(false);
}

}  // namespace
}  // namespace plntextr

extern "C" {

int rtaupcl(const int* model, const int*, const int* inlist, int* outlist, int* ier) {
    return plntextr::select_clipped(plntextr::kPiping, "rtaupcl", plntextr::clipped_by_piping, model, inlist, outlist,
                                    ier);
}
int rtauecl(const int* model, const int*, const int* inlist, int* outlist, int* ier) {
    return plntextr::select_clipped(plntextr::kEquipment, "rtauecl", plntextr::clipped_by_equipment, model, inlist,
                                    outlist, ier);
}
int rtaubcl(const int* model, const int*, const int* inlist, int* outlist, int* ier) {
    return plntextr::select_clipped(plntextr::kShipClipping, "rtaubcl", plntextr::unclipped_ship_part, model, inlist,
                                    outlist, ier);
}

}  // extern "C"
