// The list of linked libraries, collected from the host's model-link service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmdict/dmdict.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "pdqryobj/library_list.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/module_areas.h"

namespace {

namespace journal = host::journal;
using pdqtest::mlib;

// The list as the loaded module holds it.
pdqry::LibraryList& module_list() {
    static auto list =
        reinterpret_cast<pdqry::LibraryList& (*)()>(pdqrytest::module_symbol("_ZN5pdqry12library_listEv"));
    return list();
}

// The list the module holds, each name without its trailing blanks.
std::vector<std::string> listed() {
    std::vector<std::string> out;
    const pdqry::LibraryList& l = module_list();
    for (int i = 1; i <= l.count; ++i) out.emplace_back(host::rtrim(pdqry::library_name(l, i)));
    return out;
}

class LibraryList : public ::testing::Test {
protected:
    void SetUp() override {
        journal::reset();
        host::dmdict::reset();
        // Not counting the list an earlier test left, which the next call frees.
        tables_ = host::host_storage_counts().tables - (module_list().handle != 0 ? 1 : 0);
    }
    void TearDown() override {
        journal::reset();
        host::dmdict::reset();
    }
    std::size_t tables_ = 0;
};

TEST_F(LibraryList, TheServiceNamesInItsOrder) {
    const std::vector<std::string> many{"LIB.ONE", "LIB.TWO", "LIB'S", std::string(44, 'L'), "LIB.FIVE"};
    for (const std::vector<std::string>& libraries : {std::vector<std::string>{}, {"LIB.ONE"}, many}) {
        SCOPED_TRACE(libraries.size());
        host::dmdict::set_libraries(libraries);
        int ier = -1;
        ASSERT_EQ(mlib(&ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(listed(), libraries);
        // One table for a list of names, none for an empty list; an earlier list is freed.
        EXPECT_EQ(host::host_storage_counts().tables, tables_ + (libraries.empty() ? 0 : 1));
        EXPECT_EQ(module_list().handle != 0, !libraries.empty());
    }
}

TEST_F(LibraryList, FailuresLeaveAnEmptyListAndFreeIt) {
    struct Case {
        const char* routine;
        int nth, ier;
    };
    for (const Case& c : {Case{"DMJLNK", 1, 5}, Case{"DMJLNK", 3, 5}, Case{"ALTES", 1, 30190},
                          Case{"ALTES", 2, 30190}, Case{"CRKTAS", 2, 5}}) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.nth));
        host::dmdict::set_libraries({"A", "B", "C"});
        journal::fail(c.routine, 91, c.nth);
        int ier = -1;
        EXPECT_EQ(mlib(&ier), 1);
        journal::reset();
        EXPECT_EQ(ier, c.ier);
        EXPECT_TRUE(listed().empty());
        EXPECT_EQ(module_list().handle, 0);
        EXPECT_EQ(host::host_storage_counts().tables, tables_);
        ASSERT_EQ(mlib(&ier), 0) << ier;
        EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B", "C"}));
    }
}

}  // namespace
