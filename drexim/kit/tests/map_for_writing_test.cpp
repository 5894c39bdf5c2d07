// Mapping the room taken for a list's records ahead of filling it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kit/drawing.h"

namespace {

// Mapping a buffer's pages ahead of filling it leaves what it holds as it was, whatever the range's
// ends (a call that dropped the pages instead would give back zeros).
TEST(MapForWriting, KeepsWhatTheBufferHolds) {
    std::vector<unsigned char> buf(5 * 4096 + 123);
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<unsigned char>(i * 7 + 1);
    const std::vector<unsigned char> before = buf;
    for (const auto& [from, bytes] : {std::pair<std::size_t, std::size_t>{0, buf.size()},
                                      {17, 3 * 4096 + 5},
                                      {4095, 2},
                                      {100, 0}}) {
        kit::mapForWriting(buf.data() + from, bytes);
        ASSERT_EQ(buf, before) << "from " << from << ", " << bytes << " bytes";
    }
}

}  // namespace
