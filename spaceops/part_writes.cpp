// The part-write exit of the space-request application: told of a part about to be written, it may
// refuse the write and may change the second list.
#include <cstring>

#include "host/binder/user_exits.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "spaceops/frame.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

constexpr int kWriteRefused = 101046, kListChanged = 101050;

}  // namespace
}  // namespace spaceops

using namespace spaceops;

extern "C" {

int csbprwr(const void* p1, const void* p2, const char* name, const int* num, const int* lista, int* listb, int* ier,
            std::size_t name_len) {
    host::Bracket bracket("CSBPRWR", ier);
    *ier = 0;
    int copies[2] = {0, 0};  // CA, CB
    const auto failed = [&] {
        int own = 0;
        free_stacks(copies, 2, &own);
        return bracket.fail();
    };
    char answer[3] = {'Y', 'E', 'S'};
    char process[4][8];
    int status = 0, second = 0;
    const int before = 1, after = 2;
    if (girpro(process[0], process[1], process[2], process[3], ier, 8, 8, 8, 8) ||
        ibzuip(&before, &status, p1, p2, &second, ier))
        return failed();
    int size_a = 0, size_b = 0, count_a = 0, count_b = 0;
    if (gusinf(lista, &size_a, &count_a, ier) || gusinf(listb, &size_b, &count_b, ier) ||
        egcpil(lista, &copies[0], ier) || egcpil(listb, &copies[1], ier))
        return failed();
    const std::string name8 = fixed(std::string_view(name, name_len), 8);
    int number = *num;
    const int seven = 7;
    void* const args[7] = {process[2], const_cast<char*>(name8.data()), &number, &copies[0], &copies[1], answer,
                           &second};
    gulmcs("HM801   CSEPRWR ", &status, &seven, args, 16);
    if (!free_stacks(&copies[0], 1, ier)) return failed();
    if (std::memcmp(answer, "YES", 3) != 0) return *ier = host::post_error(kWriteRefused), failed();
    bool unchanged = status == host::kNoExit || status == host::kExitNotCalled || copies[1] == 0;
    if (!unchanged) {
        int cb_size = 0, cb_count = 0;
        if (gusinf(&copies[1], &cb_size, &cb_count, ier)) return failed();
        if (cb_count == 0) {
            unchanged = true;
        } else if (cb_count != count_b || cb_size != size_b) {
            // Elements of another size would not fit where the caller reads LISTB's.
            warn(kListChanged, ier);
            unchanged = true;
        }
    }
    if (ibzuip(&after, &status, p1, p2, &second, ier)) return failed();
    if (unchanged) {
        if (!free_stacks(&copies[1], 1, ier)) return failed();
    } else {
        if (!free_stacks(listb, 1, ier)) return failed();
        *listb = copies[1];
        copies[1] = 0;
    }
    return bracket.ok();
}

}  // extern "C"
