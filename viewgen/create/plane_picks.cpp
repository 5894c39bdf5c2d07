// Selection steps that make a plane from what was picked: the plane of a screen window, the plane
// of a window name or of a principal-plane name, and the sorting of a picked part into a flat
// pattern or a fixed wall.
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/screen_windows.h"
#include "host/drafting/sections.h"
#include "host/drafting/sheet_metal.h"
#include "host/drafting/window_planes.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/create/modification.h"
#include "viewgen/viewgen.h"

namespace {

constexpr int kUnknownPlaneName = 27;
constexpr int kNewPlaneColour = 2;

// The new plane shown in its colour and chosen in "PLN_NEW1"; a plane that cannot be chosen goes
// again, for nothing else knows it.
int choose_new_plane(int plane, int* ier) {
    if (giccol(&viewgen::kModel, &plane, &kNewPlaneColour, ier) || viewgen::look_up("PLN_NEW1", ier) ||
        gmosel(&viewgen::a1sapi().id, &plane, ier)) {
        viewgen::erase_quietly(plane);
        return host::kFailed;
    }
    return host::kOk;
}

// The plane of the window picked in "SELWIN": its right and up as "VECT1" and "VECT2", through
// the model origin. A pick outside the screen's windows makes none.
int plane_of_picked_window(int* ier) {
    const int one = 1;
    if (gicaxm(&viewgen::kModel, &one, ier) || viewgen::look_up("SELWIN", ier)) return host::kFailed;
    const int id = viewgen::a1sapi().id;
    int window = 0, flags[2] = {};
    int count = 0, kind = 0, current = 0, kinds[4], reserved = 0;
    double centres[12], directions[12], ups[12], spare[12];
    if (gmiswn(&id, &window, flags, ier) ||
        girscr(&viewgen::kModel, &count, &kind, &current, kinds, &reserved, centres, directions, ups, spare, ier))
        return host::kFailed;
    if (window < 1 || window > count || window > 4) return host::kOk;
    const double* up = ups + 3 * (window - 1);
    const double* d = directions + 3 * (window - 1);
    const double right[3] = {up[1] * d[2] - up[2] * d[1], up[2] * d[0] - up[0] * d[2], up[0] * d[1] - up[1] * d[0]};
    if (viewgen::reset_variable("VECT1", ier) || viewgen::reset_variable("VECT2", ier) ||
        viewgen::write_reals("VECT1", right, 3, ier) || viewgen::write_reals("VECT2", up, 3, ier))
        return host::kFailed;
    const double origin[3] = {0, 0, 0};
    int plane = 0;
    if (gicaxm(&viewgen::kModel, &one, ier) || gcwpln(&viewgen::kModel, origin, right, up, &plane, ier))
        return host::kFailed;
    return choose_new_plane(plane, ier);
}

// The coefficients a principal-plane name gives, false for a name that gives none. Names are
// compared over two (three) characters with the blanks that follow them.
bool principal_plane_of(std::string_view name, double* coefficients, bool* isometric) {
    char s[3] = {' ', ' ', ' '};
    std::memcpy(s, name.data(), name.size() < 3 ? name.size() : 3);
    const std::string_view two(s, 2), three(s, 3);
    *isometric = false;
    const double* chosen = nullptr;
    static constexpr double kFacingZ[4] = {0, 0, 1.0, 0}, kFacingX[4] = {1.0, 0, 0, 0}, kFacingY[4] = {0, 1.0, 0, 0};
    if (three == "XY " || two == "Z=") chosen = kFacingZ;
    else if (three == "YZ " || two == "X=") chosen = kFacingX;
    else if (three == "XZ " || two == "Y=") chosen = kFacingY;
    else if (three == "XYZ") *isometric = true;
    else return false;
    if (chosen) std::memcpy(coefficients, chosen, 4 * sizeof(double));
    return true;
}

int plane_of_name(int* ier) {
    const int one = 1;
    if (gicaxm(&viewgen::kModel, &one, ier) || viewgen::read_text("SELNAME", ier)) return host::kFailed;
    const auto& block = viewgen::a1sapi();
    const int len = block.text_len < 0 ? 0 : block.text_len > int(sizeof block.text) ? int(sizeof block.text) : block.text_len;
    const std::string_view name(block.text, std::size_t(len));
    int window = 0, plane = 0;
    double origin[3], u[3], v[3];
    if (gsrwnm(&viewgen::kModel, name.data(), &window, origin, u, v, ier, name.size())) return host::kFailed;
    if (window != 0) {
        if (gcwpln(&viewgen::kModel, origin, u, v, &plane, ier)) return host::kFailed;
    } else {
        double coefficients[4];
        bool isometric = false;
        if (!principal_plane_of(name, coefficients, &isometric)) return host::fail(ier, kUnknownPlaneName);
        if (isometric) {
            static constexpr double kAt[3] = {0, 0, 0}, kFirst[3] = {-1.0, 1.0, 0}, kSecond[3] = {-1.0, -1.0, 2.0};
            if (gcwpln(&viewgen::kModel, kAt, kFirst, kSecond, &plane, ier)) return host::kFailed;
        } else if (gcwplc(&viewgen::kModel, coefficients, &plane, ier)) {
            return host::kFailed;
        }
    }
    return choose_new_plane(plane, ier);
}

// The part picked in "WALL_FP" chosen in "FLATPAT" when it is a sheet-metal part, else in
// "FIX_WALL"; a failing type test counts as no.
int sort_picked_wall(int* ier) {
    if (viewgen::has_value("WALL_FP", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 0) return host::kOk;
    const int id = viewgen::a1sapi().id;
    int part = 0, second = 0, answer = 0, own = 0;
    if (gmisel(&id, &part, &second, ier)) return host::kFailed;
    if (a8smty(&viewgen::kModel, &part, &answer, &own)) {
        guerjo();
        answer = 0;
    }
    if (viewgen::look_up(answer == 1 ? "FLATPAT" : "FIX_WALL", ier)) return host::kFailed;
    const int target = viewgen::a1sapi().id;
    return gmosel(&target, &part, ier);
}

// Axis system 0 again, whatever happened; a standing error reported.
int end_in_absolute_axes(int* ier) {
    const int absolute = 0;
    int own = 0;
    gicaxm(&viewgen::kModel, &absolute, &own);
    if (*ier != 0) gueror(ier);
    return 0;
}

}  // namespace

extern "C" {

int a1tspc() {
    static int ier;
    ier = 0;
    plane_of_picked_window(&ier);
    return end_in_absolute_axes(&ier);
}

int a1tsp1() {
    static int ier;
    ier = 0;
    plane_of_name(&ier);
    return end_in_absolute_axes(&ier);
}

int a1tshx() {
    static int ier;
    ier = 0;
    if (sort_picked_wall(&ier)) guerjo();
    return 0;
}

}  // extern "C"
