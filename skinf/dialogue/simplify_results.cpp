// SIMPLIFY: the picked reference surface, the second panel, and the computation with its results.
#include <cstdint>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/kernel/patch_surfaces.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/simplify.h"
#include "skinf/engine/panels.h"
#include "skinf/skin_surface_call.h"

namespace {

using skinf::simplify::Sknmac;

// Takes the picked reference surface, prepares the second panel and runs the computation on the
// retained faces. sknsur stores and highlights the surface and builds PANEL2 the first time.
// sknres then reads the tolerances and weights, clears the earlier result, calls the computation,
// places a marker at each returned point it can create and fills the result fields. Both steps
// work on the shared Sknmac record, and the panel flags they set tell skntno what to hide when the
// user steps back.
constexpr int kResultsModel = 1;
constexpr int kComputationFailed = 20158, kMarkerColour = 2;

// A value field's value when it holds one, else 1.0, written back.
int parameter_value(const char* key, int len, int* ier) {
    int id = 0, rows = 0;
    // An empty field gets 1.0. A filled one is read first, so writing it back keeps its value.
    double v = 1.0;
    if (skinf::simplify::field_id(key, len, id, ier) || gmiqva(&id, &rows, ier)) return 1;
    if (rows >= 1 && skinf::simplify::read_real(id, v, ier)) return 1;
    return skinf::simplify::write_real(id, v, ier);
}

// A result into its field, highlighted and refreshed, and the monitor's line.
int show_result(const char* key, double value, int* ier) {
    int id = 0, answer = 0;
    const int three = 3, zero = 0;
    // The key length is fixed at 5, which fits the five result keys used below; a key of another
    // length would need its own length passed in.
    if (skinf::simplify::field_id(key, 5, id, ier) || skinf::simplify::write_real(id, value, ier) ||
        skinf::simplify::mark_field(key, 5, id, ier))
        return 1;
    return giistp("                                   ", &three, &zero, &zero, &answer, ier, 35);
}

}  // namespace

extern "C" {

int sknsur() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    int ier = 0;
    // Set before anything can fail. The back steps use it to decide what happens to the automatic
    // reference surface.
    s.refFlag3 = 1;
    if (s.panel1Shown == 1 && show_panel("PANEL1", 0, &ier)) return 1;
    int id = 0, second = 0;
    const int on = 1;
    if (field_id("REFSUR", 6, id, &ier) || gmisel(&id, &s.refSurface, &second, &ier) ||
        giihlt(&kResultsModel, &s.refSurface, &on, &ier))
        return 1;
    // Once built, the panel is only shown again: the fields keep what was typed and backCount is
    // not restarted.
    if (s.panel2Built) {
        if (show_panel("PANEL2", 1, &ier)) return 1;
    } else {
        if (parameter_value("TOLI", 4, &ier) || parameter_value("TOLB", 4, &ier) || parameter_value("STRET", 5, &ier) ||
            parameter_value("BEND", 4, &ier))
            return 1;
        char varok[80];
        // The attribute value is a blank-padded field of 80 characters with no terminating null,
        // and its length is passed explicitly.
        std::memset(varok, ' ', sizeof varok);
        std::memcpy(varok, "VAROK", 5);
        // The panel outlives the command: its attribute goes with its making only.
        bool there = false;
        if (skinf::engine::panel_exists("PANEL2", there, &ier)) return 1;
        if (!there && (skinf::engine::panel_object("SESSION", "PANEL", "PANEL2", &ier) ||
                       hmkatt("OK      ", varok, &ier, 8, sizeof varok)))
            return 1;
        struct Object {
            const char *parent, *cls, *name;
        };
        // Parents come before their children: REGION2 before TITRE2, and REGION3 before TITRE3,
        // STRET and BEND. Keep that order when adding an entry, since the objects are made from
        // first to last.
        static constexpr Object kPanel2[] = {{"PANEL2", "REGION", "REGION2"}, {"REGION2", "INFO", "TITRE2"},
                                             {"PANEL2", "VALUE", "TOLI"},     {"PANEL2", "VALUE", "TOLB"},
                                             {"PANEL2", "REGION", "REGION3"}, {"REGION3", "INFO", "TITRE3"},
                                             {"REGION3", "VALUE", "STRET"},   {"REGION3", "VALUE", "BEND"},
                                             {"PANEL2", "REGION", "REGION4"}};
        for (const Object& o : kPanel2)
            if (skinf::engine::panel_object(o.parent, o.cls, o.name, &ier)) return 1;
        // Set only when every object has been made, so a failure part way leads to another attempt
        // on the next call.
        s.panel2Built = 1;
        s.backCount = 0;
    }
    s.panel1Shown = 0;
    s.panel2Shown = 1;
    s.panel3Shown = 0;
    s.fitMode = 0;
    return 0;
}

int sknres() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    Sknma0& m = sknma0();
    s.refFlag2 = s.refFlag3 = 1;
    s.endFlag = 0;
    s.fitMode = 1;
    m.markerCount = 0;
    double dev_b = 0.0, dev_i = 0.0, check = 0.0, rp = 0.0, rn = 0.0;
    int table = 0, ier = 0;
    // Common way out on failure: a code of 0 gives no message, both panels are hidden, and the
    // point table is freed if the computation had returned one. The calls use their own status, so
    // the reported code is not disturbed.
    auto fail = [&](int code) {
        if (code) gueror(&code);
        int e = 0;
        show_panel("PANEL2", 0, &e);
        show_panel("PANEL3", 0, &e);
        if (table) detes(&table, &e);
        return 1;
    };
    double tol[2] = {}, weights[2] = {};
    int ids[4] = {};
    const char* const kKeys[4] = {"TOLB", "TOLI", "BEND", "STRET"};
    for (int k = 0; k < 4; ++k)
        if (field_id(kKeys[k], k == 3 ? 5 : 4, ids[k], &ier)) return fail(ier);
    // The slots do not follow the key order for the weights: TOLB and TOLI fill tol[0] and tol[1],
    // but BEND goes to weights[1] and STRET to weights[0]. The computation receives both arrays as
    // they are.
    if (read_real(ids[0], tol[0], &ier) || read_real(ids[1], tol[1], &ier) || read_real(ids[2], weights[1], &ier) ||
        read_real(ids[3], weights[0], &ier))
        return fail(ier);
    // The previous result and markers go; a result that is the reference surface stays.
    if (s.resultSurface > 0 && s.resultSurface != s.refSurface) erase_word(s.resultSurface);
    for (std::int32_t* old : {&s.oldElem3, &s.oldElem4, &s.oldElem1, &s.oldElem2}) erase_word(*old);
    if (m.markerStack == 0) {
        const int four = 4;
        gusini(&four, &m.markerStack, &ier);
    } else {
        int size = 0, count = 0, e = 0;
        gusinf(&m.markerStack, &size, &count, &e);
        for (int k = 1; k <= count; ++k) {
            std::int32_t marker = 0;
            if (!host::read_handle(m.markerStack, k, &marker, &e)) erase_word(marker);
        }
        // The stack is emptied and kept for the new markers, unlike in drop_markers, which frees
        // it.
        gusemp(&m.markerStack, &e);
    }
    // Preset, so that a failed computation which leaves the code alone still reports a general
    // error.
    int code = kComputationFailed;
    const int one = 1;
    // The computation reads the count and the first face: with no analysis, a count of 0.
    static const std::int32_t kNoFaces[2] = {0, 0};
    const std::int32_t* faces = s.goodFaceHandle ? static_cast<const std::int32_t*>(host::table_data(s.goodFaceHandle))
                                                  : kNoFaces;
    if (skinf::call_gcsska(&one, &s, faces, &s.refSurface, tol, weights, &s.fitMode, &s.resultSurface, &dev_b, &dev_i,
                           &rp, &rn, &m.markerCount, static_cast<const double*>(host::kernel::dynar()), &table, &check,
                           &code))
        return fail(code);
    // The table holds three reals per point, so marker k = 2 starts at real 6. With no table the
    // pointer is null and the loop does not run.
    const auto* listed = table ? static_cast<const double*>(host::table_data(table)) : nullptr;
    for (int k = 0; listed && k < m.markerCount; ++k) {
        int point = 0, elem = 0, at = 0, e = 0;
        const int colour = kMarkerColour;
        // A point that cannot be made is skipped and the remaining ones are still placed.
        if (giwpt(&kResultsModel, listed + 3 * k, &point, &e)) continue;
        giurec(&point, &elem, &e);
        // Keeping the marker on the stack is what lets the next computation or drop_markers erase
        // it.
        host::push_handle(m.markerStack, point, &e, &at);
        giccol(&kResultsModel, &point, &colour, &e);
        visele(&point, &e);
    }
    show_panel("PANEL3", 1, &ier);
    // The status of showing the panel is dropped, so the result fields are filled in any case.
    ier = 0;
    if (show_result("DEV_B", dev_b, &ier) || show_result("DEV_I", dev_i, &ier) || show_result("RAY_P", rp, &ier) ||
        show_result("RAY_N", rn, &ier))
        return fail(ier);
    // This last field does not decide the outcome: its status is not tested, while a failure in
    // one of the four above ends the step.
    show_result("CKOFF", check, &ier);
    s.panel1Shown = 0;
    s.panel2Shown = s.panel3Shown = 1;
    // The markers were read straight from this table, so it can be freed only after the loop; fail
    // does the same on the error paths.
    if (table) {
        int e = 0;
        detes(&table, &e);
    }
    return 0;
}

}  // extern "C"
