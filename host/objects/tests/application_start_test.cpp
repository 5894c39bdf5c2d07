// The start of the object layer and the ship-structure objects for an application's tools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/application_start.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"

namespace objects = host::objects;

namespace {

// Reads a list of names into strings without trimming them, so expected values must carry their
// padding, as "SHARED  " does.
std::vector<std::string> names_of(int list) {
    std::vector<std::string> out;
    int size = 0, count = 0, ier = 0;
    gusinf(&list, &size, &count, &ier);
    for (int i = 1; i <= count; ++i) {
        // gusrea is given no buffer length, so the string is first made as long as the list's
        // entries.
        std::string n(std::size_t(size), ' ');
        gusrea(&list, &i, n.data(), &ier);
        out.push_back(n);
    }
    return out;
}

class ApplicationStart : public ::testing::Test {
protected:
    void SetUp() override {
        host::model::clear_all();
        host::model::put(1, host::model::make_model(1e5, 1.0));
        objects::clear();
        // Counted after the clearing, as the level to which each test must bring the number of
        // lists back.
        lists_ = host::host_storage_counts().lists;
    }
    void TearDown() override {
        // Compared before anything is cleared, so that a list a test forgot to release shows up
        // here.
        EXPECT_EQ(host::host_storage_counts().lists, lists_);
        guerjo();
        objects::clear();
        host::model::clear_all();
    }
    long lists_ = 0;
};

TEST_F(ApplicationStart, TheSetupsAndRightOfAnApplicationComeInTwoNewLists) {
    const int model = 1;
    int ier = 0, list1 = 0, list2 = 0;
    objects::declare_setups("PNX", {"HULLPRVT", "SHIPPUBL"});
    // The model has to be opened for work first; without this call gj0srm refuses, as the next
    // test shows.
    ASSERT_EQ(gj0wce(&model, &ier), 0);
    ASSERT_EQ(gj0srm(&model, "APPLICAT", "PNX", "SHARED", &list1, &list2, &ier, 8, 3, 6), 0);
    EXPECT_EQ(names_of(list1), (std::vector<std::string>{"HULLPRVT", "SHIPPUBL"}));
    EXPECT_EQ(names_of(list2), std::vector<std::string>{"SHARED  "});
    // Both lists were created for the caller, who must release them, or the count in TearDown
    // fails.
    gusend(&list1, &ier);
    gusend(&list2, &ier);
    EXPECT_EQ(gj7trac(&model, &ier), 0);
}

TEST_F(ApplicationStart, AModelNotOpenForWorkIsRefused) {
    const int model = 1;
    int ier = 0, list1 = 0, list2 = 0;
    EXPECT_EQ(gj0srm(&model, "APPLICAT", "PNX", "SHARED", &list1, &list2, &ier, 8, 3, 6), 1);
    EXPECT_EQ(ier, objects::err::kNoModel);
    // A refused call hands out no list, so there is nothing to release.
    EXPECT_EQ(list1 + list2, 0);
    EXPECT_EQ(gj7trac(&model, &ier), 1);
}

TEST_F(ApplicationStart, TheShipStructureStartLeavesTheCodeOfItsWorkArea) {
    const int number = 1, none = 0;
    int ier = 0;
    // Both calls return 1, so the error code alone tells them apart: model 1 is refused because of
    // the existing area, number 0 because it is no model.
    EXPECT_EQ(gj7init(&number, &ier), 1);
    EXPECT_EQ(ier, host::err::kAreaExists);
    EXPECT_EQ(gj7init(&none, &ier), 1);
    EXPECT_EQ(ier, objects::err::kNoModel);
}

}  // namespace
