// The display standards of created curves and surfaces, kept as user values between starts.
#include <cstdint>

#include "host/decl/user_values.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

extern "C" {

int skgcst(int* ier) {
    using namespace skinf::area;
    *ier = 0;
    struct Standard {
        const char* name;
        int word;
    };
    static constexpr Standard kStandards[] = {
        {"CRECURVE", stacks::kCreCurve}, {"SHOCURVE", stacks::kShoCurve}, {"COLCURVE", stacks::kColCurve},
        {"LAYCURVE", stacks::kLayCurve}, {"SHOSTAND", stacks::kShoStand}, {"COLSTAND", stacks::kColStand},
        {"LAYSTAND", stacks::kLayStand},
    };
    const int four = 4;
    for (const Standard& s : kStandards) {
        std::int32_t value = -1;
        int absent = 0;
        // An absent user value leaves -1: no standard.
        vexget("FORMTOOL", s.name, &four, &value, &absent, 8, 8);
        if (write(kStacks, s.word, value, ier)) return skinf::engine::trace(*ier + 100000, "SKGCST;");
    }
    return 0;
}

}  // extern "C"
