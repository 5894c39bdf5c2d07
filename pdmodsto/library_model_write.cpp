// The library details of a model being stored: the elements that came from the database
// library, each written back as a library model.
#include <cstring>

#include "host/dmtrace/dmtrace.h"
#include "host/globals/globals.h"
#include "host/model/model.h"
#include "pdmodsto/model_storage.h"
#include "pdstream/trace.h"

extern "C" {

int dmgwdm(const char*, const int*, const int*, int* rolled_out, void*, int* ier, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGWDM");
    pdstream::Traced t(block);
    host::set_gmacer_name("DMGWDM");
    host::clear_gmacer_params();
    *ier = 0;
    *rolled_out = 0;
    // This host's model store records no library of origin for an element: no element of a
    // model here is one of the database library, and nothing is written.
    return t.exit(0, ier);
}

}  // extern "C"
