// The STANDARD command's panel steps: the display standards of created curves and surfaces taken
// from the validated panel or from a changed colour or layer field, each written into "SKMBDC"
// for the running module and into the user values "FORMTOOL" for its next start.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/decl/user_values.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/variable_names.h"
#include "host/errors/errors.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/panels.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

constexpr int kColourOutOfRange = 20028, kLayerOutOfRange = 20027;
constexpr int kColourMax = 125, kLayerMax = 254;

// A standard into its word of "SKMBDC" and its user value.
int put_standard(int word, const char* user_value, std::int32_t value, int* ier) {
    const int four = 4;
    if (write(kStacks, word, value, ier)) return 1;
    return vexput("FORMTOOL", user_value, &four, &value, ier, 8, std::strlen(user_value));
}

// The dialogue variable of a panel field, by its key of 8 characters.
int field_id(const char* key, int& id, int* ier) {
    const int len = 8;
    std::string padded(key);
    padded.resize(8, ' ');
    return gmiqid(&len, padded.data(), &id, ier, padded.size());
}

// Whether a choice of the panel is selected (1) or not (0).
int choice_value(const char* key, int& value, int* ier) {
    int id = 0, count = 0;
    if (field_id(key, id, ier) || gmiqva(&id, &count, ier)) return 1;
    value = count > 0 ? 1 : 0;
    return 0;
}

// A colour or a layer field and the standard it sets.
struct ValueField {
    const char* field;
    int word;
    const char* user_value;
};
struct ValueKind {
    int max, error;
    ValueField fields[2];
};
constexpr ValueKind kColours{kColourMax, kColourOutOfRange,
                             {{"COLORSUR", stacks::kColStand, "COLSTAND"}, {"COLOR", stacks::kColCurve, "COLCURVE"}}};
constexpr ValueKind kLayers{kLayerMax, kLayerOutOfRange,
                            {{"LAYERSUR", stacks::kLayStand, "LAYSTAND"}, {"LAYER", stacks::kLayCurve, "LAYCURVE"}}};

// The field's value taken over when it is in range; otherwise the field is made current again and
// the error raised.
int take_value(const ValueKind& k, int id, int* ier) {
    const int position = 1;
    int kind = 0, value = 0, text_len = 0;
    double real = 0;
    char text[80], name[8];
    if (gmikey(&id, &position, &kind, &value, &real, &text_len, text, ier, sizeof text) ||
        gminam(&id, name, ier, sizeof name))
        return 1;
    std::string_view key(name, sizeof name);
    key = key.substr(0, key.find_last_not_of(' ') + 1);
    if (value < 0 || value > k.max) {
        const std::string padded(key);
        if (hmkcur(padded.c_str(), ier, padded.size())) return 1;
        return skinf::dialogue::report(k.error, ier);
    }
    for (const ValueField& f : k.fields)
        if (key == f.field) return put_standard(f.word, f.user_value, value, ier);
    return 0;
}

// The step's frame: 1 on failure, traced as its error + 100000 with the routine's text when the
// error is its own (a refused value that sktcol or sktlay traced ends sktsmp with no error word).
template <class F>
int standard_step(const char* text, F body) {
    int ier = 0;
    if (!body(&ier)) return 0;
    if (ier != 0) skinf::engine::trace(ier + 100000, text);
    return 1;
}

using TakeOver = int (*)(const int* field);

// A colour or layer region of the panel: its "standard" choice, or the value of its field taken
// over by its step.
int standard_region(const char* choice, const char* field, int word, const char* user_value, TakeOver take,
                    int* ier) {
    int selected = 0;
    if (choice_value(choice, selected, ier)) return 1;
    if (selected) return put_standard(word, user_value, -1, ier) || skinf::engine::panel_available(field, 0, ier);
    std::int32_t standard = 0;
    if (read(kStacks, word, standard, ier)) return 1;
    if (standard == -1 && hmkcur(field, ier, std::strlen(field))) return 1;
    int id = 0;
    if (field_id(field, id, ier)) return 1;
    if (take(&id)) return 1;
    return skinf::engine::panel_available(field, 1, ier);
}

int validate_standards(int* ier) {
    int v = 0;
    if (choice_value("SHOWSUR", v, ier) || put_standard(stacks::kShoStand, "SHOSTAND", v == 0 ? -1 : v, ier)) return 1;
    if (standard_region("STDCOLSU", "COLORSUR", stacks::kColStand, "COLSTAND", sktcol, ier) ||
        standard_region("CURLAYSU", "LAYERSUR", stacks::kLayStand, "LAYSTAND", sktlay, ier))
        return 1;
    if (choice_value("CREATION", v, ier)) return 1;
    for (const char* region : {"SHOW", "REGCOLOR", "REGLAYER"})
        if (skinf::engine::panel_available(region, v, ier)) return 1;
    if (put_standard(stacks::kCreCurve, "CRECURVE", v == 1 ? -1 : v, ier)) return 1;
    if (choice_value("SHOW", v, ier) || put_standard(stacks::kShoCurve, "SHOCURVE", v == 1 ? -1 : v, ier)) return 1;
    return standard_region("STDCOLOR", "COLOR", stacks::kColCurve, "COLCURVE", sktcol, ier) ||
           standard_region("CURLAYER", "LAYER", stacks::kLayCurve, "LAYCURVE", sktlay, ier);
}

}  // namespace

extern "C" {

int sktsmp() { return standard_step("SKTSMP;", validate_standards); }
int sktcol(const int* field) {
    return standard_step("SKTCOL;", [&](int* ier) { return take_value(kColours, *field, ier); });
}
int sktlay(const int* field) {
    return standard_step("SKTLAY;", [&](int* ier) { return take_value(kLayers, *field, ier); });
}

}  // extern "C"
