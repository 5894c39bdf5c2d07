/*
 * Starts the library: a full start allocates the shared buffers and tolerances, registers the
 * catalogue and starts the dependent modules. Later calls only raise the start count, reinstalling
 * the catalogues first if the table has been emptied. If an allocation fails, every block is
 * released and the tolerance pointer is left null, so the next call runs the full start again.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gmp/gmp.h"

const DDF* gdx__DDF = nullptr;
double* gdx__surf_derivs_left = nullptr;
double* gdx__surf_derivs_rght = nullptr;
double* gdx__surf_proj_derivs = nullptr;
double* gdx__off_surf_derivs = nullptr;
bool gdx__Initialized = false;
// The blocks go back through std::free, so any other allocator put here must return memory that
// std::free accepts.
GDX_ALLOC gdx__StartupAlloc = std::malloc;

namespace {
// Works after a partial start too, as gdx_Initialize nulls all five pointers first and std::free
// accepts null.
void gdx__FreeStartupBlocks() {
    for (double** p : {&gdx__surf_derivs_left, &gdx__surf_derivs_rght, &gdx__surf_proj_derivs,
                       &gdx__off_surf_derivs, &gdx__Tolerances}) {
        std::free(*p);
        *p = nullptr;
    }
}

// A library start since the first start-up has emptied the catalogue table and the parameter
// registry: the six catalogues come back, and the parameters with the values they hold.
void gdx__Reinstall() {
    kxx__Register(gdx);
    kxx__Register(gmp);
    gmp__RegisterParameters();
    gcr_Initialize();
    gcc_Initialize();
    gdb_Initialize();
    gea_Initialize();
}
}  // namespace

KXX_CODE gdx_Initialize() {
    // The flag alone is not enough: without a tolerance block the full start has to run again.
    if (gdx__Initialized && gdx__Tolerances != nullptr) {
        if (kxx__Table[GDX_ID].count == 0) gdx__Reinstall();
        ++gdx__StartupCount();
        return 0;
    }
    gdx__surf_derivs_left = gdx__surf_derivs_rght = nullptr;
    gdx__surf_proj_derivs = gdx__off_surf_derivs = nullptr;
    gdx__Tolerances = nullptr;
    gdx__attr_tree = nullptr;

    kxx__Register(gdx);
    gdx__DDF = &gdx_ddf;

    const struct {
        double** slot;
        std::size_t bytes;
    } blocks[] = {
        {&gdx__surf_derivs_left, kGdxSurfDerivsBytes},
        {&gdx__surf_derivs_rght, kGdxSurfDerivsBytes},
        {&gdx__surf_proj_derivs, kGdxSurfProjDerivsBytes},
        {&gdx__off_surf_derivs, kGdxOffSurfDerivsBytes},
        {&gdx__Tolerances, kGdxToleranceBlock},
    };
    for (const auto& b : blocks) {
        *b.slot = static_cast<double*>(gdx__StartupAlloc(b.bytes));
        if (*b.slot == nullptr) {
            gdx__FreeStartupBlocks();
            return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        }
    }
    gdx__InitTolerances();
    gdx__ApproxData = nullptr;
    gdx__StartupCount() = 0;
    // Set before the modules below start, so a call back into this function from one of them would
    // take the short path.
    gdx__Initialized = true;
    if (gdx__attr_tree == nullptr)
        gdx__attr_tree = otm_CreateTree(0, 8, gdx__CompareAttrObject, nullptr);

    gmp_Initialize();
    gcr_Initialize();
    gcc_Initialize();
    gdb_Initialize();
    gea_Initialize();
    ++gdx__StartupCount();
    return 0;
}
