// SIMPLIFY: the command's state blocks, its start steps and the results panel.
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/draft_elements.h"
#include "host/kernel/patch_surfaces.h"
#include "host/kernel/vector_lengths.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/simplify.h"
#include "skinf/engine/panels.h"

namespace skinf::simplify {

namespace {

struct SimplifyBlocks {
    Sknmac state{};
    Sknma0 markers{};
    double point_work[3 * kPointWorkRecords] = {};
};
SimplifyBlocks& simplify_blocks() noexcept {
    static SimplifyBlocks b;
    return b;
}

}  // namespace

Sknmac& sknmac() noexcept { return simplify_blocks().state; }
Sknma0& sknma0() noexcept { return simplify_blocks().markers; }
double* point_work() noexcept { return simplify_blocks().point_work; }
double* point_table(const Sknmac& s) noexcept {
    return s.pointWorkDesc[2] ? host::table_at<double>(host::kernel::dynar(), s.pointWorkDesc[1] + 1, 8) : point_work();
}

int field_id(const char* key, int len, int& id, int* ier) {
    return gmiqid(&len, key, &id, ier, std::strlen(key));
}

int read_real(int id, double& value, int* ier) {
    const int pos = 1;
    int kind = 0, integer = 0, text_len = 0;
    char text[8];
    return gmikey(&id, &pos, &kind, &integer, &value, &text_len, text, ier, sizeof text);
}

int write_real(int id, double value, int* ier) {
    const int pos = 1, kind = host::dialogue::kReal, zero = 0;
    return gmokey(&id, &pos, &kind, &zero, &value, &zero, " ", ier, 1);
}

int mark_field(const char* key, int len, int id, int* ier) {
    return hmkhlt(key, ier, std::size_t(len)) || gmomdr(&id, ier);
}

int show_panel(const char* name, int visible, int* ier) {
    return hmkobv(name, &visible, ier, std::strlen(name));
}

}  // namespace skinf::simplify

extern "C" {

int sknint() {
    hmkmde();
    return 0;
}

int sknini() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    sknma0() = {};
    // The words kept across a start: the picked vector, the face count, the two colour-table
    // references and the point table's first storage.
    const Sknmac kept = s;
    s = {};
    s.vectorElem = kept.vectorElem;
    s.faceCount = kept.faceCount;
    s.draftColBase = kept.draftColBase;
    s.curvColBase = kept.curvColBase;
    s.fitMode = 1;
    s.pointWorkCapacity = kPointWorkRecords;
    return 0;
}

int skntnt() {
    return 0;
}

int skndma() {
    using namespace skinf::simplify;
    int ier = 0, id = 0;
    sknmac().panel3Shown = 1;
    for (const char* key : {"DEV_B", "DEV_I"})
        if (field_id(key, 5, id, &ier) || write_real(id, 0.0, &ier)) return 1;
    struct Object {
        const char *parent, *cls, *name;
    };
    static constexpr Object kPanel3[] = {{"SESSION", "PANEL", "PANEL3"}, {"PANEL3", "REGION", "REGION5"},
                                         {"PANEL3", "VALUE", "DEV_I"},   {"PANEL3", "VALUE", "DEV_B"},
                                         {"PANEL3", "REGION", "REGION6"}, {"PANEL3", "VALUE", "RAY_P"},
                                         {"PANEL3", "VALUE", "RAY_N"},   {"PANEL3", "VALUE", "CKOFF"}};
    for (const Object& o : kPanel3)
        if (skinf::engine::panel_object(o.parent, o.cls, o.name, &ier)) return 1;
    return show_panel("PANEL3", 0, &ier);
}

}  // extern "C"

namespace {

using skinf::simplify::field_id;
using skinf::simplify::read_real;
using skinf::simplify::write_real;

// A value field's value when it holds one, else the default.
int panel_value(int id, double fallback, double& value, int* ier) {
    int rows = 0;
    if (gmiqva(&id, &rows, ier)) return 1;
    if (rows < 1) {
        value = fallback;
        return 0;
    }
    return read_real(id, value, ier);
}

}  // namespace

extern "C" {

int sknvec(const double* point, const double* direction, int* vector, int* ier) {
    *ier = 0;
    double work[3] = {direction[0], direction[1], direction[2]};
    const int three = 3, n = 1;
    devor(work, &three);
    int temporary = 0;
    if (!giwpt(&n, point, &temporary, ier)) {
        for (double& c : work) c *= 20.0;
        const int kind = 4, option = 0;
        gcwtve(&n, &temporary, work, &kind, &option, vector, ier);
    }
    if (temporary) {
        int e = 0;
        if (gieras(&n, &temporary, &e)) *ier = e;
    }
    return *ier != 0 ? 1 : 0;
}

int sknpnl() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    int ier = 0;
    if ((s.panel2Shown == 1 && show_panel("PANEL2", 0, &ier)) || (s.panel3Shown == 1 && show_panel("PANEL3", 0, &ier)))
        return 1;
    s.panel1Shown = 1;
    s.panel2Shown = s.panel3Shown = 0;
    int ofset = 0, valx = 0, valy = 0, valz = 0, dirold = 0, choix1 = 0;
    if (field_id("OFSET", 5, ofset, &ier) || field_id("VALX", 4, valx, &ier) || field_id("VALY", 4, valy, &ier) ||
        field_id("VALZ", 4, valz, &ier) || field_id("DIROLD", 6, dirold, &ier) || field_id("CHOIX1", 6, choix1, &ier))
        return 1;
    double offset = 0, dir[3] = {};
    if (panel_value(ofset, 1.0, offset, &ier) || panel_value(valx, 0.0, dir[0], &ier) ||
        panel_value(valy, 0.0, dir[1], &ier) || panel_value(valz, 1.0, dir[2], &ier))
        return 1;
    const char* const kPoint[3] = {"PT0_1  ", "PT0_2  ", "PT0_3  "};
    int pt_ids[3] = {};
    for (int k = 0; k < 3; ++k)
        if (field_id(kPoint[k], 5, pt_ids[k], &ier) || panel_value(pt_ids[k], 0.0, s.pt0[k], &ier)) return 1;
    for (int k = 0; k < 3; ++k)
        if (write_real(pt_ids[k], s.pt0[k], &ier)) return 1;
    const int n = 1, three = 3;
    double curve = 0, point = 0, infinity = 0, sag = 0, distance = 0;
    if (girtol(&n, &curve, &point, &infinity, &sag, &distance, &ier)) return 1;
    if (vor(dir, &three) < point * point) dir[2] = 1.0;
    int vector = 0;
    const int on = 1;
    if (sknvec(s.pt0, dir, &vector, &ier) || giihlt(&n, &vector, &on, &ier) || gmosel(&dirold, &vector, &ier)) return 1;
    if (write_real(ofset, offset, &ier) || write_real(valx, dir[0], &ier) || write_real(valy, dir[1], &ier) ||
        write_real(valz, dir[2], &ier))
        return 1;
    // The session and the panel may stand already; their making is not checked.
    skinf::engine::panel_object("        ", "SESSION", "SESSION", &ier);
    skinf::engine::panel_object("SESSION", "PANEL", "PANEL1", &ier);
    struct Object {
        const char *parent, *cls, *name;
    };
    static constexpr Object kPanel1[] = {{"PANEL1", "VALUE", "OFSET"},  {"PANEL1", "REGION", "REGION1"},
                                         {"REGION1", "INFO", "TITRE"},  {"REGION1", "VALUE", "VALX"},
                                         {"REGION1", "VALUE", "VALY"},  {"REGION1", "VALUE", "VALZ"}};
    for (const Object& o : kPanel1)
        if (skinf::engine::panel_object(o.parent, o.cls, o.name, &ier)) return 1;
    if (skinf::engine::panel_object("PANEL1", "SWITCH", "VAREF", &ier, {{"STYLE", 1}}) ||
        skinf::engine::panel_object("VAREF", "CHOICE", "CHOIX2", &ier) ||
        skinf::engine::panel_object("VAREF", "CHOICE", "CHOIX1", &ier))
        return 1;
    return 0;
}

}  // extern "C"
