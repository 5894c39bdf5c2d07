// The customer pre-processing before an export: symbols carrying texts exploded, the dittos, a
// background plane of its own for every view, cell patterns replaced by the declared default
// pattern, and the views with their texts and dimensions brought to the master scale.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "entry/entry.h"
#include "host/callconv.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

constexpr char kPreError[] = "DXF PREPROCESSOR ERROR:";
// What the current state is when it is not the drawing's.
constexpr int kNotDrawing = 19999;
constexpr int kNoPatternDataWG3PRP = 1726;
constexpr int kShape = 102, kAnnotationText = 2;

// The state the pre-processing starts from.
struct Start {
    double master = 1.0;
    double origin[2] = {0.0, 0.0};  // of the view current at the start
};

// Runs `body`; a failing host call prints the routine's block and gives 1, its error in ier.
template <class F>
int Guarded(int* ier, const char* detail, F&& body) {
    *ier = 0;
    try {
        body();
    } catch (const EntryFailed& f) {
        *ier = f.ier;
        entry_ErrorBlock(kPreError, detail, *ier);
        return 1;
    }
    return 0;
}

bool Scalable(int kind) {
    return kind == 1 || kind == 2;
}

// Walks every element of every background plane of the master workspace and of each detail,
// each workspace made current before its elements are walked.
template <class F>
void EachElement(int model, F&& visit) {
    int ws = 0, kind = 0, end = 0, ier = 0;
    for (entry_Check(gisfws(&model, &ws, &kind, &end, &ier), ier); !end;
         entry_Check(giswsp(&model, &ws, &kind, &end, &ier), ier)) {
        if (kind == 1) {
            entry_Check(gicmas(&model, &ier), ier);
        } else if (kind == 2) {
            entry_Check(gicdet(&model, &ws, &ier), ier);
        } else {
            continue;
        }
        int plane = 0, last = 0;
        for (;;) {
            entry_Check(gisbpl(&model, &plane, &last, &ier), ier);
            if (last) break;
            int element = 0, done = 0;
            for (;;) {
                entry_Check(giselb(&model, &plane, &element, &done, &ier), ier);
                if (done) break;
                visit(element);
            }
        }
    }
}

struct View {
    int id = 0, draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 1.0, angle = 0.0, origin[2] = {0, 0}, window[4] = {0, 0, 0, 0};
};

View ReadView(int model, int id) {
    View v;
    v.id = id;
    int ier = 0;
    entry_Check(girvie(&model, &id, &v.draft, &v.ws, &v.filter, &v.bplane, &v.set, &v.scale,
                       &v.mirror, &v.angle, v.origin, v.window, &v.flag, &ier),
                ier);
    return v;
}

// The views of the current draft of the master workspace, in order.
std::vector<View> DraftViews(int model) {
    int ier = 0;
    entry_Check(gicmas(&model, &ier), ier);
    int ws = 0, state = 0, draft = 0, vref = 0, view = 0, layer = 0;
    entry_Check(gircur(&model, &ws, &state, &draft, &vref, &view, &layer, &ier), ier);
    std::vector<View> out;
    int id = 0, end = 0;
    const int any_plane = 0;
    for (;;) {
        entry_Check(gisvi1(&model, &any_plane, &draft, &id, &id, &end, &ier), ier);
        if (end) return out;
        out.push_back(ReadView(model, id));
    }
}

// The name of the running number's filter.
void wg3nam(int number, char* name) {
    std::snprintf(name, 9, "VDXF-%d%d%d", number / 100 % 10, number / 10 % 10, number % 10);
}

int wg3ini(int model, Start* start, int* ier) {
    if (entry_ViewScale(model, &start->master, ier, start->origin) == 0) return 0;
    entry_ErrorBlock(kPreError, "- Error at initialization", *ier);
    return 1;
}

// Symbols that carry texts: their visible occurrences exploded where they stand.
int wg3sym(int model, int* ier) {
    return Guarded(ier, "- Error in exploding symbols with texts", [&] {
        int symbol = 0, end = 0, e = 0;
        for (;;) {
            entry_Check(gissym(&model, &symbol, &end, &e), e);
            if (end) return;
            int desc[host::model::kSymbolDescription];
            entry_Check(sydnb(&model, &symbol, desc, &e), e);
            if (desc[0] != 0) {
                int outside = 0;
                entry_Check(girext(&model, &desc[0], &outside, &e), e);
                if (outside == 1) entry_Check(gicext(&model, &desc[0], &e), e);
            }
            if (desc[18] <= 0 && desc[19] <= 0) continue;
            const void* base = host::table_anchor();
            int count = 0, index = 0, table = 0;
            entry_Check(sdoalo(&model, &symbol, base, &count, &index, &table, &e), e);
            // The table is copied: the explosions may move the host's dynamic tables.
            const auto* first = host::table_at<std::int32_t>(base, index, 4);
            const std::vector<int> occurrences(first, first + count);
            entry_Check(detes(&table, &e), e);
            const host::model::Model& m = *host::model::slot(model);
            for (int occurrence : occurrences) {
                int show = 0, pick = 0, colour = 0, reserved = 0, width = 0, line_type = 0;
                entry_Check(girvis(&model, &occurrence, &show, &pick, &colour, &reserved, &width,
                                   &line_type, &e),
                            e);
                if (show != 1) continue;
                const host::model::Header h =
                    host::model::header(host::model::record(m, occurrence));
                int plane = h.owner, kind = 0, set = 0;
                entry_Check(girsbw(&model, &plane, &kind, &set, &e), e);
                if (kind == 1) {
                    entry_Check(gicmas(&model, &e), e);
                    entry_Check(gicbpl(&model, &plane, &e), e);
                } else if (kind == 2) {
                    int ws = h.workspace;
                    entry_Check(gicdet(&model, &ws, &e), e);
                }
                entry_Check(gidxsy(&model, &occurrence, &e), e);
            }
        }
    });
}

// Every view after the first of a background plane gets a plane of its own with a copy of the
// drawing and a filter of the old view's layers.
int wg3bpl(int model, int* ier) {
    return Guarded(ier, "- Error in exploding background planes", [&] {
        std::set<int> planes;
        std::vector<int> listed;
        for (const View& v : DraftViews(model)) {
            if (!planes.insert(v.bplane).second) listed.push_back(v.id);
        }
        int e = 0, number = 0;
        for (int id : listed) {
            entry_Check(gicvie(&model, &id, &e), e);
            const View v = ReadView(model, id);
            double origin[3], u[3], w[3];
            int bplane = v.bplane;
            entry_Check(gcrbpl(&model, &bplane, origin, u, w, &e), e);
            const int none = 0;
            int plane = 0, made = 0, out = 0;
            entry_Check(gcdbpl(&model, origin, u, w, &none, &plane, &made, &out, &e), e);
            int kind = 0;
            unsigned char mask[256];
            entry_Check(gircfi(&model, &id, &kind, mask, &e), e);
            entry_Check(gicdvi(&model, &made, &v.scale, &v.mirror, &v.angle, v.origin, v.window,
                               &v.flag, &e),
                        e);
            entry_Check(gidvvw(&model, &id, &made, &e), e);
            entry_Check(gicvie(&model, &made, &e), e);
            int visible[256];
            for (int l = 0; l < 256; ++l) visible[l] = mask[l] != 0 ? 1 : 0;
            char name[9];
            wg3nam(++number, name);
            const int length = 8;
            int filter = 0;
            entry_Check(giwfil(&model, &length, name, visible, &filter, &e, 8), e);
            entry_Check(gicfil(&model, &filter, &none, &made, &e), e);
            entry_Check(givras(&model, &id, &e), e);
        }
    });
}

// Scalable patterns brought to the master scale, cell patterns replaced by the default one.
int wg3cel(int model, const std::string& name, double master, int* ier) {
    return Guarded(ier, "- Error transforming cell pattern into default", [&] {
        const host::Fixed<16> key(name);
        int pattern = 0, e = 0;
        entry_Check(girpan(key.data(), &pattern, &e, key.size()), e);
        // A master scale of no use to the views (0 or negative) is none to the patterns either.
        const bool rescale = master != 1.0 && master > 0.0;
        const auto resize = [&](int shape, bool to_unit) {
            double size = 1.0, units[2] = {1.0, 1.0};
            if (girpgd(&model, &shape, &size, units, &e) != 0) {
                if (e != kNoPatternDataWG3PRP) throw EntryFailed{e};
                size = 1.0;
                units[0] = units[1] = 1.0;
            }
            size = (to_unit ? 1.0 : size) / master;
            entry_Check(gicpgd(&model, &shape, &size, units, &e), e);
        };
        EachElement(model, [&](int element) {
            int type = 0, form = 0;
            entry_Check(girtps(&model, &element, &type, &form, &e), e);
            if (type != kShape) return;
            int kind = 0, current = 0;
            entry_Check(girpsh(&model, &element, &kind, &current, &e), e);
            if (Scalable(kind)) {
                if (rescale) resize(element, false);
            } else if (kind == 4 || kind == 5) {
                const int mode = 0;
                entry_Check(gicpsh(&model, &element, &pattern, &mode, &e), e);
                entry_Check(gicpsh(&model, &element, &pattern, &mode, &e), e);
                entry_Check(girpsh(&model, &element, &kind, &current, &e), e);
                if (Scalable(kind) && rescale) resize(element, true);
            }
        });
    });
}

// A text's characters and line spacing brought to the master scale.
int wg3txt(int model, int text, double master, int* ier) {
    return entry_Edit(model, text, ier, "- Error in recomputing texts",
                      [&] { entry_ScaleText(model, text, 1.0 / master); });
}

// A dimension brought to the master scale: its value definition, its text gap and the strings
// of its text parts.
int wg3dim(int model, int dim, double master, double view_factor, int* ier) {
    return entry_Edit(model, dim, ier, "- Error in recomputing dimensions in views", [&] {
        if (entry_IntParameter(model, dim, "SECHVU") != 1) return;
        // The host sizes the strings of a dimension's text parts by its value text: their height
        // is written with the value definition.
        entry_ScaleValue(model, dim, 1.0 / master, 1.0 / master);
        const double gap = entry_RealParameter(model, dim, "SPLCLB");
        entry_SetRealParameter(
            model, dim, "SPLCLB",
            master == view_factor ? gap * (1.0 / master - 1.0) : gap / view_factor);
        int e = 0;
        for (int part = 1;; ++part) {
            int kind = 0, strings = 0;
            entry_Check(gyxdvx(&model, &dim, &part, &kind, &strings, &e), e);
            if (kind == 0) break;
            if (kind != kAnnotationText) continue;
            for (int item = 1; item <= strings; ++item) {
                double sizes[4];
                entry_StringSizes(model, dim, part, item, sizes);
                if (sizes[1] == 0.0) {
                    // A string of no width takes the width its font gives its height.
                    char graphism[16];
                    int format = 0, a = 0, b = 0;
                    double value_scale = 0, h = 0;
                    const int one = 1;
                    entry_Check(gyrdvd(&model, &dim, &one, &format, graphism, &a, &b, &value_scale,
                                       &h, &e, sizeof graphism),
                                e);
                    int font = 0;
                    double fw = 0, fh = 0;
                    entry_Check(tculsg(graphism, &font, &e, sizeof graphism), e);
                    entry_Check(cgqcfo(&font, &fw, &fh, &e), e);
                    sizes[1] = fh != 0.0 ? sizes[0] * fw / fh : 0.0;
                }
            }
        }
    });
}

// The views of the draft brought to the master scale about the view current at the start, and
// the texts and dimensions of their planes with them.
int wg3vie(int model, const Start& start, int* ier) {
    return Guarded(ier, "- Error in views processing", [&] {
        int e = 0;
        entry_Check(gicmas(&model, &e), e);
        int ws = 0, state = 0, draft = 0, vref = 0, view = 0, layer = 0;
        entry_Check(gircur(&model, &ws, &state, &draft, &vref, &view, &layer, &e), e);
        if (state != 1) throw EntryFailed{kNotDrawing};
        const double m = start.master;
        const double* r = start.origin;
        std::map<int, double> factors;  // of the first view of each plane
        for (View v : DraftViews(model)) {
            const double p[2] = {v.origin[0], v.origin[1]};
            v.scale /= m;
            for (int k = 0; k < 2; ++k) v.origin[k] = r[k] + (p[k] - r[k]) / m;
            for (int k = 0; k < 4; ++k) {
                const int c = k < 2 ? 0 : 1;
                v.window[k] = v.origin[c] - (p[c] - v.window[k]) / m;
            }
            entry_Check(gicvie(&model, &v.id, &e), e);
            entry_Check(gicdvi(&model, &v.id, &v.scale, &v.mirror, &v.angle, v.origin, v.window,
                               &v.flag, &e),
                        e);
            factors.emplace(v.bplane, v.scale * m);
        }
        std::unordered_set<int> done;
        for (const auto& planed : factors) {
            const double factor = planed.second;
            entry_EachAnnotation(model, planed.first, done, [&](int element, bool text, int* x) {
                return text ? wg3txt(model, element, m, x) : wg3dim(model, element, m, factor, x);
            });
        }
    });
}

void Step(const char* name, int ier) {
    if (ier != 0) {
        std::printf("  - error in %s : %d\n", name, ier);
    } else {
        std::printf("  - %s : OK\n", name);
    }
}

}  // namespace

extern "C" int wg3prp(const int* model_arg, double* symbol_scale, int* ier) {
    *ier = 0;
    const int model = *model_arg;
    std::printf("\n\nSPECIFIC KARVEN PREPROCESSING\n");
    Start start;
    int e = 0;
    wg3ini(model, &start, &e);
    Step("initializating", e);
    const double m = start.master;
    *symbol_scale = m != 0.0 ? 1.0 / m : 1.0;
    wg3sym(model, &e);
    Step("exploding symbols", e);
    wg3det(model_arg, &m, &e);
    Step("exploding details", e);
    wg3bpl(model, &e);
    Step("exploding background planes", e);
    entry_LoadDeclarations();
    const std::string pattern = entry_Declaration("VLKDXF.EXPORT.CELL_PATTERN", 16);
    if (entry_Significant(pattern).empty()) {
        std::printf("  - no default pattern : cell patterns ignored\n");
    } else {
        wg3cel(model, pattern, m, &e);
        Step("handling cell patterns", e);
    }
    if (m != 1.0 && m > 0.0) {
        wg3vie(model, start, &e);
        Step("rescaling views", e);
    } else {
        std::printf("  - master scale = 1 : no rescaling\n");
    }
    e = 0;
    gicmas(&model, &e);
    Step("terminating", e);
    std::printf("PREPROCESSING OK\n\n\n");
    return 0;
}
