// Reads of extraction settings per object type, and the small-pipe rule.
#include "plntextr/extraction_patterns.h"

#include <cstring>

#include "host/callconv.h"
#include "host/extract/framework.h"
#include "host/objects/routines.h"
#include "plntextr/plntextr.h"

namespace plntextr {

// Settings are fetched through rtadpat, with the pattern list's handle copied to a native int and
// stored back even after a failure. The typed reads build on this one and turn a failure into 0 or
// an empty text; small_pipe_rule combines them.
bool PatternReads::read(std::string_view type, std::string_view attribute, void* value) {
    const host::Fixed<8> t(type), a(attribute);
    int list = patstk_;
    const int failed = rtadpat(model_, &list, t.data(), a.data(), value, ier_, t.size(), a.size());
    patstk_ = list;
    return failed == 0;
}

void PatternReads::tolerate() {
    gj0rjo();
    *ier_ = 0;
}

int PatternReads::integer(std::string_view type, std::string_view attribute) {
    int v = 0;
    if (read(type, attribute, &v)) return v;
    tolerate();
    return 0;
}

double PatternReads::real(std::string_view type, std::string_view attribute) {
    double v = 0;
    if (read(type, attribute, &v)) return v;
    tolerate();
    return 0;
}

std::string PatternReads::text(std::string_view type, std::string_view attribute) {
    char v[8];
    std::memset(v, ' ', sizeof v);
    if (read(type, attribute, v)) return std::string(host::rtrim({v, 8}));
    tolerate();
    return {};
}

// The comparison is strict: with a limit of 50, size 40 becomes "SINGLE3D", while 50 keeps its
// choice. An unreadable size equals the limit and so changes nothing; an unreadable limit is 0,
// which no positive size falls below.
void PatternReads::small_pipe_rule(int object, std::string_view type, std::string* rep) {
    if (integer(type, "RTPSMLPI") != 1) return;
    const double limit = real(type, "RTPSMLSZ");
    double size = 0;
    const host::Fixed<8> t(type);
    if (rtobsiz(model_, &object, t.data(), &size, ier_, t.size())) {
        tolerate();
        size = limit;
    }
    if (size < limit) *rep = "SINGLE3D";
}

bool is_subtype(std::string_view type, std::string_view base) {
    const host::Fixed<8> t(type), b(base);
    return rtsubtp(t.data(), b.data(), t.size(), b.size()) != 0;
}

}  // namespace plntextr
