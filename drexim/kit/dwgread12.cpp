// Reading a DWG file of release 12 (AC1009).
#include "kit/dwgread.h"

namespace kit {

bool dwgTags12(std::string_view name, std::string_view, DwgTags&) {
    setError(kErrDwgRead, "\"" + std::string(name) + "\": release 12 is not read yet.");
    return false;
}

}  // namespace kit
