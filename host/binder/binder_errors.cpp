#include "host/binder/binder_errors.h"

#include <cstdio>
#include <string>

namespace host::binder {

int post_binder_error(int code, std::string_view module, std::string_view routine,
                      std::string_view why) {
    std::string text = std::string(module);
    if (!routine.empty()) text += "." + std::string(routine);
    text += ": " + std::string(why);
    std::fprintf(stderr, "binder error %d: %s\n", code, text.c_str());
    return code;
}

}  // namespace host::binder
