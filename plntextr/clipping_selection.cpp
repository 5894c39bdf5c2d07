// The clipping callbacks of piping and equipment: the element entries whose clipping their own
// 3D content does (pipes, segments, parts and the collection's marker; nozzles).
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

bool clipped_by_piping(const ElementEntry& e, int tmpelt) {
    const std::string_view type = host::rtrim({e.objtype, 8});
    return type == "PIPE" || is_subtype(type, "SEGMNTPI") || is_subtype(type, "PIPEPART") || e.elem == tmpelt;
}

bool clipped_by_equipment(const ElementEntry& e, int) { return is_subtype(host::rtrim({e.objtype, 8}), "NOZZLE"); }

int select_clipped(const Discipline& d, const char* routine, bool (*selects)(const ElementEntry&, int),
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
        if (!selects(e, a.tmpelt)) continue;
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

}  // extern "C"
