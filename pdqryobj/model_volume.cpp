// The bounding volume of a model in the installation's storage unit: its counted elements and,
// through its dittos, those of the details they place; elements outside an allowed volume are
// listed, hidden and not counted.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/strings/numbers.h"
#include "host/strings/trim.h"
#include "pdqryobj/pdqryobj.h"

namespace {

// kLevels has to match the number of entries in kLevel, and kMaxTypes sizes the type arrays that
// read_types fills. kNotAFailure is a code from girenc that still counts as a good box.
constexpr int kDitto = 28, kMaxTypes = 30, kDepthReached = 777777, kNotAFailure = 3999, kLevels = 6;
constexpr double kEmpty = 7.2E75;
// Three axis rows followed by a zero translation: the placement above a ditto that stands in the
// master workspace.
constexpr std::array<double, 12> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// Kept while the module is loaded: read on the first call only.
double storage_factor = 1.0;
bool first_call = true;

void line(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A box with its first-box flag.
struct Box {
    double min[3] = {kEmpty, kEmpty, kEmpty}, max[3] = {-kEmpty, -kEmpty, -kEmpty};
    bool first = true;
    void merge(const double* lo, const double* hi) {
        for (int k = 0; k < 3; ++k) {
            // The first box replaces the limits instead of being compared with them. Merging 1..2
            // and then 0..1.5 on an axis gives 0..2.
            min[k] = first ? lo[k] : std::min(min[k], lo[k]);
            max[k] = first ? hi[k] : std::max(max[k], hi[k]);
        }
        first = false;
    }
};

// One error list as the caller lays it out.
struct Errors {
    // Parallel arrays owned by the caller: entry k has its name at ids + k * id_len and its
    // corners at min + 3 * k and max + 3 * k. The count is a pointer, so copies of this struct go
    // on filling the same list.
    const int* capacity;
    int* count;
    char* ids;
    double *min, *max;
    std::size_t id_len;
    std::string_view owner;  // the routine named by the limit line
    void record(const char* id, int length, const double* lo, const double* hi) const {
        // A full list is no failure: the element is left out of the list with a printed line, and
        // the measurement goes on.
        if (*count >= *capacity) {
            line(std::string(owner) + ":max number of errors reached");
            return;
        }
        // A count below zero names no entry of the caller's list.
        if (*count < 0) return;
        const std::size_t k = std::size_t((*count)++);
        // One character more than length is taken, up to the 16 of the buffer that outside blanked
        // beforehand: length 5 copies 6 characters, length 20 copies 16.
        const std::size_t n = std::size_t(std::clamp(length + 1, 0, 16));
        host::copy_out({id, n}, ids + k * id_len, std::min<std::size_t>(id_len, 16));
        std::copy(lo, lo + 3, min + 3 * k);
        std::copy(hi, hi + 3, max + 3 * k);
    }
};

// What every level of a measurement shares.
struct Measure {
    int model;
    const double *allowed_min, *allowed_max;
    bool allowed;
    int ntypes;
    const int *types, *zeros;
    double unit;
    // A box into storage units; whether it lies wholly inside the allowed volume (a corner on its
    // boundary is inside).
    bool scale_and_check(double* lo, double* hi) const {
        for (double* c : {lo, hi})
            for (int k = 0; k < 3; ++k) {
                // Scaled in place, so a box must pass through here just once. With unit 1.0 and a
                // storage factor of 25.4, a coordinate of 50.8 becomes 2.0.
                c[k] *= unit;
                if (storage_factor != 1.0) c[k] /= storage_factor;
            }
        if (!allowed) return true;
        for (const double* c : {lo, hi})
            for (int k = 0; k < 3; ++k)
                if (c[k] < allowed_min[k] || c[k] > allowed_max[k]) return false;
        return true;
    }
};

// An element that lies outside: hidden and listed.
int outside(const Measure& m, int elem, const Errors& list, const double* lo, const double* hi, int* ier,
            bool hide_first) {
    const int zero = 0;
    char id[16];
    int length = 0;
    std::memset(id, ' ', sizeof id);
    // The order shows when a step fails: hiding first keeps an element that could not be hidden
    // out of the list, while hiding last has listed it already.
    if (hide_first && gicsho(&m.model, &elem, &zero, ier)) return 1;
    if (giride(&m.model, &elem, &length, id, ier, sizeof id)) return 1;
    list.record(id, length, lo, hi);
    if (!hide_first && gicsho(&m.model, &elem, &zero, ier)) return 1;
    return 0;
}

int walk(int level, const Measure& m, int parent, int ditto, const double* parent_placement, double* box_min,
         double* box_max, int* found, const Errors& list, int* ier);

// A walk level called by its name: the measurement and the ditto list from its arguments.
int level(int n, const int* model, const int* parent, const int* ditto, const double* placement,
          const double* allowed_min, const double* allowed_max, const int* allowed, const int* ntypes,
          const int* types, const int* zeros, const double* unit, double* box_min, double* box_max, int* found,
          const int* maxerr, int* count, char* ids, double* err_min, double* err_max, int* ier, std::size_t ids_len) {
    // The levels call one another through a flat list of pointers, so the two structs are rebuilt
    // here on each descent. owner stays empty until walk puts in the name of its level.
    const Measure m{*model, allowed_min, allowed_max, *allowed != 0, *ntypes, types, zeros, *unit};
    const Errors list{maxerr, count, ids, err_min, err_max, ids_len, {}};
    return walk(n, m, *parent, *ditto, placement, box_min, box_max, found, list, ier);
}

}  // namespace

extern "C" {

// The walk levels, one per nesting depth; the storage unit is the module's own.
int csbdit1(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double*, double* box_min, double* box_max, int* found, const int* maxerr,
            int* count, char* ids, double* err_min, double* err_max, int* ier, std::size_t ids_len) {
    return level(1, model, parent, ditto, placement, allowed_min, allowed_max, allowed, ntypes, types, zeros, unit,
                 box_min, box_max, found, maxerr, count, ids, err_min, err_max, ier, ids_len);
}

int csbdit2(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double*, double* box_min, double* box_max, int* found, const int* maxerr,
            int* count, char* ids, double* err_min, double* err_max, int* ier, std::size_t ids_len) {
    return level(2, model, parent, ditto, placement, allowed_min, allowed_max, allowed, ntypes, types, zeros, unit,
                 box_min, box_max, found, maxerr, count, ids, err_min, err_max, ier, ids_len);
}

int csbdit3(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double*, double* box_min, double* box_max, int* found, const int* maxerr,
            int* count, char* ids, double* err_min, double* err_max, int* ier, std::size_t ids_len) {
    return level(3, model, parent, ditto, placement, allowed_min, allowed_max, allowed, ntypes, types, zeros, unit,
                 box_min, box_max, found, maxerr, count, ids, err_min, err_max, ier, ids_len);
}

int csbdit4(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double*, double* box_min, double* box_max, int* found, const int* maxerr,
            int* count, char* ids, double* err_min, double* err_max, int* ier, std::size_t ids_len) {
    return level(4, model, parent, ditto, placement, allowed_min, allowed_max, allowed, ntypes, types, zeros, unit,
                 box_min, box_max, found, maxerr, count, ids, err_min, err_max, ier, ids_len);
}

int csbdit5(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double*, double* box_min, double* box_max, int* found, const int* maxerr,
            int* count, char* ids, double* err_min, double* err_max, int* ier, std::size_t ids_len) {
    return level(5, model, parent, ditto, placement, allowed_min, allowed_max, allowed, ntypes, types, zeros, unit,
                 box_min, box_max, found, maxerr, count, ids, err_min, err_max, ier, ids_len);
}

int csbdit6(const int* model, const int* parent, const int* ditto, const double* placement, const double* allowed_min,
            const double* allowed_max, const int* allowed, const int* ntypes, const int* types, const int* zeros,
            const double* unit, const double*, double* box_min, double* box_max, int* found, const int* maxerr,
            int* count, char* ids, double* err_min, double* err_max, int* ier, std::size_t ids_len) {
    return level(6, model, parent, ditto, placement, allowed_min, allowed_max, allowed, ntypes, types, zeros, unit,
                 box_min, box_max, found, maxerr, count, ids, err_min, err_max, ier, ids_len);
}

}  // extern "C"

namespace {

using Level = int(const int*, const int*, const int*, const double*, const double*, const double*, const int*,
                  const int*, const int*, const int*, const double*, const double*, double*, double*, int*,
                  const int*, int*, char*, double*, double*, int*, std::size_t);
// Indexed from 0 while levels count from 1, so kLevel[level] is the next level down: at level 2 it
// is csbdit3. Level 6 would run past the end and is stopped in walk first.
constexpr Level* kLevel[kLevels] = {csbdit1, csbdit2, csbdit3, csbdit4, csbdit5, csbdit6};

// Measures one ditto: goes to the detail it places, descends into the nested dittos, adds the
// detail's own counted elements, then goes back to the parent. The box it returns is in storage
// units with the placements above it applied. A failure returns 1 and is passed up through the
// levels.
int walk(int level, const Measure& m, int parent, int ditto, const double* parent_placement, double* box_min,
         double* box_max, int* found, const Errors& list, int* ier) {
    *ier = 0;
    *found = 0;
    // The zeros stay when nothing is counted, so callers must look at found before merging, or the
    // origin would be drawn into their box.
    std::fill(box_min, box_min + 3, 0.0);
    std::fill(box_max, box_max + 3, 0.0);
    Box box;
    int detail = 0;
    double placement[12], cumulative[12];
    const int zero = 0, one = 1;
    // The ditto is an element of the parent, so it is read before gicdet moves on to the detail.
    if (girwdi(&m.model, &ditto, &detail, placement, ier)) return 1;
    gumat4(placement, parent_placement, cumulative);
    if (gicdet(&m.model, &detail, ier) || gicaxm(&m.model, &zero, ier)) return 1;

    // Held in a local because owner is a view onto it and must not outlive it. It makes the limit
    // line of level 3 read CSBDIT3:max number of errors reached.
    const std::string name = "CSBDIT" + std::to_string(level);
    Errors own = list;
    own.owner = name;
    int previous = 0, elem = 0, end = 0, state = 0, second = 0;
    for (;;) {
        if (gisetl(&m.model, &one, &kDitto, &zero, &previous, &elem, &end, ier)) return 1;
        if (end == 1) break;
        // Advanced before the state test; otherwise the continue below would repeat the search
        // from the same place.
        previous = elem;
        if (girvi3(&m.model, &elem, &state, &second, ier)) return 1;
        if (state != 1) continue;
        // Tested after the state, so a ditto that is skipped cannot trigger it: six nested levels
        // are measured, and a seventh in use is an error.
        if (level == kLevels) {
            *ier = kDepthReached;
            line(name + ":max ditto depth reached");
            return 1;
        }
        double lo[3], hi[3];
        int nested = 0;
        const int allowed = m.allowed ? 1 : 0;
        const double storage = storage_factor;
        // detail is passed as the parent, so the nested level comes back to this detail before
        // gisetl is asked for the next ditto. storage just fills its argument place; the levels
        // use storage_factor.
        if (kLevel[level](&m.model, &detail, &elem, cumulative, m.allowed_min, m.allowed_max, &allowed, &m.ntypes,
                          m.types, m.zeros, &m.unit, &storage, lo, hi, &nested, list.capacity, list.count, list.ids,
                          list.min, list.max, ier, list.id_len))
            return 1;
        if (nested == 1) box.merge(lo, hi);
    }
    previous = 0;
    for (;;) {
        if (gisetl(&m.model, &m.ntypes, m.types, m.zeros, &previous, &elem, &end, ier)) return 1;
        if (end == 1) break;
        previous = elem;
        if (girvi3(&m.model, &elem, &state, &second, ier)) return 1;
        if (state != 1) continue;
        double lo[3], hi[3];
        // The box is placed by cumulative and written back over itself, and is scaled after that;
        // scaling first would mix storage units with a placement in model units.
        if (gcwbox(&m.model, &elem, &zero, lo, hi, ier) || gsbtbx(&m.model, lo, hi, cumulative, lo, hi, ier))
            return 1;
        if (m.scale_and_check(lo, hi)) {
            box.merge(lo, hi);
        } else if (outside(m, elem, own, lo, hi, ier, false)) {
            return 1;
        }
    }
    // Parent 1 stands for the master workspace and is reached with gicmas, another value with
    // gicdet. The caller's own scan depends on this step, as it continues in that workspace.
    if ((parent == 1 ? gicmas(&m.model, ier) : gicdet(&m.model, &parent, ier)) || gicaxm(&m.model, &zero, ier))
        return 1;
    if (!box.first) {
        *found = 1;
        std::copy(box.min, box.min + 3, box_min);
        std::copy(box.max, box.max + 3, box_max);
    }
    return 0;
}

// The storage unit, on the first call after the module is loaded.
void read_storage_unit() {
    if (!first_call) return;
    // Cleared before the read, so a failed read is not tried again and the factor remains 1.0
    // while the module is loaded.
    first_call = false;
    char value[64];
    std::memset(value, ' ', sizeof value);
    static constexpr std::string_view kKey = "VLKQLMA.CSB_STORAGE_VOLUME_UNIT";
    const int key_len = int(kKey.size()), cap = 8;
    int len = 0, e = 0;
    storage_factor = 1.0;
    if (g7aquv(kKey.data(), &key_len, "STRING", value, &cap, &len, &e, kKey.size(), 6, sizeof value) != 0 || e != 0) {
        host::copy_out("MM", value, sizeof value);
        guerjo();
        return;
    }
    const std::string_view v(value, sizeof value);
    // Lengths are divided by this factor, the unit's size in millimetres: 2500 becomes 2.5 for
    // METER. Only the beginning of the text is compared, so trailing blanks do not matter, and
    // other values keep 1.0.
    if (v.starts_with("INCH")) storage_factor = 25.4;
    else if (v.starts_with("METER")) storage_factor = 1000.0;
}

// The counted types: the declared list, else the default one.
int read_types(int* types, int* zeros) {
    static constexpr int kDefault[] = {17, 16, 6, 13, 7, 5, 18, 63, 64, 35};
    int n = int(std::size(kDefault));
    // The defaults are put in place first, so that a failed read can return at once with the ten
    // types ready.
    std::copy(std::begin(kDefault), std::end(kDefault), types);
    std::fill(zeros, zeros + kMaxTypes, 0);
    char value[100];
    std::memset(value, ' ', sizeof value);
    static constexpr std::string_view kKey = "VLKQLMA.CSB.GEOM_ELEM_LST_ENC_COMP";
    const int key_len = int(kKey.size()), cap = 100;
    int len = 0, own = 0;
    if (g7aquv(kKey.data(), &key_len, "STRING", value, &cap, &len, &own, kKey.size(), 6, sizeof value) != 0 ||
        own != 0)
        return guerjo(), n;
    char text[100], items[kMaxTypes * 18];
    const int one = 1, most = kMaxTypes, five = 5;
    dbc2vf(text, value, &own, sizeof text, sizeof value);
    dmqlst(text, &one, &most, &n, items, &own, sizeof text, 18);
    // types, zeros and items have room for kMaxTypes entries, so the count must be brought into
    // that range before the loop and before gisetl uses it.
    n = std::clamp(n, 0, kMaxTypes);
    // Items lie 18 characters apart, so item 2 starts at offset 36. Defaults beyond n may remain
    // in types, but the returned count leaves them out.
    for (int i = 0; i < n; ++i) crcent(&five, items + 18 * i, &types[i], &own, 18);
    return n;
}

}  // namespace

extern "C" {

// Adds up the dittos first and the counted elements of the master workspace after them. With mode
// 0 a ditto is taken as one box from girenc; otherwise csbdit1 descends into it and its elements
// are checked singly. Outside dittos in mode 0 go to the model list, outside elements of details
// to the ditto list. On failure status is 2 for the descent and 1 for the rest.
int csbmdl(const int* model, const double* allowed_min, const double* allowed_max, double* result_min,
           double* result_max, const int* maxerr, int* ditto_count, char* ditto_ids, double* ditto_min,
           double* ditto_max, int* model_count, char* model_ids, double* model_min, double* model_max, int* status,
           int* ier, std::size_t ids_len) {
    double unit = 1.0;
    giruni(model, &unit, ier);
    read_storage_unit();
    *ier = 0;
    bool allowed = false;
    // One nonzero value among the six is enough to switch the check on. Corners 0,0,0 and 0,0,10
    // do so, and then a box with any extent in x or y counts as outside; six zeros mean no limit.
    for (int k = 0; k < 3; ++k) allowed = allowed || allowed_min[k] != 0.0 || allowed_max[k] != 0.0;
    int types[kMaxTypes], zeros[kMaxTypes];
    const int ntypes = read_types(types, zeros);
    int mode = 0, len = 0, rc = 0;
    static constexpr std::string_view kMode = "VLKQLMA.CSB_DITTO_CSBENC";
    const int mode_len = 24, logical = 92;
    dclquv("VLKQLMA", kMode.data(), &mode_len, &logical, &mode, &len, &rc, 7, kMode.size(), sizeof mode);
    if (rc != 0) mode = 0;

    const Measure m{*model, allowed_min, allowed_max, allowed, ntypes, types, zeros, unit};
    const Errors model_list{maxerr, model_count, model_ids, model_min, model_max, ids_len, " CSBMDL "};
    int candidates = 0, selection = 0;
    // Zero marks a set that is not held, so this releases whichever is still there. The release
    // codes go to ignored, which keeps the original error in ier.
    const auto failed = [&](int code) {
        int ignored = 0;
        if (candidates) gusend(&candidates, &ignored);
        if (selection) gusend(&selection, &ignored);
        *status = code;
        return 1;
    };
    const int four = 4, zero = 0, one = 1;
    if (mode == 0 && gusini(&four, &candidates, ier)) return failed(1);
    if (gicmas(model, ier) || gicaxm(model, &zero, ier)) return failed(1);
    Box result;
    std::fill(result_min, result_min + 3, 0.0);
    std::fill(result_max, result_max + 3, 0.0);
    // Called after both parts have succeeded, so a failure past this point leaves the zeros set
    // above, as does a model with nothing counted.
    const auto done_box = [&] {
        if (result.first) return;
        std::copy(result.min, result.min + 3, result_min);
        std::copy(result.max, result.max + 3, result_max);
    };
    // Measures a box of the master workspace: counted, or hidden and listed.
    const auto measure = [&](int elem, double* lo, double* hi) {
        if (m.scale_and_check(lo, hi)) {
            result.merge(lo, hi);
            return 0;
        }
        return outside(m, elem, model_list, lo, hi, ier, true);
    };

    int previous = 0, elem = 0, end = 0, state = 0, second = 0;
    for (;;) {
        if (gisetl(model, &one, &kDitto, &zero, &previous, &elem, &end, ier)) return failed(1);
        if (end == 1) break;
        previous = elem;
        if (girvi3(model, &elem, &state, &second, ier)) return failed(1);
        // In mode 0 dittos are queued whatever their state; the selection made in pass decides
        // which of them are measured.
        if (mode == 0) {
            int at = 0;
            if (host::push_handle(candidates, elem, ier, &at)) return failed(1);
        } else if (state == 1) {
            double lo[3], hi[3];
            int found = 0;
            const int master = 1, flag = allowed ? 1 : 0;
            // Master is parent 1, so the walk returns to the master workspace, where this scan
            // goes on. The box comes back scaled, and its elements have been checked one by one,
            // so it is merged without another check.
            if (csbdit1(model, &master, &elem, kIdentity.data(), allowed_min, allowed_max, &flag, &ntypes, types,
                        zeros, &unit, &storage_factor, lo, hi, &found, maxerr, ditto_count, ditto_ids, ditto_min,
                        ditto_max, ier, ids_len))
                return failed(2);
            if (found == 1) result.merge(lo, hi);
        }
    }

    // Each candidate of a pass whose selection word asks for it: its box read, then measured.
    const auto pass = [&](auto read_box) {
        // csbuivl fills selection in step with candidates: word k belongs to candidate k, counted
        // from 1, and 0 means skip.
        if (csbuivl(model, &candidates, &selection, ier)) return 1;
        int size = 0, count = 0;
        if (gusinf(&candidates, &size, &count, ier)) return 1;
        for (int k = 1; k <= count; ++k) {
            int word = 0, candidate = 0;
            if (host::read_handle(selection, k, &word, ier)) return 1;
            if (word == 0) continue;
            if (host::read_handle(candidates, k, &candidate, ier)) return 1;
            double lo[3], hi[3];
            if (!read_box(candidate, lo, hi)) continue;
            if (measure(candidate, lo, hi)) return 1;
        }
        int e1 = 0, e2 = 0;
        // The single bar makes both releases run even if the first fails.
        const int r = gusend(&candidates, &e1) | gusend(&selection, &e2);
        // Zeroed at once, so that failed does not release the sets a second time; the element part
        // then starts with a fresh candidate set.
        candidates = selection = 0;
        if (r) *ier = e1 ? e1 : e2;
        return r;
    };
    if (mode == 0) {
        const auto enclosing = [&](int ditto, double* lo, double* hi) {
            int code = 0;
            // girenc writes to a local code, as kNotAFailure must not reach the caller's ier.
            girenc(model, &ditto, lo, hi, &code);
            if (code == kNotAFailure) code = 0;
            if (code == 0) return true;
            int group = 0, primary = 0, secondary = 0, fourth = 0;
            giucnv(&ditto, &group, &primary, &secondary, &fourth, ier);
            line("CSBMDL:GIUCNV ,IER  " + std::to_string(*ier));
            line("              ,JELE " + std::to_string(ditto) + " ,IGRA " + std::to_string(group));
            line("              ,ITYPP" + std::to_string(primary) + " ,ITYPS" + std::to_string(secondary));
            return false;
        };
        if (pass(enclosing)) return failed(1);
    }

    if (gusini(&four, &candidates, ier)) return failed(1);
    previous = 0;
    for (;;) {
        if (gisetl(model, &ntypes, types, zeros, &previous, &elem, &end, ier)) return failed(1);
        if (end == 1) break;
        previous = elem;
        if (girvi3(model, &elem, &state, &second, ier)) return failed(1);
        int at = 0;
        if (state == 1 && host::push_handle(candidates, elem, ier, &at)) return failed(1);
    }
    const auto element_box = [&](int e, double* lo, double* hi) {
        if (gcwbox(model, &e, &zero, lo, hi, ier) == 0) return true;
        // Reported and passed over; ier keeps the box's code.
        char id[16];
        int length = 0, own = 0, group = 0, primary = 0, secondary = 0, c1 = 0, c2 = 0;
        std::memset(id, ' ', sizeof id);
        // own takes the code of this call, so ier still holds that of gcwbox for the line printed
        // below.
        giride(model, &e, &length, id, &own, sizeof id);
        giucnv(&e, &group, &primary, &secondary, &c1, &c2);
        line(" ********************************");
        line(" CSBMDL :INVALID VOLUME ELEMENT :" + std::string(id, std::size_t(std::clamp(length, 0, 16))) +
             " ,IER =" + std::to_string(*ier));
        line("        ,ITYPP =" + std::to_string(primary) + " ,ITYPS =" + std::to_string(secondary));
        line(" ********************************");
        return false;
    };
    if (pass(element_box)) return failed(1);
    done_box();
    return 0;
}

}  // extern "C"
