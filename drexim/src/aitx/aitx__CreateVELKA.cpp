// The host model of an import: made or loaded for a scratch run, prepared with the run's
// dimension, tolerances, units and dimension standard, given its screen, and written.
#include <cstring>

#include "aimp/aimp.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

namespace {
KXX_CODE HostFailure(int ier, const char* routine, const char* function) {
    return mpm__SetError(MPM_ISSUENOW, AITX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine, function);
}
// Null both without an input configuration and when that configuration names no start model;
// creation and preparation branch on this same answer, so they agree on where the model's settings
// come from.
const char* StartModel() {
    return axtx_CfgInput != nullptr ? axtx_CfgInput->velka_start_model : nullptr;
}
}  // namespace

// Loads the start model when one is named, else makes an empty model from the run's dimension and
// units. Either way the model then goes through the shared preparation; a failed load or creation
// returns first, so preparation doesn't run on it.
KXX_CODE aitx__CreateVELKA() {
    int model = axtx__GetVlkModel();
    if (const char* start = StartModel()) {
        const char* library = axtx_CfgInitialize != nullptr ? axtx_CfgInitialize->dlname : nullptr;
        if (KXX_CODE code = axtx__LoadVELKA(model, library, start); code != 0) return code;
    } else {
        const double dimension = axtx__GetModelDim();
        const double unit = axtx_ModelUnits(axtx_CfgInput != nullptr ? axtx_CfgInput->units : nullptr);
        const int one = 1, zero = 0;
        int ier = 0;
        // Host routines take their arguments by address, hence the named constants. Failure can
        // show in the return value or in ier, so both are tested.
        if (gimcrd(&model, &dimension, &unit, &one, &zero, &zero, &ier) != 0 || ier != 0) {
            return mpm__SetError(MPM_ISSUENOW, AITX_VELKA_MODEL_CREATION, MPM_ERROR, ier);
        }
    }
    return aitx_InitializeVELKAModel(model);
}

// Also called directly by aitx_Main when axtx_Deallocate is 0, with no creation step before it.
// Without a start model the run's dimension, tolerances and units are imposed; with one, its
// dimension and tolerances stay as they are and its standard and units are read back.
KXX_CODE aitx_InitializeVELKAModel(int model) {
    int ier = 0;
    char standard[17] = "ISO";
    double unit = 1.0;
    if (StartModel() == nullptr) {
        const double dimension = axtx__GetModelDim();
        if (gicsdm(&model, &dimension, &ier) != 0 || ier != 0) {
            return HostFailure(ier, "GICSDM", "aitx_InitializeVELKAModel");
        }
        if (gictol(&model, &axtx_TOLCV, &axtx_TOLPT, &axtx_TOLIN, &axtx_SAG, &axtx_DIST, &ier) != 0 ||
            ier != 0) {
            return HostFailure(ier, "GICTOL", "aitx_InitializeVELKAModel");
        }
        unit = axtx_ModelUnits(axtx_CfgInput != nullptr ? axtx_CfgInput->units : nullptr);
    } else {
        const host::Fixed<8> name("UNMSTD");
        const int size = 18, count = 1;
        char value[8];
        int nread = 0;
        if (gyrcpn(&model, name.data(), &size, &count, value, &nread, &ier, name.size()) != 0 ||
            ier != 0) {
            mpm__SetError(MPM_ISSUENOW, AITX_VELKA_GET_DIM_STD, MPM_WARNING);
            guerjo();
        } else {
            // The eight characters read can fill value with no room for a terminator, so index 8
            // of the larger buffer is set to end the string. If the read fails, "ISO" stays.
            std::memcpy(standard, value, sizeof value);
            standard[8] = '\0';
        }
        // Clears the code a failed standard read may have left, which would otherwise be open to
        // being taken for a failure of the units read.
        ier = 0;
        if (giruni(&model, &unit, &ier) != 0 || ier != 0) {
            mpm__SetError(MPM_ISSUENOW, AITX_VELKA_GET_UNITS, MPM_WARNING);
            guerjo();
            // The failed call was given unit's address, so the default is put back. Unlike the
            // standard selection below, neither failed read stops the import.
            unit = 1.0;
        }
    }
    axtx__SetVELKAModelUnits(unit);
    const host::Fixed<16> field(host::rtrim(standard));
    ier = 0;
    if (gylinm(&model, field.data(), &ier, field.size()) != 0 || ier != 0) {
        return HostFailure(ier, "GYLINM", "aitx_InitializeVELKAModel");
    }
    // The host line thickness; a model without one keeps the run's.
    double thickness = 0.0;
    int nread = 0;
    if (aicr_ReadDoubleCurStateParam("STEXEP", &thickness, 1, &nread, model) == 0 && nread > 0) {
        axtx__SetVELKAThickness(thickness);
    } else {
        guerjo();
    }
    return 0;
}

// aitx_Main comes here last, only when axtx_Deallocate is 1 and the status is still 0. The library
// is first resolved to a ddname, under which the model is then written.
KXX_CODE aitx_FormatVELKA() {
    const int model = axtx__GetVlkModel();
    const char* library = axtx_CfgInitialize != nullptr && axtx_CfgInitialize->dlname != nullptr
                              ? axtx_CfgInitialize->dlname
                              : "";
    const char* name = axtx_CfgInitialize != nullptr && axtx_CfgInitialize->velka_model != nullptr
                           ? axtx_CfgInitialize->velka_model
                           : "";
    const host::Fixed<8> type("MODEL");
    const host::Fixed<host::kLibraryLen> lib(library);
    host::Fixed<8> ddname;
    int info = 0, ier = 0;
    // The length is tested first, so an overlong library name never reaches the host and the error
    // carries ier 0. A name of exactly kLibraryLen characters passes.
    if (std::strlen(library) > host::kLibraryLen ||
        gifddn(type.data(), lib.data(), ddname.data(), &info, &ier, type.size(), lib.size(),
               ddname.size()) != 0 ||
        ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AITX_VELKA_DDNAME_ERR, MPM_ERROR, ier);
    }
    const host::Fixed<host::kModelNameLen> field(name);
    const int one = 1;
    if (std::strlen(name) > host::kModelNameLen ||
        gimwri(&model, ddname.data(), field.data(), &one, &one, &ier, ddname.size(), field.size()) !=
            0 ||
        ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AITX_VELKA_WRITE_ERR, MPM_ERROR, ier);
    }
    return 0;
}

// Returns 0 whatever the host reports, so a screen that can't be set doesn't change the import's
// status.
KXX_CODE aitx_SelectVelkaWindow() {
    const int model = axtx__GetVlkModel(), one = 1, zero = 0;
    const int mode = aitx__IsSpaceOptionSet() ? 2 : 4;
    const float scale = 1.0f;
    // The eye direction leans equally on the three axes, and up is perpendicular to it: 0.58 *
    // (-0.41 - 0.41 + 0.82) = 0. Both are close to unit length, so changing one means recomputing
    // the other.
    const float origin[3] = {0, 0, 0}, eye[3] = {0.58f, 0.58f, 0.58f},
                up[3] = {-0.41f, -0.41f, 0.82f};
    int ier = 0;
    giwscr(&model, &one, &zero, &mode, &scale, origin, eye, up, origin, &ier);
    ier = 0;
    gicwwf(&model, &zero, &ier);
    return 0;
}
