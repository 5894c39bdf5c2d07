// The statement bound to a label run through the command language, with the module's error pair.
#include <string_view>

#include "host/callconv.h"
#include "pdstream/pdstream.h"
#include "pdstream/statement_run.h"

extern "C" {

int dmpin(const char* label, int* ier, std::size_t label_len) {
    *ier = 0;
    if (pdstream::run_statement(std::string_view(label, label_len), pdstream::module_pair(), ier)) return 1;
    *ier = 0;
    return 0;
}

}  // extern "C"
