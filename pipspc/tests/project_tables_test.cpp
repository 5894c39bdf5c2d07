// Project tables of the process set-up found by name, their names listed, sizes tested against
// a standard's range and reals written as texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pipspc/tests/project_fixture.h"

namespace {

using Code = host::Fixed<8>;
using Text = host::Fixed<40>;
using Names = std::vector<std::string>;

// The helpers call the routines under test as the host would, with fixed-width texts and their
// lengths after the other arguments. The object is preset to -1 and ier to -7, values no case
// expects, so an output the routine leaves unwritten fails the comparison. Each test starts from
// the project built in SetUp with the other document current, so a test that needs the set-up
// current has to select it.
class ProjectTables : public ProjectFixture {
  protected:
    int snam(const char* cls, const char* name, int* ier) {
        const Code c(cls);
        const Text n(name);
        int object = -1;
        *ier = -7;
        const int r = ptbsnam(c.data(), n.data(), &object, ier, c.size(), n.size());
        EXPECT_EQ(r, 0) << name;
        return object;
    }
    int snm2(const char* cls, const char* catalogue, const char* name, int* ier) {
        const Code c(cls);
        const Text cat(catalogue), n(name);
        int object = -1;
        *ier = -7;
        EXPECT_EQ(ptbsnm2(c.data(), cat.data(), n.data(), &object, ier, c.size(), cat.size(), n.size()), 0);
        return object;
    }
    struct InRange {
        int answer;
        std::string lower, upper;
    };
    // The bounds are passed in writable copies because ptbprjs fills in a blank bound. They are
    // handed back with the answer so that the cases can check both.
    InRange prjs(const char* standard, const char* lower, const char* upper, const char* size) {
        const Code s(standard), z(size);
        Code lo(lower), hi(upper);
        const int r = ptbprjs(s.data(), lo.data(), hi.data(), z.data(), s.size(), lo.size(), hi.size(), z.size());
        return {r, std::string(lo.text()), std::string(hi.text())};
    }
};

TEST_F(ProjectTables, TablesAreFoundByTheirWholeNameInTheCurrentDocument) {
    // A table whose name attribute has no row is passed over, also for a blank name.
    const int unnamed = make("WLDTABLE");
    table(unnamed, "PRJBNAME", {texts("NAME", {})});
    select(kDocument);
    // WELD-RULES is the beginning of WELD-RULES-2, so a comparison by prefix or by the first 8
    // characters would mix up the two. A name also has to belong to the class asked for:
    // SHOP-RULES is found as SFTABLE but not as BRTABLE.
    struct Case {
        const char* cls;
        const char* name;
        int object;
    } cases[] = {{"WLDTABLE", "WELD-RULES", p_.weld},
                 {"WLDTABLE", "WELD-RULES-2", p_.weld2},
                 {"WLDTABLE", "WELD-RULES-3", 0},
                 {"WLDTABLE", "", 0},
                 {"SFTABLE", "WELD-RULES", 0},
                 {"SFTABLE", "SHOP-RULES", p_.sfab},
                 {"BRTABLE", "SHOP-RULES", 0}};
    for (const Case& c : cases) {
        int ier = 0;
        EXPECT_EQ(snam(c.cls, c.name, &ier), c.object) << c.cls << " " << c.name;
        // A miss of ptbsnam leaves ier at 0, so only the object number 0 tells the caller that
        // nothing was found. ptbsnm2 differs and reports a miss with ier 1.
        EXPECT_EQ(ier, 0) << c.name;
    }
    // The caller must have made the set-up current.
    select(kOtherDocument);
    int ier = 0;
    EXPECT_EQ(snam("WLDTABLE", "WELD-RULES", &ier), 0);
    EXPECT_EQ(ier, 0);
}

TEST_F(ProjectTables, CatalogueTablesNeedBothNames) {
    select(kDocument);
    // A second FUNC-A in another catalogue: the table name alone no longer decides, and each
    // catalogue must lead to its own object.
    const int other = project_table("FNCTABLE", "FUNC-A", "CAT-B");
    struct Case {
        const char* catalogue;
        const char* name;
        int object, ier;
    } cases[] = {{"CAT-A", "FUNC-A", p_.functions, 0},
                 {"CAT-B", "FUNC-A", other, 0},
                 {"CAT-A", "FUNC-B", 0, 1},
                 {"CAT-A ONE", "FUNC-A", 0, 1}};
    for (const Case& c : cases) {
        int ier = 0;
        EXPECT_EQ(snm2("FNCTABLE", c.catalogue, c.name, &ier), c.object) << c.catalogue << " " << c.name;
        EXPECT_EQ(ier, c.ier) << c.catalogue << " " << c.name;
    }
    int ier = 0;
    EXPECT_EQ(snm2("BRTABLE", "CAT-A", "FUNC-A", &ier), 0);
    EXPECT_EQ(ier, 1);
}

TEST_F(ProjectTables, SearchFailuresFreeTheListsAndKeepTheHostsCode) {
    select(kDocument);
    // WELD-RULES-2 is the second weld table made, so the search reads more than one name. The
    // failure is put first on the opening read and then on the one after it, when the search is
    // already under way.
    for (int nth : {1, 2}) {
        host::journal::fail("GTBRAE", 333, nth);
        int ier = 0, object = -1;
        const Code c("WLDTABLE");
        const Text n("WELD-RULES-2");
        EXPECT_EQ(ptbsnam(c.data(), n.data(), &object, &ier, c.size(), n.size()), 1);
        EXPECT_EQ(ier, 333);
        EXPECT_EQ(object, 0);
        host::journal::fail("GJ0ESX", 334);
        const Text cat("CAT-A"), f("FUNC-A");
        // The temporary Code lives until the end of the whole expression, so its data pointer
        // stays valid during the call.
        EXPECT_EQ(ptbsnm2(Code("FNCTABLE").data(), cat.data(), f.data(), &object, &ier, 8, 40, 40), 1);
        EXPECT_EQ(ier, 334);
        host::journal::reset();
    }
}

TEST_F(ProjectTables, TableNamesOfAClassInTheProcessSetup) {
    const int nameless = make("WLDTABLE");  // no name attribute: adds nothing
    (void)nameless;
    int names = -1, ier = -7;
    // The class goes in without a length, so the literal must supply all 8 characters itself; this
    // is why "BRTABLE " below carries a blank. Unlike ptbsnam, this routine reaches the set-up by
    // itself while another document is current, and puts that document back.
    EXPECT_EQ(ptbtnam("WLDTABLE", &names, &ier), 0);
    // The list belongs to the caller. keep notes it for release in TearDown, so it is freed even
    // when a later check fails.
    keep(names);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(list_texts(names), (Names{"WELD-RULES", "WELD-RULES-2"}));
    EXPECT_EQ(current(), kOtherDocument);

    EXPECT_EQ(ptbtnam("BRTABLE ", &names, &ier), 0);
    // A class without tables gives no list at all rather than an empty one: the handle is 0 and
    // ier is 1, while the result stays 0.
    EXPECT_EQ(names, 0);
    EXPECT_EQ(ier, 1);

    project_table("FNCTABLE", "FUNC-C", "CAT-A");
    project_table("FNCTABLE", "FUNC-D", "CAT-B");
    const Text cat("CAT-A"), none("CAT-Z");
    EXPECT_EQ(ptbtnm2("FNCTABLE", cat.data(), &names, &ier, cat.size()), 0);
    keep(names);
    EXPECT_EQ(ier, 0);
    // Names come in the order the tables were made, and FUNC-D is left out because its catalogue
    // is CAT-B.
    EXPECT_EQ(list_texts(names), (Names{"FUNC-A", "FUNC-C"}));
    EXPECT_EQ(ptbtnm2("FNCTABLE", none.data(), &names, &ier, none.size()), 0);
    EXPECT_EQ(names, 0);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(ptbtnm2("BRTABLE ", cat.data(), &names, &ier, cat.size()), 0);
    EXPECT_EQ(names, 0);
    EXPECT_EQ(ier, 1);
}

TEST_F(ProjectTables, ANameListHalfBuiltIsNeverHandedBack) {
    for (const char* routine : {"PSURSD", "GTBRAE", "GUSPUS"}) {
        // With GTBRAE the second call fails, after a first name was read. The std::string makes
        // this a comparison of characters; two const char pointers would be compared by address.
        host::journal::fail(routine, 99, routine == std::string("GTBRAE") ? 2 : 1);
        int names = -1, ier = 0;
        EXPECT_EQ(ptbtnam("WLDTABLE", &names, &ier), 1) << routine;
        EXPECT_EQ(names, 0) << routine;
        EXPECT_EQ(ier, 99) << routine;
        host::journal::reset();
        host::journal::fail(routine, 98);
        const Text cat("CAT-A");
        EXPECT_EQ(ptbtnm2("FNCTABLE", cat.data(), &names, &ier, cat.size()), 1) << routine;
        EXPECT_EQ(names, 0) << routine;
        EXPECT_EQ(ier, 98) << routine;
        host::journal::reset();
    }
}

TEST_F(ProjectTables, SizesInARangeOfTheStandard) {
    // The sizes of STDA run S015, S020, S025, S050, S100. The walk goes from the lower bound
    // towards the upper: for S020 to S050 it meets S025 and answers 1. Blank bounds become the
    // first and last size, S015 and S100, but stay blank when the size is blank too. An unknown
    // lower bound such as S999 answers 0 and is handed back unchanged.
    struct Case {
        const char *lower, *upper, *size;
        int answer;
        const char *lower_after, *upper_after;
    } cases[] = {
        {"S020", "S050", "S025", 1, "S020", "S050"},
        {"S020", "S050", "S050", 1, "S020", "S050"},
        {"S020", "S050", "S100", 0, "S020", "S050"},
        {"S020", "S050", "S015", 0, "S020", "S050"},
        {"", "", "S100", 1, "S015", "S100"},
        {"", "", "S020", 1, "S015", "S100"},
        {"", "", "", 1, "", ""},
        {"S050", "S050", "S025", 0, "S050", "S050"},
        {"S999", "S100", "S050", 0, "S999", "S100"},
        // The upper bound before the lower: nothing stops the walk after the lower bound.
        {"S050", "S020", "S100", 1, "S050", "S020"},
        {"S050", "S020", "S025", 0, "S050", "S020"},
        // The lower bound in the last place leaves no room.
        {"S100", "", "S050", 0, "S100", "S100"},
        {"S025", "", "S100", 1, "S025", "S100"},
    };
    for (const Case& c : cases) {
        const InRange r = prjs("STDA", c.lower, c.upper, c.size);
        EXPECT_EQ(r.answer, c.answer) << c.lower << "-" << c.upper << " " << c.size;
        EXPECT_EQ(r.lower, c.lower_after) << c.lower << "-" << c.upper << " " << c.size;
        EXPECT_EQ(r.upper, c.upper_after) << c.lower << "-" << c.upper << " " << c.size;
    }
    // The bounds decide before the standard is asked for.
    EXPECT_EQ(prjs("NOSUCH", "S020", "S050", "S050").answer, 1);
    // S050 equals a bound and needs no table, but S025 lies between the bounds, so the unknown
    // standard makes the answer 0.
    EXPECT_EQ(prjs("NOSUCH", "S020", "S050", "S025").answer, 0);
    host::journal::fail("GTBRAE", 12);
    // ptbprjs has no error argument, so a failed read shows only as the answer 0, for a size that
    // otherwise gives 1.
    EXPECT_EQ(prjs("STDA", "S020", "S050", "S025").answer, 0);
}

TEST_F(ProjectTables, RealsAsTextsOfAWidth) {
    const int reals = real_list({1.5, -2.25, 123456789012.0});
    char work[20];
    int width = 16, texts = -1;
    EXPECT_EQ(ptbr2c(&reals, work, &width, &texts, sizeof work), 0);
    keep(texts);
    // Four decimals are written right-aligned in 16 characters. 123456789012.0000 would need 17,
    // so its text is filled with asterisks.
    EXPECT_EQ(list_texts(texts), (Names{"          1.5000", "         -2.2500", "****************"}));

    // A negative width is made positive; each text is the first characters of the work area.
    width = -12;
    EXPECT_EQ(ptbr2c(&reals, work, &width, &texts, sizeof work), 0);
    keep(texts);
    EXPECT_EQ(width, 12);
    int size = 0, count = 0, ier = 0;
    ASSERT_EQ(gusinf(&texts, &size, &count, &ier), 0);
    EXPECT_EQ(size, 12);
    // The 16-character text is cut rather than formatted anew: 1.5 has ten blanks before "1.5000",
    // and the first 12 characters end after the point.
    EXPECT_EQ(list_texts(texts), (Names{"          1.", "         -2.", "************"}));
}

TEST_F(ProjectTables, TheProcessSetupBracketPutsTheDocumentBack) {
    {
        pipspc::ProcessSetup setup;
        int ier = 0;
        ASSERT_EQ(setup.open(&ier), 0);
        EXPECT_EQ(current(), kDocument);
    }
    EXPECT_EQ(current(), kOtherDocument);
    host::journal::fail("PSUSSM", 7);
    pipspc::ProcessSetup setup;
    int ier = 0;
    EXPECT_EQ(setup.open(&ier), 1);
    EXPECT_EQ(ier, 7);
    // The bracket is still in scope here, so the document is unchanged because open failed, not
    // because a destructor put it back.
    EXPECT_EQ(current(), kOtherDocument);
}

}  // namespace
