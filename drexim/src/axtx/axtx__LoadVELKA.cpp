/*
 * Reads a host model from a library. The library name is first resolved to the ddname the host
 * routines work with, a step axtx__CheckOverwrite shares; names too long for their fixed fields
 * are refused before any host call.
 */
#include "axtx/axtx.h"
#include "host/callconv.h"
#include "host/errors/severity.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE axtx__ResolveLibrary(const char* library, host::Fixed<8>& ddname) {
    // A name cut to the field would name another library: refused instead.
    const auto lib = host::Fixed<host::kLibraryLen>::make(library ? library : "");
    if (!lib) return mpm__SetError(MPM_ISSUENOW, AXTX_PARAM_ERR, MPM_ERROR, "dlname");
    const host::Fixed<8> type("MODEL");
    int info = 0;
    int ier = 0;
    // The host reports failure by return value or by ier, so both are tested.
    if (gifddn(type.data(), lib->data(), ddname.data(), &info, &ier, type.size(), lib->size(),
               ddname.size()) != 0 ||
        ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_VELKA_DDNAME_ERR, MPM_ERROR, ier);
    }
    return 0;
}

KXX_CODE axtx__LoadVELKA(int model, const char* library, const char* name) {
    const auto model_name = host::Fixed<host::kModelNameLen>::make(name ? name : "");
    if (!model_name) return mpm__SetError(MPM_ISSUENOW, AXTX_PARAM_ERR, MPM_ERROR, "velka_model");
    host::Fixed<8> ddname;
    if (KXX_CODE code = axtx__ResolveLibrary(library, ddname); code != 0) return code;
    const int zero = 0;
    int ier = 0;
    if (gimrea(&model, ddname.data(), model_name->data(), &zero, &zero, &ier, ddname.size(),
               model_name->size()) != 0 ||
        ier != 0) {
        int severity = 0;
        int a = 0;
        int b = 0;
        // The error number alone does not decide: the host is asked for its severity, and one of 0
        // or 1 still counts as a loaded model.
        guersm(&ier, &severity, &a, &b);
        if (severity > 1) return mpm__SetError(MPM_ISSUENOW, AXTX_VELKA_READ_ERR, MPM_ERROR, ier);
    }
    return 0;
}
