#pragma once
// The geometry parameters (module GMP, id 20): settings a mapping may give the geometry routines,
// each identified by a message code of the GMP catalogue and held in a variable of this module.
#include <cstdint>

#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/kxx/kxx.h"

enum GMP_TYPE : std::int32_t { GMP_INTEGER = 0, GMP_REAL = 1, GMP_KEYWORD = 2, GMP_BOOLEAN = 3 };

// A parameter's variable: an integer, a keyword (a GMP code), a boolean (0 or 1) or a real.
union GMP_VALUE {
    std::int32_t integer;
    double real;
};

struct GMP_PARAMETER_DEFAULT {
    KXX_CODE id;
    GMP_TYPE type;
    GMP_VALUE value;
    // The default is this factor times MODEL_SPACE_PNT_TOL's value at registration.
    bool scales_point_tol = false;
};

inline constexpr int kGmpParameters = 125;
extern const GMP_PARAMETER_DEFAULT gmp__ParameterDefaults[kGmpParameters];
// The variables, in registration order; the parameter registry reads and writes them.
extern GMP_VALUE gmp__Parameters[kGmpParameters];

// Installs the catalogue, sets every parameter to its default and registers it.
KXX_CODE gmp_Initialize();
// Registers every parameter, in order, with the value its variable holds.
void gmp__RegisterParameters();
