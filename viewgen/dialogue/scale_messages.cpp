// The messages that show the scale of the current view or the scale the user gave, and the
// current view's rotation, as 11-character texts written the way the drawing shows them.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/create/modification.h"
#include "viewgen/dialogue/scale_messages.h"
#include "viewgen/viewgen.h"

namespace {

constexpr int kScaleMessage = 21158;
constexpr int kRotationMessage = 21161;
constexpr int kAlignedRotationMessage = 21191;
constexpr int kScaleWidth = 11;

// A real in w characters with d decimals, its point written even without decimals; a value
// that does not fit fills them with '*'.
std::string fixed_text(double x, int w, int d) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%#*.*f", w, d, x);
    return n > w || n < 0 ? std::string(std::size_t(w), '*') : std::string(buffer);
}

// A real in w characters with d significant digits: zero, and a magnitude that rounds to d
// digits from 0.1 below 10^d, fixed with four trailing blanks; else as 0.dddd and a two-digit
// exponent.
std::string general_text(double x, int w, int d) {
    const double m = std::fabs(x);
    if (m == 0) return fixed_text(x, w - 4, d - 1) + "    ";
    if (m >= 0.1 - 0.5 * std::pow(10.0, -d - 1))
        for (int k = 0; k <= d; ++k)
            if (m < std::pow(10.0, k) - 0.5 * std::pow(10.0, k - d)) return fixed_text(x, w - 4, d - k) + "    ";
    int exponent = 0;
    double mantissa = 0;
    if (m > 0) {
        exponent = int(std::floor(std::log10(m))) + 1;
        mantissa = m / std::pow(10.0, exponent);
        // Rounding may carry the mantissa to 1.
        if (std::round(mantissa * std::pow(10.0, d)) >= std::pow(10.0, d)) {
            mantissa /= 10;
            ++exponent;
        }
    }
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.*f", d, mantissa);
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%s%sE%c%02d", x < 0 ? "-" : "", digits,
                                exponent < 0 ? '-' : '+', std::abs(exponent));
    if (n < 0 || n > w) return std::string(std::size_t(w), '*');
    return std::string(std::size_t(w - n), ' ') + buffer;
}

// The message of ier with the texts as its parameters, each 11 characters of an 80-character field.
int show_texts(int message, const std::vector<std::string>& texts, int* ier) {
    char parameters[3][80];
    int lens[3] = {};
    int count = 0;
    for (const std::string& t : texts) {
        host::pad(parameters[count], sizeof parameters[count]);
        host::copy_out(t, parameters[count], sizeof parameters[count]);
        lens[count++] = kScaleWidth;
    }
    *ier = message;
    const int none_count = 0;
    return guepar(ier, &none_count, nullptr, &none_count, nullptr, &count, lens, parameters[0], sizeof parameters[0]);
}

int show_scale(double scale, int* ier) {
    const host::Name8 none("");
    if (hmkcur(none.data(), ier, none.size())) return host::kFailed;
    return viewgen::scale_message(scale, ier);
}

// An angle as the rotation messages write it: a whole zero in four places, else 4 digits.
std::string angle_text(double angle) {
    if (std::fabs(angle) <= 1.0e-8) return "   0" + std::string(kScaleWidth - 4, ' ');
    return general_text(angle, kScaleWidth, 4);
}

double rotation_or_zero(double angle) { return std::fabs(angle) < 1.0e-5 ? 0.0 : angle; }

}  // namespace

std::string viewgen::general_edit_text(double x, int w, int d) { return general_text(x, w, d); }

int viewgen::scale_message(double scale, int* ier) {
    return show_texts(kScaleMessage,
                      {scale >= 0.0009999 && scale <= 10000.0 ? fixed_text(scale, kScaleWidth, 5)
                                                              : general_text(scale, kScaleWidth, 4)},
                      ier);
}

std::string viewgen::rotation_text(double angle) { return angle_text(rotation_or_zero(angle)); }

int viewgen::message_texts(int message, const std::vector<std::string>& texts, int* ier) {
    return show_texts(message, texts, ier);
}

int viewgen::rotation_report(int view, const ViewDefinition& d, int* message, std::vector<std::string>* texts,
                             int* ier) {
    int aligned = 0;
    double angle = 0, callout_angle = 0;
    if (a1smrc(&viewgen::kModel, &view, &d.axis, &aligned, &angle, &callout_angle, ier)) return host::kFailed;
    const double own = rotation_or_zero(d.angle);
    if (aligned != 0) {
        *message = kAlignedRotationMessage;
        *texts = {angle_text(own), angle_text(rotation_or_zero(callout_angle + d.angle)),
                  angle_text(rotation_or_zero(angle))};
    } else {
        *message = kRotationMessage;
        *texts = {angle_text(own)};
    }
    return host::kOk;
}

extern "C" {

int a1tiz0() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        int draft = 0, ws = 0, filter = 0, plane = 0, axis = 0, mirror = 0, flag = 0;
        double scale = 0, angle = 0, origin[2] = {}, frame[4] = {};
        if (girvie(&viewgen::kModel, &view, &draft, &ws, &filter, &plane, &axis, &scale, &mirror, &angle, origin,
                   frame, &flag, &ier))
            return;
        show_scale(scale, &ier);
    }();
    gueror(&ier);
    return 0;
}

int a1tir0() {
    static int ier;
    ier = 0;
    [] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        viewgen::ViewDefinition d;
        if (viewgen::read_view(view, d, &ier)) return;
        int message = 0;
        std::vector<std::string> texts;
        if (viewgen::rotation_report(view, d, &message, &texts, &ier)) return;
        show_texts(message, texts, &ier);
    }();
    gueror(&ier);
    return 0;
}

int a1tiz1() {
    static int ier;
    ier = 0;
    if (!viewgen::look_up("ECH_VALU", &ier)) {
        viewgen::DialogueAccess& a = viewgen::a1sapi();
        a.position = 1;
        if (!gmikey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
            show_scale(a.real, &ier);
    }
    gueror(&ier);
    return 0;
}

}  // extern "C"
