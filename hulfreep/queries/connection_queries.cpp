// Connection queries on a part's part-data records and on connection type codes.
#include "host/callconv.h"
#include "host/errors/host_errors.h"
#include "hulfreep/hulfreep.h"

namespace {
int connection_queries_pending(int* ier) { return host::fail(ier, host::err::kRoutineNotFound); }
}  // namespace

extern "C" {

int sh2xrcxn(const int*, const char*, const char*, int*, int*, int* ier, std::size_t, std::size_t) {
    return connection_queries_pending(ier);
}
int sh2xrcx(const int*, const int*, const int*, const int*, const int*, int*, int*, int*, int*, int*, int*, int*,
            int*, int* ier) {
    return connection_queries_pending(ier);
}
int sh2xrct(const int*, const int*, const int*, int*, int* ier) { return connection_queries_pending(ier); }

}  // extern "C"
