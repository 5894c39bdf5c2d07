// DXF LEADER entities as host leaders on a text or as plain drafting lines, and TOLERANCE
// entities (feature-control frames) as host geometric tolerance symbols.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "aimp/aimp.h"
#include "aimp/aimp_dimensions.h"
#include "aimp/aimp_frame.h"
#include "axtx/axtx_map.h"
#include "host/callconv.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

constexpr double kLeaderPi = 3.14159265358979323846;
// A host leader passes through at most this many vertices.
constexpr int kMaxLeaderPoints = 15;
constexpr std::string_view kGdtGroup = "{\\Fgdt;";
// Kinds the leaders and tolerances are counted as.
constexpr MDA_TF kTextKind = ddf_MakeTF(99, 1), kLeaderTextKind = ddf_MakeTF(99, 2),
                 kToleranceKind = ddf_MakeTF(99, 11), kLine2DKind = ddf_MakeTF(81, 1);

// A refused host call of a leader or a tolerance symbol is a warning; the work goes on.
template <class Call>
void Warn(const char* routine, const char* function, Call call) {
    int ier = 0;
    if (call(&ier) != 0 || ier != 0) {
        mpm__SetError(MPM_ISSUENOW, AICR_VLKGEO_GENERIC_ERROR, MPM_WARNING, ier, routine, function);
    }
}

// The letter of a GDT group ("{\Fgdt;" and a letter), 0 for any other token.
char GdtLetter(const std::string& token) {
    return token.size() > kGdtGroup.size() && token.compare(0, kGdtGroup.size(), kGdtGroup) == 0
               ? token[kGdtGroup.size()]
               : '\0';
}

// The host symbol code of a GDT letter, 0 when it draws no symbol.
int SymbolCode(char letter) {
    static constexpr struct {
        char letter;
        int code;
    } kCodes[] = {{'a', 10}, {'b', 12}, {'c', 3},  {'d', 1}, {'e', 6},  {'f', 11}, {'g', 5},
                  {'h', 21}, {'i', 15}, {'j', 13}, {'k', 2}, {'r', 14}, {'t', 20}, {'u', 4}};
    for (const auto& c : kCodes) {
        if (c.letter == letter) return c.code;
    }
    return 0;
}

// Modifier (kind, code) of a GDT group that follows a value; (1, 0) for none.
std::pair<int, int> Modifier(char letter) {
    switch (letter) {
        case 'm':
            return {2, 30};
        case 'l':
            return {2, 31};
        case 's':
            return {2, 32};
        case 'p':
            return {2, 33};
        default:
            return {1, 0};
    }
}

bool IsGroup(const std::string& token) {
    return !token.empty() && token.front() == '{';
}

int LeaderHostColour(std::int32_t dxf_colour) {
    const void* v =
        axtx_ColorTable != nullptr
            ? axtx__GetAttribute(AXTX_MAP_IMPORT, axtx_ColorTable, AXTX_TF_COLOR, &dxf_colour)
            : nullptr;
    return v != nullptr ? *static_cast<const std::int32_t*>(v) : 1;
}

}  // namespace

KXX_CODE aimp_ParseTolerance(const char* text, int* count, std::vector<std::string>* tokens) {
    tokens->clear();
    const std::string_view t = text != nullptr ? text : "";
    const auto alnum = [&](std::size_t k) {
        return k < t.size() && std::isalnum(static_cast<unsigned char>(t[k])) != 0;
    };
    std::size_t start = 0;
    bool run = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '{') {
            if (run) tokens->emplace_back(t.substr(start, i - start));
            start = i;
            run = false;
        } else if (c == '}') {
            tokens->emplace_back(t.substr(start, i + 1 - start));
            run = alnum(i + 1);
            if (run) start = i + 1;
        } else if (c == 'v' && i >= 2 && t[i - 1] == '%' && t[i - 2] == '%') {
            // The separator "%%v" between compartments.
            if (alnum(i + 1)) {
                run = true;
                start = i + 1;
            }
        } else if (c == '%') {
            if (run) {
                tokens->emplace_back(t.substr(start, i - start));
                start = i;
                run = false;
            } else if (t.substr(i, 3) != "%%v" && t.substr(i, 2) != "%v") {
                start = i;
            }
        } else if (c == '\n' || (c == '^' && i + 1 < t.size() && t[i + 1] == 'J')) {
            // A new line, also as a file writes it ("^J"), ends the value before it.
            if (run) tokens->emplace_back(t.substr(start, i - start));
            tokens->emplace_back("\n");
            run = false;
            if (c == '^') ++i;
        }
    }
    if (run) tokens->emplace_back(t.substr(start));
    *count = static_cast<int>(tokens->size());
    return 0;
}

KXX_CODE aicr_GeomTolSymbol(MDA_PTR tolerance, int count, const std::vector<std::string>& tokens,
                            const double* vector, const double* point, int model, int* symbol) {
    constexpr const char* kFunction = "aicr_GeomTolSymbol";
    *symbol = -1;
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, tolerance, &address)) return code;
    const auto* tol = static_cast<const dxf_tolerance*>(address);
    const MDA_PTR style_ptr = tol->dimstyleobjhandle;
    void* style_address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, style_ptr, &style_address)) {
        mda_UnlockEntity(0, tolerance);
        return code;
    }
    auto* style = static_cast<dxf_dimension_style_table_data*>(style_address);
    dxfi_ApplyXdataToDimStyle(0, style, &tol->dxfxed);

    const auto set = [&](const char* name, int size, const void* value) {
        const host::Fixed<8> field(name);
        const int one = 1;
        Warn("gymcpn", kFunction, [&](int* ier) {
            return gymcpn(&model, field.data(), &size, &one, value, ier, field.size());
        });
    };
    const std::int32_t anchor = 2, text_colour = LeaderHostColour(style->dimclrt),
                       frame_colour = LeaderHostColour(style->dimclrd);
    set("SPTACT", 4, &anchor);
    set("IAFHAU", 8, &style->dimtxt);
    set("STEXCO", 4, &text_colour);
    set("SENCCO", 4, &frame_colour);

    const double xaxis[3] = {1.0, 0.0, 0.0};
    // The cosine alone cannot tell a frame turned clockwise from one turned as far the other way.
    const double turn =
        std::acos(mth_CosineTwoVectors(xaxis, vector, 3)) * 360.0 / (2.0 * kLeaderPi);
    const double angle = vector[1] < 0.0 ? -turn : turn;
    int row = 1;
    bool first_value = true;
    const int n = std::min(count, static_cast<int>(tokens.size()));
    for (int k = 0; k < n; ++k) {
        const std::string& token = tokens[static_cast<std::size_t>(k)];
        if (IsGroup(token)) {
            const int code = SymbolCode(GdtLetter(token));
            if (code == 0) continue;
            if (*symbol == -1) {
                const int kind[3] = {1, 3, 1}, zero = 0, place[2] = {1, 0};
                const double none = 0.0;
                Warn("gyctgn", kFunction, [&](int* ier) {
                    return gyctgn(&model, kind, &zero, &angle, place, point, &none, &zero, &code,
                                  symbol, ier);
                });
            } else {
                Warn("gyatgs", kFunction,
                     [&](int* ier) { return gyatgs(&model, symbol, &code, ier); });
                if (row == 1) row = 2;
                first_value = true;
            }
        } else if (token == "\n") {
            if (row == 1) row = 2;
            first_value = true;
        } else {
            const int kind =
                k > 0 && GdtLetter(tokens[static_cast<std::size_t>(k - 1)]) == 'n' ? 2 : 1;
            // Named, not bound: clang 14 lets no lambda capture a structured binding.
            const std::pair<int, int> modifier =
                k + 1 < n ? Modifier(GdtLetter(tokens[static_cast<std::size_t>(k + 1)]))
                          : std::pair<int, int>{1, 0};
            const int mod_kind = modifier.first, mod_code = modifier.second;
            const int length = static_cast<int>(token.size());
            if (first_value) {
                Warn("gyatgt", kFunction, [&](int* ier) {
                    return gyatgt(&model, symbol, &row, &kind, &length, token.data(), &mod_kind,
                                  &mod_code, ier, token.size());
                });
                first_value = false;
            } else {
                Warn("gyatgr", kFunction, [&](int* ier) {
                    return gyatgr(&model, symbol, &row, &length, token.data(), &mod_kind, &mod_code,
                                  ier, token.size());
                });
            }
        }
    }
    // The style's copy with this tolerance's overrides is dropped, not kept.
    mda_UnlockEntity(MDA_UNLOCK_DISCARD, style_ptr);
    mda_UnlockEntity(0, tolerance);
    return 0;
}

KXX_CODE aimp_DXFToleranceToGeomTolSym(MDA_PTR entity, OLM_LIST* map_info) {
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address)) return code;
    const auto* tol = static_cast<const dxf_tolerance*>(address);
    std::vector<std::string> tokens;
    int count = 0;
    KXX_CODE code = aimp_ParseTolerance(tol->text, &count, &tokens);
    int symbol = -1;
    if (code == 0) {
        code = aicr_GeomTolSymbol(entity, count, tokens, tol->vector, tol->xyzloc,
                                  axtx__GetVlkModel(), &symbol);
    }
    if (code == 0 && symbol == -1) {
        // A frame without a characteristic symbol has nothing its values could go to; it is
        // reported and the drawing goes on.
        mpm__SetError(MPM_ISSUENOW, AIMP_TOLERANCE_WITHOUT_SYMBOL, MPM_WARNING, tol->dxfhdr.handle);
    } else if (code == 0) {
        code = aimp__IncrementVelkaEntityCount(0, kToleranceKind);
        if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &symbol);
    }
    if (mda_UnlockEntity(0, entity) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR,
                             "src/aimp/aimp_DXFToleranceToGeomTolSym", 160);
    }
    return code;
}

KXX_CODE aimp_DXFLeaderToLeader(MDA_PTR entity, OLM_LIST* map_info) {
    constexpr const char* kFunction = "aimp_DXFLEaderToLeader";
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address)) return code;
    const auto* leader = static_cast<const dxf_leader*>(address);
    const int model = axtx__GetVlkModel();
    const int vertices = leader->vertex != nullptr ? static_cast<int>(leader->numvtx) : 0;
    KXX_CODE code = 0;
    if (vertices < 2) {
        // A leader needs a line to point along; it is reported and the drawing goes on.
        mpm__SetError(MPM_ISSUENOW, AIMP_INVALID_LEADER, MPM_WARNING, leader->dxfhdr.handle,
                      vertices);
    } else if (!aitx_IsConceptOptionSet()) {
        for (int k = 0; k + 1 < vertices && code == 0; ++k) {
            // A vertex given twice draws nothing between its copies; the leader goes on.
            if (mth_CheckCoinPoint(2, leader->vertex[k], leader->vertex[k + 1])) continue;
            int line = 0;
            code = aicr_DrawLine(leader->vertex[k], 1, leader->vertex[k + 1], 1, model, 1.0, &line);
            if (code == 0) code = aimp__IncrementVelkaEntityCount(0, kLine2DKind);
            if (code == 0)
                code = aimp_MapAttributes(0, entity, model, line, aimp__AttrStack(map_info));
            if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &line);
        }
        if (code == 0 && leader->arrowhead == 1) {
            const double* p0 = leader->vertex[0];
            // The arrow points along the first segment that has a length.
            int next = 1;
            while (next + 1 < vertices && mth_CheckCoinPoint(2, p0, leader->vertex[next])) ++next;
            const double* p1 = leader->vertex[next];
            const double d[3] = {p1[0] - p0[0], p1[1] - p0[1], 0.0};
            double u[3] = {0, 0, 0};
            if (mth_UnitizeVector(2, d, u) == 0) {
                for (double turn : {-0.2, 0.2}) {
                    double w[3] = {0, 0, 0};
                    mth_RotateVector2D(turn, u, w);
                    const double tip[3] = {p0[0] + w[0], p0[1] + w[1], 0.0};
                    int line = 0;
                    if ((code = aicr_DrawLine(p0, 1, tip, 1, model, 1.0, &line)) != 0) break;
                }
            }
        }
    } else {
        const int n = std::min(vertices, kMaxLeaderPoints);
        const double* last = leader->vertex[n - 1];
        int text = 0, blank = 0;
        bool found = false;
        if (aimp_MtextTree != nullptr && leader->text != 0) {
            int pairs = 0;
            auto* all = static_cast<std::int32_t*>(otm_GetArray(0, aimp_MtextTree, &pairs));
            for (int k = 0; all != nullptr && k < pairs && !found; ++k) {
                if (static_cast<MDA_PTR>(all[2 * k]) == leader->text) {
                    text = all[2 * k + 1];
                    found = true;
                }
            }
            std::free(all);
        }
        if (found) {
            const int two = 2, zero = 0;
            int ier = 0;
            gymtyp(&model, &text, &two, &zero, &ier);
        } else {
            const int kind = 2, format[3] = {4, 5, 2}, zero = 0, one = 1, scale[2] = {1, 1};
            const double none = 0.0, at[2] = {last[0], last[1]};
            const host::Fixed<1> space(" ");
            Warn("gycttc", kFunction, [&](int* ier) {
                return gycttc(&model, &kind, format, &zero, &none, scale, at, &none, &zero, &one,
                              space.data(), &blank, ier, space.size());
            });
            text = blank;
            // The box as its corners (low, high) and the two others.
            double box[8] = {};
            Warn("gygenc", kFunction, [&](int* ier) { return gygenc(&model, &text, box, ier); });
            double offset[2] = {0.0, box[3] - box[1]};
            double gap = 0.0;
            int got = 0;
            const host::Fixed<8> name("SPLCLB");
            const int size = 8, count = 1;
            int ier = 0;
            // No gap is set before the first dimension: the text then sits on its box alone.
            if (gyrcpn(&model, name.data(), &size, &count, &gap, &got, &ier, name.size()) == 0 &&
                ier == 0 && got == 1) {
                offset[1] += gap;
            }
            Warn("gymtpo", kFunction, [&](int* ier2) {
                const int two = 2;
                return gymtpo(&model, &text, &two, offset, ier2);
            });
        }
        std::vector<double> points;
        for (int k = n - 1; k >= 0; --k) {
            points.push_back(leader->vertex[k][0]);
            points.push_back(leader->vertex[k][1]);
        }
        int side = 3;
        if (found && leader->txtoffset[1] < 0.0) side = 1;
        if (found && leader->txtoffset[1] > 0.0) side = 2;
        int made = 0;
        Warn("gyatlp", kFunction, [&](int* ier) {
            const int one = 1, two = 2;
            return gyatlp(&model, &text, &n, points.data(), &side, &one, &two, &made, ier);
        });
        Warn("gymayn", kFunction, [&](int* ier) {
            const int zero = 0;
            const double head = 0.1, length = 1.0, at[2] = {last[0], last[1]};
            return gymayn(&model, &text, at, &leader->arrowhead, &zero, &head, &length, ier);
        });
        code = aimp__IncrementVelkaEntityCount(0, kLeaderTextKind);
        // That text was counted as a text by the import of its MTEXT.
        if (code == 0 && found) code = aimp__DecrimentVelkaEntityCount(0, kTextKind);
        if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &made);
    }
    return code | mda_UnlockEntity(0, entity);
}
