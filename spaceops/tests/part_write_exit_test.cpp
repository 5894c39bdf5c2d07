// The part-write exit: asked before a part is written, it may refuse the write or change the
// second list.
#include <gtest/gtest.h>

#include <functional>

#include "host/binder/user_exits.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

// Calls the part-write routine with different user exits installed and checks what the caller gets
// back. The exit receives an array of pointers and works on copies of the lists; its answer
// decides whether the write is accepted, and its second list replaces the caller's only if it
// still has the same number and width of elements. Exits, message sink and process values are
// global to the host, so the tests put them back.
const host::Bound<decltype(csbprwr)> prwr{"SPACEOPS", "CSBPRWR"};
// The key is two names of 8 characters each, blanks included, so the padding is part of it.
const std::string kExitPartWrite = "HM801   CSEPRWR ";

// The exit's view of its arguments: the answer and the copy of the second list.
struct ExitArgs {
    // The pointers are used only while the exit runs. The second list is passed as a pointer to
    // its number, so an exit can change the elements or put another list in its place.
    void* const* a;
    char* answer() const { return static_cast<char*>(a[5]); }
    int* second_list() const { return static_cast<int*>(a[4]); }
};
using Exit = std::function<void(ExitArgs)>;

// A warning is a message number reported although the call succeeds, so it stands apart from the
// error number; 0 means that no message is expected.
struct Case {
    const char* what;
    Exit exit;  // empty: no exit
    int rc, ier;
    std::vector<std::string> listb;  // as it comes back
    int warning;
};

// Keeps the list itself and replaces its elements, so the count changes but the element width does
// not.
void refill(int* list, const std::vector<std::string>& v) {
    int ier = 0;
    gusemp(list, &ier);
    for (const auto& s : v) {
        int pos = 0;
        guspus(list, id(s).data(), &pos, &ier);
    }
}

TEST(PartWriteExit, AnswersAndListChanges) {
    const std::vector<std::string> kept{id("B1"), id("B2")};
    // The caller's list holds two elements. Two new ones are taken over; three, or two of 16
    // bytes, are dropped with warning 101050. An empty or freed list also leaves B1 and B2, but
    // without a message.
    const Case cases[] = {
        {"no exit", {}, 0, 0, kept, 0},
        {"accepted unchanged", [](ExitArgs) {}, 0, 0, kept, 0},
        {"refused", [](ExitArgs x) { std::memcpy(x.answer(), "NO ", 3); }, 1, 101046, kept, 0},
        // The answer is read in full: a third letter other than S refuses.
        {"answered YEP", [](ExitArgs x) { std::memcpy(x.answer(), "YEP", 3); }, 1, 101046, kept, 0},
        {"changed", [](ExitArgs x) { refill(x.second_list(), {"N1", "N2"}); }, 0, 0, {id("N1"), id("N2")}, 0},
        {"emptied", [](ExitArgs x) { refill(x.second_list(), {}); }, 0, 0, kept, 0},
        {"grown", [](ExitArgs x) { refill(x.second_list(), {"N1", "N2", "N3"}); }, 0, 0, kept, 101050},
        // A list of wider elements would have the caller read past its own buffers.
        {"replaced by wider elements",
         [](ExitArgs x) {
             // The new list has two elements like the old one, so only their width of 16 can be
             // the reason for turning it down.
             int ier = 0, pos = 0;
             const int wide = 16;
             gusend(x.second_list(), &ier);
             gusini(&wide, x.second_list(), &ier);
             for (const char* e : {"N1              ", "N2              "}) guspus(x.second_list(), e, &pos, &ier);
         },
         0, 0, kept, 101050},
        {"freed",
         [](ExitArgs x) {
             int ier = 0;
             gusend(x.second_list(), &ier);
             *x.second_list() = 0;
         },
         0, 0, kept, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the exit of the previous case, which the case without an exit depends on.
        host::reset_user_exits();
        if (c.exit) host::set_user_exit(kExitPartWrite, [&](int, void* const* a) { c.exit(ExitArgs{a}); });
        int lista = id_stack({"A1"}), listb = id_stack({"B1", "B2"}), ier = -1;
        // Counted once the caller's two lists exist, so an equal count after the call means that
        // no copy is left over, even where the exit freed or replaced its copy.
        const std::size_t lists = host::live_lists();
        std::vector<std::string> lines;
        // The sink writes to a vector local to this pass, so the old one is restored right after
        // the call.
        auto old = host::set_message_sink([&](std::string_view l) { lines.emplace_back(l); });
        const int num = 4;
        EXPECT_EQ(prwr(nullptr, nullptr, "PART1   ", &num, &lista, &listb, &ier, 8), c.rc);
        host::set_message_sink(old);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(elements(listb), c.listb);
        EXPECT_EQ(elements(lista), (std::vector<std::string>{id("A1")}));
        EXPECT_EQ(host::live_lists(), lists) << "the copies are freed";
        if (c.warning) {
            ASSERT_FALSE(lines.empty());
            EXPECT_NE(lines.front().find("Error 101050"), std::string::npos) << lines.front();
        } else if (c.rc == 0) {
            EXPECT_TRUE(lines.empty());
        }
        guerjo();
        drop({&lista, &listb});
    }
    host::reset_user_exits();
}

TEST(PartWriteExit, ExitSeesThePartAndCopies) {
    host::set_process_values("P1", "P2", "THIRD", "P4");
    std::string process, name;
    int num = 0, seen_a = 0;
    std::vector<std::string> copy_a;
    int lista = id_stack({"A1", "A2"}), listb = id_stack({"B1"}), ier = -1;
    // Everything is copied out while the exit runs, because the routine frees its copies of the
    // lists afterwards.
    host::set_user_exit(kExitPartWrite, [&](int count, void* const* a) {
        EXPECT_EQ(count, 7);
        process.assign(static_cast<const char*>(a[0]), 8);
        name.assign(static_cast<const char*>(a[1]), 8);
        num = *static_cast<int*>(a[2]);
        seen_a = *static_cast<int*>(a[3]);
        copy_a = elements(seen_a);
    });
    const int n = 12;
    ASSERT_EQ(prwr(nullptr, nullptr, "PART1   ", &n, &lista, &listb, &ier, 8), 0) << ier;
    EXPECT_EQ(process, pad("THIRD", 8));
    EXPECT_EQ(name, pad("PART1", 8));
    EXPECT_EQ(num, 12);
    // The list number differs while the elements are equal.
    EXPECT_NE(seen_a, lista) << "the exit works on a copy";
    EXPECT_EQ(copy_a, (std::vector<std::string>{id("A1"), id("A2")}));

    // The call service failing (603): the list stays and the call succeeds.
    host::set_user_exit(kExitPartWrite, [](int, void* const* a) { refill(static_cast<int*>(a[4]), {"N1"}); });
    // The exit's single element would fit the caller's list of one, so B1 can stay only because of
    // the failing service.
    host::journal::fail("GULMCS", 1);
    ASSERT_EQ(prwr(nullptr, nullptr, "PART1   ", &n, &lista, &listb, &ier, 8), 0) << ier;
    EXPECT_EQ(elements(listb), (std::vector<std::string>{id("B1")}));
    host::reset_user_exits();
    host::set_process_values("VLKHOST", "BATCH", "VLK", "");
    drop({&lista, &listb});
}

}  // namespace
