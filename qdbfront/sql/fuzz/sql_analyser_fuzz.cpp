// Any text as a statement: the end search, then both analysers into a small and a full token
// table. Every token lies inside the text and none is empty.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/endian.h"
#include "qdbfront/sql/sql.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    int len = 0, ier = 0;
    dbrepv(text, &len, &ier, size);
    std::vector<char> stmt(2 + size);
    host::store_be16(stmt.data(), std::uint16_t(size));
    std::memcpy(stmt.data() + 2, text, size);
    static int starts[2000], lens[2000], kinds[2000];
    for (int cap : {7, 2000}) {
        for (bool lenient : {false, true}) {
            qdb::Dbca dbca{};
            int pos = 3, stop = -1, n = cap;
            (lenient ? dbanl2 : dbanle)(stmt.data(), &pos, &stop, starts, lens, kinds, &n, &ier, &dbca, stmt.size(), 4);
            if (n < 0 || n > cap) std::abort();
            for (int i = 0; i < n; ++i)
                if (lens[i] < 1 || starts[i] < 1 || starts[i] + lens[i] - 1 > int(size)) std::abort();
        }
    }
    return 0;
}
