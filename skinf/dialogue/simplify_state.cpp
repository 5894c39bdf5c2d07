// SIMPLIFY: the command's state blocks, its start steps and the results panel.
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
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
