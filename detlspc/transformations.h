#pragma once
// The frame that MODIFY's transformations share: the ditto taken, the prompts of their steps,
// the application of a matrix in REPLACE or DUPLICAT mode, acceptance, refusal, menu picks and
// leaving.
#include <array>
#include <string>
#include <string_view>

namespace detlspc {

using Matrix = std::array<double, 12>;
inline constexpr Matrix kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
inline constexpr double kDegree = 0.017453292519943295;

struct Transformation {
    std::string_view name;       // 8 characters, for the internal reports
    std::string_view prefix;     // of the prompt keys ("MODIFYRO.")
    std::string_view operation;  // asked of modpos
    bool symmetry = false;       // REPLACE/DUPLICAT in the third sub-item word
    Matrix matrix = kIdentity;
    bool replace = true, refusable = false, accept_pending = false;
    int state = 1;
    int new_ditto = 0;
    int flip = 0;                // SYMMETRY: a flip (2 to 4) of menu 15 to apply
    Matrix placement{};          // of the current ditto, as d3ttrd reads it
};

// How a step ended: go on in the command, or leave it with the result 0 or 1.
enum class Outcome { kGoOn, kLeave0, kLeave1 };

// Entry: the identity, the flags cleared, REPLACE.
void enter_transformation(Transformation& t);
// State 1: a ditto picked (or the one already taken read again). kGoOn with state 2.
Outcome take_ditto(Transformation& t);
// One prompt of line 3 under the command's prefix, repeated until an answer is usable; gives its
// class. keyed: classified by selcle.
int ask(const Transformation& t, std::string_view key, std::string_view text, std::initializer_list<int> classes,
        bool keyed = false);
// The classes of a main step: 1, 2, 3, 4, 6, 8, and 5 while the last application may be refused.
int ask_main(const Transformation& t, std::string_view key, std::string_view text);
// At a main step, an answer other than NO accepts a pending application.
void accept_if_pending(Transformation& t, int cls);
// YES at a main step: the ditto is let go; state 1.
void end_with_ditto(Transformation& t);
// The matrix applied to the current ditto (REPLACE) or to a new duplicate (DUPLICAT).
void apply(Transformation& t);
// NO at a main step: the last application undone.
void refuse_last(Transformation& t);
// A menu pick: kGoOn when MODIFY's command goes on (the state kept), else the leave outcome.
Outcome on_menu(Transformation& t);
// Leaving with the outcome's result.
int leave(Transformation& t, Outcome o);
// Host message 27 or 256 for an answer that is not what the step asks.
void wrong_answer();
// A keyed single number (type 2, at most one value): true and the value.
bool keyed_number(double* value, bool exactly_one);
// The scale of a placement: the cube root of the absolute determinant of its linear part.
double placement_scale(const double* a);
// The tolerances 2 and 3 of the current model.
double tolerance(int k);
// A vector or a line of the last answer: true and its six values (point and direction).
bool line_or_vector(std::array<double, 6>& line);

}  // namespace detlspc
