/*
 * Turns a unit name into its length in millimetres, 25.4 for "in"; null, unknown or differently
 * cased names such as "MM" give 1.0.
 */
#include <cstring>

#include "axtx/axtx.h"

double axtx_ModelUnits(const char* units) {
    static constexpr struct {
        const char* name;
        double factor;
    } kUnits[] = {{"mm", 1.0},     {"cm", 10.0},  {"m", 1000.0},      {"km", 1000000.0},
                  {"in", 25.4},    {"ft", 304.8}, {"mi", 1609344.0}};
    if (units == nullptr) return 1.0;
    for (const auto& u : kUnits) {
        if (std::strcmp(units, u.name) == 0) return u.factor;
    }
    return 1.0;
}
