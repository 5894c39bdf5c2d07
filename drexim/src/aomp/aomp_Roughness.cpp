// The surface-roughness symbol: the host keeps only its texts and a code letter, so the check
// mark, its bars and circles are drawn here from the size of the fifth text; the symbol with a
// leader also gets its leader lines with an open head and the line to its frame.
#include <cmath>
#include <cstring>

#include "aomp/aomp_annotation.h"
#include "aomp/aomp_dimdata.h"
#include "aomp/aomp_frame.h"
#include "aomp/aomp_texts.h"
#include "aotx/aotx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

constexpr int kWithLeader = 17;
constexpr int kReferenceText = 4;  // the fifth text sets the symbol's size
constexpr double kRoughnessPi = 3.141592653;

KXX_CODE RoughnessHostError(int ier, const char* routine) {
    return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine,
                         "aomp__ProcessRoughnessSymbol");
}

// Failures of the symbol's pieces are not reported: the next piece is written all the same.
void Line(int element, const double* a, const double* b, OLM_LIST* map_info) {
    const double d[6] = {a[0], a[1], b[0], b[1], 0.0, 0.0};
    aomp__CreateDXFEntity(element, 1, d, map_info);
}

void Circle(int element, const double* c, double r, OLM_LIST* map_info) {
    const double d[6] = {c[0] - r, c[1], c[0] - r, c[1], c[0], c[1]};
    aomp__CreateDXFEntity(element, 2, d, map_info);
}

// The construction points A to F of the check mark, from the texts' base points.
struct Construction {
    double a[2], b[2], c[2], d[2], e[2], f[2];
    double* at(int k) { return k == 0 ? a : k == 1 ? b : k == 2 ? c : k == 3 ? d : k == 4 ? e : f; }
};

// The texts, the check mark and its bars and circles; 0 or the text writer's status.
KXX_CODE Symbol(int element, OLM_LIST* map_info, VLK_DIM_TEXT_DATA* texts) {
    const int n = texts->num_texts;
    const signed char code = static_cast<signed char>(texts->texts[0].text[0]);
    std::strcpy(texts->texts[0].text, " ");
    if (n <= kReferenceText) return aomp__CreateDXFText(element, n, map_info);
    const VLK_DIM_TEXT& ref = texts->texts[kReferenceText];
    const double h = ref.chr_height * ref.view_scale;
    const double big = 10.0 * h;
    const double phi = ref.rotang * kRoughnessPi / 180.0;
    const double co = std::cos(phi), si = std::sin(phi);
    const double off[2] = {co * -2.0 * h - si * h / 2.0, si * -2.0 * h + co * h / 2.0};
    Construction k{};
    // The texts' reach along the symbol's own x axis from the fifth text's base point: taken
    // along the page's x axis, a turned symbol's bar would point anywhere.
    const double p4[2] = {texts->texts[4].def_pnt[0] + off[0], texts->texts[4].def_pnt[1] + off[1]};
    double x = -HUGE_VAL, last[2] = {0.0, 0.0};
    for (int i = 1; i < n; ++i) {
        const double p[2] = {texts->texts[i].def_pnt[0] + off[0],
                             texts->texts[i].def_pnt[1] + off[1]};
        x = std::fmax(x, p4[0] + co * (p[0] - p4[0]) + si * (p[1] - p4[1]));
        if (i == 4) {
            k.a[0] = p[0] - 0.14 * big, k.a[1] = p[1] - 0.09 * big;
            k.b[0] = p[0] - 0.214 * big, k.b[1] = p[1] + 0.0469 * big;
            k.c[0] = p[0] + 0.034 * big, k.c[1] = p[1] + 0.2102 * big;
        }
        if (i == n - 1) {
            k.d[0] = 2.0 * k.a[0] - k.b[0], k.d[1] = k.b[1];
            k.e[0] = 2.0 * x - k.c[0], k.e[1] = k.c[1];
            k.f[0] = k.a[0], k.f[1] = k.b[1] - 0.04 * big;
            last[0] = p[0], last[1] = p[1];
        }
    }
    // D onto the last text's base point, then the figure turned about it with the text.
    const double shift[2] = {last[0] - k.d[0], last[1] - k.d[1]};
    for (int j = 0; j < 6; ++j) {
        double* q = k.at(j);
        const double u = q[0] + shift[0] - last[0], v = q[1] + shift[1] - last[1];
        q[0] = last[0] + co * u - si * v;
        q[1] = last[1] + si * u + co * v;
    }
    std::strcpy(texts->texts[0].text, " ");
    const KXX_CODE status = aomp__CreateDXFText(element, n, map_info);
    const double r = texts->texts[1].chr_height / 2.0;
    Line(element, k.b, k.a, map_info);
    Line(element, k.a, k.c, map_info);
    if (code >= 'F') Line(element, k.c, k.e, map_info);
    if (code == 'D' || code == 'G' || code == 'J') Line(element, k.b, k.d, map_info);
    if (code >= 'I') Circle(element, k.c, r, map_info);
    if (code == 'E' || code == 'H' || code == 'K') Circle(element, k.f, r, map_info);
    return status;
}

// The leader lines, an open head of unit sides at the first one's start, and the line from the
// frame to the last one's end. Points go through the placement as the texts' do.
KXX_CODE Leader(int element, OLM_LIST* map_info, int lines, const double* frame) {
    int model = axtx_VlkModel;
    const double* matrix = aomp__Placement(map_info);
    double q2[3] = {0.0, 0.0, 0.0};
    for (int j = 1; j <= lines; ++j) {
        int a = 0, b = 0, c = 0, colour = 0, type = 0, ier = 0;
        double d[6] = {};
        if (gygalg(&model, &element, &j, &a, &b, &colour, &c, &type, d, &ier) != 0 || ier != 0) {
            return RoughnessHostError(ier, "gygalg");
        }
        double q[6] = {d[0], d[1], 0.0, d[2], d[3], 0.0};
        gdx_ApplyMatrix3D(0, 2, matrix, q, q);
        Line(element, q, q + 3, map_info);
        if (j == 1) {
            double v[2], turned[2], u[2];
            mth_SubtractVector(2, q + 3, q, v);
            for (double angle : {0.2, -0.2}) {
                mth_RotateVector2D(angle, v, turned);
                if (mth_UnitizeVector(2, turned, u) != 0) continue;
                const double end[2] = {q[0] + u[0], q[1] + u[1]};
                Line(element, q, end, map_info);
            }
        }
        q2[0] = q[3], q2[1] = q[4];
    }
    if (lines < 1) return 0;
    double g[12];
    for (int k = 0; k < 4; ++k) g[3 * k] = frame[2 * k], g[3 * k + 1] = frame[2 * k + 1], g[3 * k + 2] = 0.0;
    gdx_ApplyMatrix3D(0, 4, matrix, g, g);
    const double* g1 = g;
    const double* g2 = g + 3;
    const double* g4 = g + 9;
    if (g2[0] >= q2[0]) {
        Line(element, g4, q2, map_info);
    } else if (g4[0] <= q2[0]) {
        Line(element, g1, q2, map_info);
    } else {
        Line(element, g1, g4, map_info);
    }
    return 0;
}

}  // namespace

KXX_CODE aomp__ProcessRoughnessSymbol(int element, OLM_LIST* map_info) {
    int model = axtx_VlkModel, ier = 0;
    double frame[8] = {};
    if (gygenc(&model, &element, frame, &ier) != 0 || ier != 0)
        return RoughnessHostError(ier, "gygenc");
    int texts = 0, ext = 0, dim = 0, symbols = 0, frames = 0, comps = 0, masks = 0, doubles = 0;
    if (gyganl(&model, &element, &texts, &ext, &dim, &symbols, &frames, &comps, &masks, &doubles,
               &ier) != 0 ||
        ier != 0) {
        return RoughnessHostError(ier, "gyganl");
    }
    KXX_CODE code = aomp_InitDimData();
    auto* record = static_cast<VLK_DIM_TEXT_DATA*>(AOMP_DimTexts);
    if (code == 0 && record != nullptr) {
        record->num_texts = texts > 0 ? texts : 0;
        if (texts > 0) code = aomp__ReadTextData(model, element, map_info, record);
    }
    if (code == 0 && record != nullptr && record->texts != nullptr && record->num_texts > 0) {
        code = Symbol(element, map_info, record);
        if (aotx_GetAnnotationType(element) == kWithLeader) {
            if (KXX_CODE leader = Leader(element, map_info, ext, frame); leader != 0) code = leader;
        }
    }
    if (aomp_DeleteDimData() != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aomp/aomp__ProcessRoughnessSymbol",
                             __LINE__);
    }
    return code;
}
