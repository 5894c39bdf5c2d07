// The drawing's logical declarations (see declarations.h).
#include "viewgen/generate/declarations.h"

#include <string>

#include "host/callconv.h"
#include "host/decl/pool.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"

namespace viewgen {

bool drawing_switch(std::string_view key, bool* value) {
    int dier = 0, loaded = 0;
    const int mode = 2;
    char root[27];
    host::pad(root, sizeof root);
    host::copy_out("VLKDRAW", root, sizeof root);
    const host::SilentErrors quiet;
    if (g7alod(&mode, root, &loaded, &dier, sizeof root)) {
        guerjo();
        return false;
    }
    const std::string k(key);
    const int key_len = int(k.size()), cap = 4;
    int word = 0, len = 0;
    char type[64];
    host::pad(type, sizeof type);
    host::copy_out("LOGICAL", type, sizeof type);
    if (g7aquv(k.data(), &key_len, type, reinterpret_cast<char*>(&word), &cap, &len, &dier, k.size(), sizeof type,
               sizeof word)) {
        guerjo();
        return false;
    }
    *value = word != 0;
    return true;
}

}  // namespace viewgen
