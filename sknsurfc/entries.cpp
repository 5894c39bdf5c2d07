// The skin-surface entries: the skin meshed, a mesh point object made for every node, the reference
// surface deformed onto them and the result measured; everything made on the way but the new
// element (and the listed-node table of gcsska) removed before returning.
#include <algorithm>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/kernel/patch_surfaces.h"
#include "host/kernel/skin_mesh.h"
#include "host/lists/lists.h"
#include "host/model/layout.h"
#include "host/model/skins.h"
#include "host/model/type_checks.h"
#include "host/strings/strings.h"
#include "sknsurfc/sknsurfc.h"

namespace {

using sknsurfc::NodeRecord;

inline constexpr char kEntryName[] = "GCSSKI  ";
inline constexpr int kControlWords = 12;
// The other accepted type of a reference element (beside this store's surfaces and faces).
inline constexpr int kOtherReferenceType = 47;

// The numbers are part of what is reported, since a failure is recorded as 1000 times the stage
// plus the code, so renumbering would change the recorded values. kDone is set only once the
// measurement has succeeded.
enum Stage { kDone = 0, kInput = 1, kAllocation = 2, kMeshPoints = 3, kDeformation = 4, kMeasurement = 5 };

// Working variables of the entries, cleared at entry (they are not re-entrant).
struct EntryState {
    int stage = kDone;
    int node_table = 0, node_base = 0;
    int object_table = 0, object_base = 0;
    // Of each descriptor the code here uses word 0, the handle (0 for no table), word 1, the base
    // index, and word 3, the node count.
    int internal[5] = {}, boundary[5] = {};  // node-set descriptors as the mesher fills them
    int control[kControlWords] = {};
    double reals[2] = {};
    int ntot = 0;
};
EntryState& entry_state() {
    static EntryState s;
    return s;
}

// The coordinates of a node set (null for none).
const double* entry_set(const int* desc) {
    // The nodes lie as three consecutive doubles each, so callers step through the result by 3. A
    // handle of 0 is tested first, because the base index means nothing without a table.
    return desc[0] ? host::table_at<double>(host::kernel::dynar(), desc[1], sizeof(double)) : nullptr;
}

// Modes 0, 1 and 2 give 1, 3 and 7, and any other mode gives 0 rather than an error. The result
// becomes word 4 of the control array.
int continuity_code(int mode) {
    switch (mode) {
        case 0:
            return 1;
        case 1:
            return 3;
        case 2:
            return 7;
        default:
            return 0;
    }
}

// Refuses an input element of the wrong type: its identifier joins the error context.
bool entry_refuse(int elem, int* code) {
    *code = sknsurfc::kWrongElement;
    // The host's own code from the failed check is dropped, so the caller sees kWrongElement
    // whatever the check returned.
    const int one = 1, zero = 0;
    guepar(code, &one, &elem, &zero, nullptr, &zero, nullptr, nullptr, 0);
    return false;
}

// Steps 2 to 13, common to both entries; false at the first failure, with the stage set.
bool entry_deform(const int* start, const int* skin, const int* request, const int* reference, const double* tolerances,
                  double* weights, const int* mode, int* new_element, int* code) {
    EntryState& st = entry_state();
    st.stage = kInput;
    // Tested before any host call, so a call without a mesh request meshes and makes nothing.
    if (request[0] == 0) {
        *code = sknsurfc::kNoMeshRequest;
        return false;
    }
    if (ugsini(start, code)) return false;
    int skin_ref = 0, ref_ref = 0, e = 0;
    const int skin_types[] = {host::model::kind::kSkin};
    const int ref_types[] = {host::model::kind::kSurface, kOtherReferenceType, host::model::kind::kFace};
    const int one = 1, three = 3, check_mode = 3, reserved = 0;
    if (giucnt(skin, &one, skin_types, &check_mode, &reserved, &skin_ref, &e)) return entry_refuse(*skin, code);
    if (giucnt(reference, &three, ref_types, &check_mode, &reserved, &ref_ref, &e))
        return entry_refuse(*reference, code);
    int value = 0;
    if (lectp0(&skin_ref, &value, code)) return false;
    // A request equal to the value read for the skin is passed on as mode 0. With a value of 1,
    // request 1 meshes with 0 and request 7 with 7.
    const int mesh_mode = value == request[0] ? 0 : request[0];
    if (ysyoca(code)) {
        *code = sknsurfc::kMeshFailed;
        return false;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, y3 = 0, y4 = 0;
    const double sag = 0.2, limit = 100000.0;
    // The descriptors belong to the entry state, not to this function, so entry_clean_up can free
    // whatever tables they name on each way out.
    if (ysymsh(skin, &mesh_mode, &request[1], &sag, &limit, host::kernel::dynar(), st.internal, host::kernel::dynar(),
               st.boundary, &x1, &y1, &x2, &y2, &y3, &y4, code)) {
        *code = sknsurfc::kMeshFailed;
        return false;
    }
    const int nb = st.boundary[3], ni = st.internal[3];
    st.ntot = nb + ni;
    const int control[kControlWords] = {0, 0, 3, 0, continuity_code(*mode), st.ntot, 0, 0, 0, 0, 0, 2};
    std::copy(control, control + kControlWords, st.control);

    st.stage = kAllocation;
    // A negative kind carries the record length in bytes, here -12. The object table is counted in
    // 4-byte words instead, two for each node.
    const int node_kind = -int(sizeof(NodeRecord)), object_kind = 2, objects = 2 * st.ntot;
    // An empty mesh still asks for one record and one word, so neither table is requested with a
    // size of zero.
    const int records = std::max(st.ntot, 1), object_words = std::max(objects, 1);
    if (altes(host::kernel::dynar(), &node_kind, &records, &st.node_base, &st.node_table, &e) ||
        altes(host::kernel::dynar(), &object_kind, &object_words, &st.object_base, &st.object_table, &e)) {
        *code = sknsurfc::kNoStorage;
        return false;
    }
    const int object_bytes = 4 * object_words;
    const char zero_byte[1] = {'\0'};
    // The clean-up walks all ntot pairs, even when the loop below stops early. Without this fill
    // it would take leftover words for identifiers and try to delete them.
    crcmac(reinterpret_cast<char*>(host::kernel::dynar_at<std::int32_t>(st.object_base)), &object_bytes, zero_byte,
           std::size_t(object_bytes), 1);

    st.stage = kMeshPoints;
    auto* nodes = host::kernel::dynar_at<NodeRecord>(st.node_base);
    auto* objects_words = host::kernel::dynar_at<std::int32_t>(st.object_base);
    const int zero = 0;
    for (int i = 0; i < st.ntot; ++i) {
        const bool boundary = i < nb;
        // Boundary nodes come first, then internal ones. With 3 boundary nodes, i = 4 is internal
        // node 1, whose coordinates start 3 doubles into the internal set.
        const double* p = (boundary ? entry_set(st.boundary) : entry_set(st.internal)) + 3 * std::size_t(boundary ? i : i - nb);
        const int kind = 1, type = 2;
        NodeRecord& r = nodes[i];
        // On failure the code of the call is kept as it is. Nodes before i are already listed for
        // removal, and the pairs from i on are still zero.
        if (ypxbme(&kind, &type, &p[0], &p[1], &p[2], &zero, &x1, &zero, &x2, &zero, &y1, r.id, code)) return false;
        // The clean-up reads the second word of the pair and zeroes it once the object has been
        // deleted.
        objects_words[2 * i] = objects_words[2 * i + 1] = r.id[0];
        r.kind = boundary ? 1 : 2;
    }

    // The deformation gets a tenth of the boundary tolerance, while the measurement later uses the
    // full one: 0.1 becomes 0.01 here. The second tolerance passes unchanged.
    st.reals[0] = tolerances[0] / 10.0;
    st.reals[1] = tolerances[1];
    // This writes into the caller's array, which therefore comes back changed. It applies only
    // when both weights are zero; a pair such as 0 and 0.5 is left alone.
    if (weights[0] == 0.0 && weights[1] == 0.0) weights[0] = weights[1] = 1.0e-10;
    st.stage = kDeformation;
    const std::int32_t no_points[3] = {};
    if (yfsdos(weights, reference, st.control, st.reals, nodes, no_points, new_element, &zero, &zero, code)) return false;
    return true;
}

// Step 16: the mesh point objects removed, the entry's tables and the mesher's freed.
void entry_clean_up() {
    // Runs after success and failure alike and relies on zero handles to skip what was never made.
    // Host errors land in a local and are ignored, so one failed removal neither stops the rest
    // nor alters the entry's code.
    EntryState& st = entry_state();
    int e = 0;
    if (st.object_table) {
        // Every object made is listed, whatever the stage (the table is zero-filled at creation).
        auto* objects = host::kernel::dynar_at<std::int32_t>(st.object_base);
        for (int i = 0; i < st.ntot; ++i) {
            if (objects[2 * i + 1] == 0) continue;
            const std::int32_t id[2] = {objects[2 * i + 1], 0};
            const int mode = 0;
            int work = 0;
            ypudel(id, &mode, &work, &e);
            objects[2 * i + 1] = 0;
        }
    }
    // The object table goes only after the loop above has read its identifiers.
    for (int* handle : {&st.object_table, &st.node_table, &st.boundary[0], &st.internal[0]})
        if (*handle) {
            detes(handle, &e);
            *handle = 0;
        }
}

// Step 17: the bracket closed, the error parameter recorded on failure.
int entry_finish(int* code) {
    EntryState& st = entry_state();
    if (st.stage == kDone) {
        *code = 0;
        if (host::debug_switch()) giurdb();
        const int status = host::kOk;
        giuclo(&status);
        return host::kOk;
    }
    // For example, code 4232 in the deformation stage is recorded as 4000 + 4232 = 8232.
    const int param = 1000 * st.stage + *code, len = 8;
    bftier(&param, kEntryName, &len, 8);
    // The answer of giufin, not the stage, decides both the closing status and the return value.
    const int stands = giufin(code);
    const int status = stands ? host::kFailed : host::kOk;
    giuclo(&status);
    return stands;
}

void entry_open(int* code) {
    if (host::debug_switch()) giuddb();
    giuope();
    host::set_gmacer_name(kEntryName);
    host::clear_gmacer_params();
    EntryState& st = entry_state();
    // Handles left from an earlier call must be gone before anything can fail, or the clean-up
    // would free them a second time.
    st = {};
    *code = 0;
}

}  // namespace

extern "C" {

// The caller owns the listed-node table and must free it. The clean-up does not touch it, even
// when the measurement fails after it was created.
int gcsska(const int* start, const int* skin, const int* request, const int* reference, const double* tolerances,
           double* weights, const int* mode, int* new_element, double* boundary_dev, double* internal_dev,
           double* positive_radius, double* negative_radius, int* listed, const double* listed_ref, int* listed_table,
           double* negative_dev, int* code) {
    entry_open(code);
    *positive_radius = *negative_radius = 0.0;
    EntryState& st = entry_state();
    if (entry_deform(start, skin, request, reference, tolerances, weights, mode, new_element, code)) {
        // The stage steps back to allocation, so a failure here is recorded as 2036 although the
        // new element already exists and stays.
        st.stage = kAllocation;
        // Records of 24 bytes hold three doubles, one record for each mesh node, so there is room
        // even if all of them are listed.
        const int kind = -24, records = std::max(st.ntot, 1);
        int base = 0, e = 0;
        if (altes(listed_ref, &kind, &records, &base, listed_table, &e)) {
            *code = sknsurfc::kNoStorage;
        } else {
            st.stage = kMeasurement;
            // The base index counts from the caller's listed_ref, not from dynar as for the
            // entry's own tables.
            double* first = host::table_at<double>(listed_ref, base, 24);
            // The radii go through locals, so the caller's values stay 0 when the measurement
            // fails.
            double r1 = 0, r2 = 0;
            if (yfanaa(skin, new_element, entry_set(st.boundary), &st.boundary[3], entry_set(st.internal),
                       &st.internal[3], &tolerances[0], &tolerances[1], boundary_dev, internal_dev, listed, first, &r1,
                       &r2, negative_dev, code)) {
                *code = sknsurfc::kMeasureFailed;
            } else {
                *positive_radius = r1;
                *negative_radius = r2;
                st.stage = kDone;
            }
        }
    }
    entry_clean_up();
    return entry_finish(code);
}

int gcsski(const int* start, const int* skin, const int* request, const int* reference, const double* tolerances,
           double* weights, const int* mode, int* new_element, double* boundary_worst, double* boundary_dev,
           double* internal_worst, double* internal_dev, double* positive_radius, double* negative_radius, int* code) {
    entry_open(code);
    // Cleared before the inputs are checked, so a refused call also returns zero worst nodes.
    std::fill_n(boundary_worst, 3, 0.0);
    std::fill_n(internal_worst, 3, 0.0);
    *positive_radius = *negative_radius = 0.0;
    EntryState& st = entry_state();
    if (entry_deform(start, skin, request, reference, tolerances, weights, mode, new_element, code)) {
        st.stage = kMeasurement;
        double r1 = 0, r2 = 0;
        if (yfanas(skin, new_element, entry_set(st.boundary), &st.boundary[3], entry_set(st.internal), &st.internal[3],
                   &tolerances[0], &tolerances[1], boundary_worst, boundary_dev, internal_worst, internal_dev, &r1, &r2,
                   code)) {
            *code = sknsurfc::kMeasureFailed;
        } else {
            *positive_radius = r1;
            *negative_radius = r2;
            st.stage = kDone;
        }
    }
    entry_clean_up();
    return entry_finish(code);
}

}  // extern "C"
