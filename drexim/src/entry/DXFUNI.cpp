// Unit names to millimetres per unit, and the screen record written after an exchange.
#include <cstring>

#include "entry/entry.h"
#include "host/decl/pool.h"
#include "host/model/routines.h"
#include "host/strings/case.h"

// Turns a unit name into millimetres per unit, and separately sets up the host screen from a
// stored import setting. Two characters at most decide the unit: a name is cut or blank-padded to
// that width, so "inch" matches as "in" and gives 25.4, while "m" becomes "m " and gives 1000. An
// unknown or empty name keeps the factor 1.
extern "C" int dxfuni(const char* name, const int* length, double* factor, std::size_t name_len) {
    *factor = 1.0;
    char lower[2] = {' ', ' '};
    const int n = *length < 0 ? 0 : (*length > 2 ? 2 : *length);
    const int len = static_cast<int>(static_cast<std::size_t>(n) < name_len ? n : name_len);
    tramaj(name, &len, lower, name_len, 2);
    static const struct {
        char name[2];
        double mm;
    } units[] = {{{'m', 'm'}, 1.0},       {{'c', 'm'}, 10.0},   {{'m', ' '}, 1000.0},
                 {{'k', 'm'}, 1000000.0}, {{'i', 'n'}, 25.4},   {{'f', 't'}, 304.8},
                 {{'m', 'i'}, 1609344.0}};
    for (const auto& u : units) {
        if (std::memcmp(lower, u.name, 2) == 0) *factor = u.mm;
    }
    return 0;
}

extern "C" int dxfwdw(const int* model, int* ier) {
    static const char root[27 + 1] = "VLKDXF                     ";
    const char* key = "VLKDXF.IMPORT.MODEL_SPACE";
    const int keylen = 25, kind = 97, count = 1;
    int work = 0, vallen = 0, rc = 0;
    char value[1024];
    dclxqr(root, key, &keylen, &kind, &count, &work, key, &keylen, &vallen, value, &rc, 27, 25, 25,
           sizeof value);
    const int n = vallen < 5 ? vallen : 5;
    // Blanks fill up a short answer, so an empty one compares as five blanks and selects display
    // 4. Only the first five characters count towards "space".
    char padded[5] = {' ', ' ', ' ', ' ', ' '};
    std::memcpy(padded, value, static_cast<std::size_t>(n > 0 ? n : 0));
    const int display = std::memcmp(padded, "space", 5) == 0 ? 2 : 4;
    const int one = 1;
    const float scale = 1.0f;
    const float v1[3] = {0, 0, 0}, v2[3] = {1, 1, 1}, v3[3] = {0, 0, 1}, v4[3] = {500, 500, 500};
    giwscr(model, &one, &one, &display, &scale, v1, v2, v3, v4, ier);
    const int zero = 0;
    gicwwf(model, &zero, ier);
    return 0;
}
