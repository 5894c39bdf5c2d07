// The saved model file: writing, reading back, and what bad files get.
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kxelib/dof/dof_int.h"
#include "kxelib/mda/mda_dbg.h"
#include "kxelib/mda/mda_dir_int.h"
#include "kxelib/mda/tests/store_fixture.h"

namespace {
using namespace tst;

// Taken from the path the compiler was given, so the fixture files are read from the source tree,
// which has to be there when the test runs. If that path is relative, it depends on the working
// directory.
const std::filesystem::path kHere = std::filesystem::path(__FILE__).parent_path();

// Reads in binary, so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, so a test should assert the save before it compares what was written.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void Spit(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every visit of an entity's walk as text: code, count and the element values (doubles by
// their bits, references by entity number), so that two entities compare field by field.
std::vector<std::string>* gVisits = nullptr;
// Appends one line for each visit to *gVisits, which must point to a live vector. The lines
// compare across models because they hold no addresses: strings go in as text and references as
// bare entity numbers.
KXX_CODE RecordSavedModel(void*, MDA_COUNT count, int code, void* address, const DDF_FIELD* field) {
    std::ostringstream line;
    line << code << ' ' << count;
    if (field != nullptr && address != nullptr && code >= DDF_SHORT && code <= MDA_WALK_COUNT) {
        const std::size_t esize = ddf__ElementSize(field);
        const auto* at = static_cast<const unsigned char*>(address);
        for (MDA_COUNT i = 0; i < count; ++i, at += esize) {
            line << ' ';
            if (code == DDF_VSTRING) {
                const char* text = nullptr;
                std::memcpy(&text, at, sizeof text);
                line << (text ? '"' + std::string(text) + '"' : "null");
            } else if (code == DDF_PTR) {
                MDA_PTR ref;
                std::memcpy(&ref, at, sizeof ref);
                // Drops the model part, so 1:3 in the saved model and 2:3 in the restored one both
                // give 3.
                line << mda_PtrNumber(ref);
            } else {
                // Bytes in memory order show a difference that decimal text might round away; the
                // double 1.0 gives 0.0.0.0.0.0.f0.3f. on a little-endian machine.
                for (std::size_t b = 0; b < esize; ++b) line << std::hex << int(at[b]) << '.';
            }
        }
    }
    if (code == MDA_WALK_BEGIN_UNION && address != nullptr)
        line << " sel " << *static_cast<const std::uint16_t*>(address);
    gVisits->push_back(line.str());
    return 0;
}

// New and Done bracket the filling of an entity, Populate makes a model with all the field kinds,
// and Fields turns an entity into text for comparison after a restore. A saved file contains its
// model's number, so tests that compare whole files depend on the order in which they make models:
// the first in a test is 1, the next 2.
class SavedModelTest : public StoreTest {
  protected:
    std::string Path(const char* name) const { return tmp_ + "/" + name; }

    std::vector<std::string> Fields(MDA_PTR ptr) {
        std::vector<std::string> visits;
        // Points at a local vector, so it is valid only until Fields returns; another walk with
        // RecordSavedModel has to set gVisits again first.
        gVisits = &visits;
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, ptr, &e), 0);
        mda_TraverseEntity(0, e, RecordSavedModel);
        mda_UnlockEntity(0, ptr);
        return visits;
    }
    template <typename T>
    T* New(int model, MDA_TF tf, MDA_PTR* ptr) {
        void* e = nullptr;
        EXPECT_EQ(mda_AllocateEntity2(0, model, tf, &e, ptr), 0);
        return static_cast<T*>(e);
    }
    void Done(MDA_PTR ptr) { EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr), 0); }
    // Directory blocks of a model with storage of their own.
    static int OwnDirectoryBlocks(int model) {
        const MDA_MODEL& m = mda__Model[model];
        int own = 0;
        // last_covered is an entity number, so the block it falls in is included. Blocks that
        // mda__IsReservedBlock accepts are shared by stretches of reserved numbers and are not
        // counted as storage of this model.
        for (int b = 0; b <= m.last_covered / kMdaDirBlock; ++b)
            own += mda__IsReservedBlock(m.directory[b]) ? 0 : 1;
        return own;
    }

    // A model holding every kind of field: references, arrays, structures, unions,
    // sub-entities, strings with quotes, UNSIZED arrays and a skipped entity number.
    std::vector<MDA_PTR> Populate(int model) {
        // In an empty model the numbers come out as p1 = 1, gone = 2, p2 = 3, c = 4, b = 5 and bag
        // = 6. Tests rely on them: number 2 is the gap, and the returned list holds the five
        // entities that remain.
        MDA_PTR p1, p2, c, b, bag, gone;
        auto* pt = New<Point>(model, kPoint, &p1);
        pt->xyz[0] = 1.0;
        pt->xyz[1] = -0.1;
        pt->xyz[2] = 1e20;
        pt->tag = -7;
        Done(p1);
        New<Point>(model, kPoint, &gone);
        Done(gone);
        auto* p = New<Point>(model, kPoint, &p2);
        p->ref = p1;
        p->xyz[2] = 123456.789;
        Done(p2);

        auto* cv = New<Curve>(model, kCurve, &c);
        // The count goes in before the allocating walk, which sizes the arrays from it. With ncoef
        // 2 the code below uses 8 coefs, 2 refs and the second row of grid.
        cv->ncoef = 2;
        mda_TraverseEntity(
            MDA_WALK_ALLOCATE, cv,
            [](void*, MDA_COUNT, int, void*, const DDF_FIELD*) -> KXX_CODE { return 0; });
        for (int i = 0; i < 8; ++i) cv->coefs[i] = i * 0.25 - 1;
        cv->refs[0] = p1;
        cv->refs[1] = p2;
        cv->grid[1][2] = 2.5;
        cv->flags = -3;
        std::strcpy(cv->label, "lbl\"x\\");
        mda_Strdup(0, cv, "say \"hi\" \\o/", &cv->name);
        Done(c);

        auto* bd = New<Body>(model, kBody, &b);
        bd->nfaces = 2;
        mda_TraverseEntity(
            MDA_WALK_ALLOCATE, bd,
            [](void*, MDA_COUNT, int, void*, const DDF_FIELD*) -> KXX_CODE { return 0; });
        bd->faces[0] = {0.5, c, nullptr};
        bd->faces[1].area = 100.0;
        mda_Strdup(0, bd, "second", &bd->faces[1].note);
        bd->shape.selector = 2;
        bd->shape.pair = {4, 5};
        bd->sub = {9, 1e-5};
        bd->c = -2;
        bd->f = 0.1f;
        Done(b);

        auto* bg = New<Bag>(model, kBag, &bag);
        // No count is set for vals or items; the length comes from the block that mda_Malloc hands
        // out. The saved text shows it: the two items are written as 2,1,3.75,0,42, which is the
        // count and then the selector and value of each.
        mda_Malloc(0, bg, 3 * sizeof(double), &bg->vals);
        bg->vals[0] = 2.5;
        bg->vals[1] = 100.0;
        bg->vals[2] = 1e-5;
        mda_Malloc(0, bg, 2 * sizeof(Item), &bg->items);
        bg->items[0].selector = 1;
        bg->items[0].d = 3.75;
        bg->items[1].selector = 0;
        bg->items[1].i = 42;
        Done(bag);
        EXPECT_EQ(mda__FreePtr(2, gone), 0);  // last, so that its number is not issued again
        return {p1, p2, c, b, bag};
    }
};

TEST_F(SavedModelTest, RoundTripIntoAnEmptyModelKeepsEveryField) {
    const int a = NewModel(MDA_MEMORY_ONLY, true);
    const std::vector<MDA_PTR> ptrs = Populate(a);
    ASSERT_EQ(mda_SaveModel(0, Path("a.sav").c_str(), 1, &a), 0);

    const int b = NewModel(0, false);  // paged, without back pointers of its own
    ASSERT_EQ(mda_RestoreModel(0, Path("a.sav").c_str(), 1, &b), 0);
    for (MDA_PTR p : ptrs) {
        const MDA_PTR q = mda_MakePtr(b, mda_PtrNumber(p));
        EXPECT_EQ(Fields(p), Fields(q)) << "entity " << mda_PtrNumber(p);
    }
    // The skipped number stays reserved; the restored model keeps back pointers.
    EXPECT_EQ(Entry(mda_MakePtr(b, 2))->status, MDA_RESERVED);
    std::int32_t parents = 0;
    mda_GetParentCount(0, mda_MakePtr(b, 1), &parents);
    EXPECT_EQ(parents, 2);  // the second point's reference and the curve's first
    EXPECT_EQ(mda__Model[b].entity_count, 5);

    ASSERT_EQ(mda_SaveModel(0, Path("b.sav").c_str(), 1, &b), 0);
    std::string again = Slurp(Path("b.sav"));
    // The second file differs from the first by its model number, 2 instead of 1, in the header,
    // the trailer and the references. These edits undo that, so the comparison at the end covers
    // the rest byte for byte.
    again.replace(again.find("BEGIN_MODEL 2"), 13, "BEGIN_MODEL 1");
    again.replace(again.find("END_MODEL 2"), 11, "END_MODEL 1");
    std::string first = Slurp(Path("a.sav"));
    for (std::size_t at = 0; (at = again.find("2:", at)) != std::string::npos; ++at) {
        // Only a 2: that starts a reference is changed. The character before it must be a
        // separator, so a longer number that ends in 2 is left alone.
        if (at > 0 && (again[at - 1] == ',' || again[at - 1] == '(' || again[at - 1] == ' '))
            again[at] = '1';
    }
    EXPECT_EQ(first, again);
}

TEST_F(SavedModelTest, FixtureRestoresAndSavesByteForByte) {
    const std::string fixture = (kHere / "fixtures" / "model.sav").string();
    const int model = NewModel(MDA_MEMORY_ONLY);
    // The header and the references carry the model's number, so the output can match only while
    // this model has the number written in the fixture; making another model before it would break
    // the comparison.
    ASSERT_EQ(mda_RestoreModel(0, fixture.c_str(), 1, &model), 0);
    ASSERT_EQ(mda_SaveModel(0, Path("out.sav").c_str(), 1, &model), 0);
    EXPECT_EQ(Slurp(Path("out.sav")), Slurp(fixture));
}

TEST_F(SavedModelTest, ValuesAreWrittenInTheirTextForms) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    Populate(model);
    ASSERT_EQ(mda_SaveModel(0, Path("v.sav").c_str(), 1, &model), 0);
    const std::string text = Slurp(Path("v.sav"));
    // A whole double keeps its .0, a null reference is NULL, 1e20 and 1e-5 use an exponent with 15
    // decimals, and 0.1f is written by its value as a double, 0.1000000014901161. Quotes and
    // backslashes inside strings are escaped.
    for (const char* expected :
         {"BEGIN_MODEL 1 tst 3 1\n", "#1 = tst_point(1.0,-0.1,1.000000000000000e+20,-7,NULL);",
          "123456.789", "2.5,100.0,1.000000000000000e-05", "\n   \"say \\\"hi\\\" \\\\o/\"",
          "\n   \"lbl\\\"x\\\\\"", "0.1000000014901161", "2,1,3.75,0,42", ",-2,", "END_MODEL 1\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("#2 ="), std::string::npos);  // deleted entities are not written
}

TEST_F(SavedModelTest, EmptyModelAndExistingFiles) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    ASSERT_EQ(mda_SaveModel(0, Path("e.sav").c_str(), 1, &model), 0);
    // The header holds the model number, the dictionary name, its version and its release. The
    // tests further down change the last three one at a time to see a file refused or warned
    // about.
    EXPECT_EQ(Slurp(Path("e.sav")), "BEGIN_MODEL 1 tst 3 1\nEND_MODEL 1\n");
    Spit(Path("keep.sav"), "precious");
    EXPECT_EQ(mda_SaveModel(0, Path("keep.sav").c_str(), 1, &model), MDA_FILE_EXISTS);
    EXPECT_EQ(Slurp(Path("keep.sav")), "precious");
    EXPECT_EQ(mda_SaveModel(MDA_SM_OVERWRITE, Path("keep.sav").c_str(), 1, &model), 0);
    EXPECT_EQ(Slurp(Path("keep.sav")), "BEGIN_MODEL 1 tst 3 1\nEND_MODEL 1\n");
    EXPECT_EQ(mda_SaveModel(MDA_SM_NOTHING, Path("none.sav").c_str(), 1, &model), 0);
    EXPECT_FALSE(std::filesystem::exists(Path("none.sav")));
}

TEST_F(SavedModelTest, SaveEntitiesWritesWhatTheyReach) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    MDA_PTR a, b, c, d, other;
    New<Point>(model, kPoint, &d);
    Done(d);
    New<Point>(model, kPoint, &other);
    Done(other);
    New<Point>(model, kPoint, &c)->ref = d;
    Done(c);
    New<Point>(model, kPoint, &b);
    Done(b);
    New<Point>(model, kPoint, &a)->ref = c;
    Done(a);
    // The numbers run d = 1, other = 2, c = 3, b = 4, a = 5. From a the save follows c to d, so 1,
    // 3, 4 and 5 are written in ascending order, although a is chosen before b, and 2 is left out
    // because nothing chosen leads to it.
    const MDA_PTR chosen[] = {a, b};
    ASSERT_EQ(mda_SaveEntities(0, Path("s.sav").c_str(), 2, chosen), 0);
    const std::string text = Slurp(Path("s.sav"));
    std::vector<std::size_t> at;
    for (MDA_PTR p : {d, c, b, a})
        at.push_back(text.find("#" + std::to_string(mda_PtrNumber(p)) + " ="));
    for (std::size_t i = 0; i < at.size(); ++i) {
        // Has to come before the comparison: npos is the largest size_t, so a missing last record
        // would pass the less-than check.
        ASSERT_NE(at[i], std::string::npos);
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]);
        }
    }
    EXPECT_EQ(text.find("#" + std::to_string(mda_PtrNumber(other)) + " ="), std::string::npos);
    EXPECT_EQ(mda__SMTree, nullptr);
}

// An entity whose change is still to be written, in a paged model whose paging file refuses
// writes: the save's release of it fails, and that is a clean-up failure of the save.
TEST_F(SavedModelTest, SaveEntitiesReportsAFailedReleaseAsCleanupError) {
    const int model = NewModel();  // paged
    ASSERT_NE(mda__Model[model].paging, nullptr);
    MDA_PTR p;
    New<Point>(model, kPoint, &p)->tag = 5;
    Done(p);
    // The status bit makes the release write the entity to the paging file, and the read-only
    // option makes that write fail. The save is then given up: the caller gets KXX_CLEANUP_ERR and
    // no file remains.
    Entry(p)->status |= MDA_MODIFIED;
    mda__Model[model].paging->options |= DOF_READONLY;
    EXPECT_EQ(mda_SaveEntities(0, Path("c.sav").c_str(), 1, &p), KXX_CLEANUP_ERR);
    EXPECT_EQ(mpm__LastError, KXX_CLEANUP_ERR);
    EXPECT_EQ(mda__SMTree, nullptr);
    EXPECT_FALSE(std::filesystem::exists(Path("c.sav")));
    mda__Model[model].paging->options &= ~DOF_READONLY;
}

TEST_F(SavedModelTest, ReferenceIntoAnotherModelIsWrittenNull) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    const int elsewhere = NewModel(MDA_MEMORY_ONLY);
    MDA_PTR far, near;
    New<Point>(elsewhere, kPoint, &far);
    Done(far);
    New<Point>(model, kPoint, &near)->ref = far;
    Done(near);
    ASSERT_EQ(mda_SaveModel(0, Path("x.sav").c_str(), 1, &model), 0);
    EXPECT_NE(Slurp(Path("x.sav")).find(",NULL);"), std::string::npos);
    // The lost reference does not fail the save, which returns 0; it shows in mpm__LastError and
    // as NULL in the file.
    EXPECT_EQ(mpm__LastError, MDA_CROSS_MODEL_PTR);
}

TEST_F(SavedModelTest, RecordsInAnyOrderAndOtherLinesIgnored) {
    // Record 4 comes first and refers to number 1 before that record is read, so a reference
    // cannot depend on its target being there already. The prefix 9 is the model number in the
    // file and is replaced by that of the target.
    Spit(Path("o.sav"),
         "BEGIN_MODEL 9 tst 3 1\n\n#4 = tst_point(0.0,0.0,0.0,4,9:1);\nnoise\n"
         "#1 = tst_point(1.0,2.0,3.0,1,NULL);\nEND_MODEL 9\n");
    const int model = NewModel(MDA_MEMORY_ONLY);
    ASSERT_EQ(mda_RestoreModel(0, Path("o.sav").c_str(), 1, &model), 0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, mda_MakePtr(model, 4), &e), 0);
    EXPECT_EQ(static_cast<Point*>(e)->ref, mda_MakePtr(model, 1));  // into the target model
    mda_UnlockEntity(0, mda_MakePtr(model, 4));
    EXPECT_EQ(Entry(mda_MakePtr(model, 2))->status, MDA_RESERVED);
    EXPECT_EQ(Entry(mda_MakePtr(model, 3))->status, MDA_RESERVED);
    EXPECT_TRUE(mda_IsValidDbptr(mda_MakePtr(model, 1)));
}

// Bad files: each gets its message, and the target is left as empty as it was found.
struct BadFile {
    // Also becomes part of the test's name, so it has to stay unique after characters other than
    // letters and digits turn into underscores: "no header" becomes no_header.
    const char* name;
    const char* text;
    KXX_CODE code;
};
// 33554432 is one above the highest entity number, 33554431, and a reference to number 0 is
// refused because a null reference is written as NULL. In the entry with a number twice the first
// record is good, so the restore has to take back an entity it has already read.
const BadFile kBadFiles[] = {
    {"empty", "", MDA_FILE_READ_ERR},
    {"no header", "#1 = tst_point(1.0,2.0,3.0,1,NULL);\n", MDA_FILE_READ_ERR},
    {"other dictionary", "BEGIN_MODEL 1 gdx 3 1\n", MDA_INCORRECT_DBNAME},
    {"other version", "BEGIN_MODEL 1 tst 4 1\n", MDA_INCORRECT_DBVERSION},
    {"unknown kind", "BEGIN_MODEL 1 tst 3 1\n#1 = tst_nothing(1);\n", MDA_UNKNOWN_NAME},
    {"truncated record", "BEGIN_MODEL 1 tst 3 1\n#1 = tst_point(1.0,2.0,\n", MDA_FILE_READ_ERR},
    {"truncated string", "BEGIN_MODEL 1 tst 3 1\n#1 = tst_curve(0,1,\n   \"abc\n",
     MDA_FILE_READ_ERR},
    {"garbled number", "BEGIN_MODEL 1 tst 3 1\n#1 = tst_point(1.0,x,3.0,1,NULL);\n",
     MDA_FILE_READ_ERR},
    {"missing separator", "BEGIN_MODEL 1 tst 3 1\n#1 = tst_point(1.0 2.0 3.0 1 NULL);\n",
     MDA_FILE_READ_ERR},
    {"number too big", "BEGIN_MODEL 1 tst 3 1\n#33554432 = tst_point(1.0,2.0,3.0,1,NULL);\n",
     MDA_FILE_READ_ERR},
    {"number twice",
     "BEGIN_MODEL 1 tst 3 1\n#1 = tst_point(1.0,2.0,3.0,1,NULL);\n"
     "#1 = tst_point(1.0,2.0,3.0,1,NULL);\n",
     MDA_PTR_ALREADY_CREATED},
    {"reference too big", "BEGIN_MODEL 1 tst 3 1\n#1 = tst_point(1.0,2.0,3.0,1,1:99999999999);\n",
     MDA_FILE_READ_ERR},
    {"negative count", "BEGIN_MODEL 1 tst 3 1\n#1 = tst_bag(-3, ,0, ,0, );\n", MDA_FILE_READ_ERR},
    {"reference to number 0", "BEGIN_MODEL 1 tst 3 1\n#1 = tst_point(1.0,2.0,3.0,1,1:0);\n",
     MDA_FILE_READ_ERR},
    {"count beyond the file", "BEGIN_MODEL 1 tst 3 1\n#1 = tst_bag(100000000, 1.0);\n",
     MDA_FILE_READ_ERR},
    {"counted values beyond the file",
     "BEGIN_MODEL 1 tst 3 1\n#1 = tst_curve(100000000,1.0,2.0);\n", MDA_FILE_READ_ERR},
    {"fixed string too long",
     "BEGIN_MODEL 1 tst 3 1\n#1 = tst_curve(0,1, ,\n   \"\", , , 0,\n   \"123456789\");\n",
     MDA_FILE_READ_ERR},
};

class BadFileTest : public SavedModelTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsRefusedAndLeavesTheModelEmpty) {
    Spit(Path("bad.sav"), GetParam().text);
    const int model = NewModel(MDA_MEMORY_ONLY, true);
    EXPECT_EQ(mda_RestoreModel(0, Path("bad.sav").c_str(), 1, &model), GetParam().code);
    EXPECT_EQ(mpm__LastError, GetParam().code);
    EXPECT_EQ(mda__Model[model].entity_count, 0);
    EXPECT_EQ(mda__Model[model].next_number, 1);
    // The model takes a good file afterwards.
    Spit(Path("good.sav"), "BEGIN_MODEL 1 tst 3 1\n#1 = tst_point(1.0,2.0,3.0,1,NULL);\n");
    EXPECT_EQ(mda_RestoreModel(0, Path("good.sav").c_str(), 1, &model), 0);
    EXPECT_EQ(mda__Model[model].entity_count, 1);
}
INSTANTIATE_TEST_SUITE_P(Files, BadFileTest, ::testing::ValuesIn(kBadFiles), [](const auto& info) {
    std::string n = info.param.name;
    // Names of parameterized tests may hold only letters, digits and underscores. The cast keeps
    // isalnum from getting a negative char, for which its behaviour is undefined.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// A model may refer to numbers it reserved without ever filling them (a reader reserves a number
// for every handle it meets, and some handles name nothing it reads). The saved file holds no
// record for them; the restore reserves them again, whether they lie between records or above the
// last one, so the restored model is the saved one and saves to the same file.
TEST_F(SavedModelTest, ReferencesToReservedNumbersComeBackReserved) {
    const std::string text =
        "BEGIN_MODEL 1 tst 3 1\n"
        "#1 = tst_point(1.0,2.0,3.0,1,1:2);\n"
        "#3 = tst_point(1.0,2.0,3.0,1,1:99);\n"
        "#4 = tst_point(1.0,2.0,3.0,1,1:33554431);\n"
        "#5 = tst_point(1.0,2.0,3.0,1,1:3);\n"
        "END_MODEL 1\n";
    Spit(Path("reserved.sav"), text);
    for (const int options : {int{MDA_MEMORY_ONLY}, 0}) {
        SCOPED_TRACE(options);
        const int model = NewModel(options, true);
        ASSERT_EQ(mda_RestoreModel(0, Path("reserved.sav").c_str(), 1, &model), 0);
        EXPECT_EQ(mda__Model[model].entity_count, 4);
        EXPECT_EQ(mda__Model[model].next_number, static_cast<std::int32_t>(kMdaNumberMask) + 1);
        // 2, 99 and the highest number are named by references; 6 and 100 are named by nothing and
        // are reserved because they lie below a higher number in use.
        for (std::uint32_t n : {2u, 6u, 99u, 100u, kMdaNumberMask}) {
            EXPECT_FALSE(mda_IsValidDbptr(mda_MakePtr(model, n))) << n;
            EXPECT_EQ(Entry(mda_MakePtr(model, n))->status, MDA_RESERVED) << n;
        }
        // The numbers skipped in bulk share the reserved directory blocks.
        EXPECT_LE(OwnDirectoryBlocks(model), 1);
        std::int32_t parents = 0;
        ASSERT_EQ(mda_GetParentCount(0, mda_MakePtr(model, 3), &parents), 0);
        EXPECT_EQ(parents, 1);

        const std::string again = Path("again.sav");
        ASSERT_EQ(mda_SaveModel(MDA_SM_OVERWRITE, again.c_str(), 1, &model), 0);
        std::string expected = text;
        for (const char* word : {"BEGIN_MODEL ", "END_MODEL "})
            expected.replace(expected.find(word), std::strlen(word) + 1,
                             word + std::to_string(model));
        const std::string prefix = "," + std::to_string(model) + ":";
        // The step goes past what was just inserted. When the model's number is 1 the replacement
        // equals the search text, and a search from the same place would find it for ever.
        for (std::size_t at = 0; (at = expected.find(",1:", at)) != std::string::npos;
             at += prefix.size())
            expected.replace(at, 3, prefix);
        EXPECT_EQ(Slurp(again), expected);
    }
}

// A high-numbered entity saved on its own from a large model comes back under its number; the
// numbers skipped before it cost no directory storage of their own.
TEST_F(SavedModelTest, HighNumbersRestoreWithoutADirectoryForTheSkippedOnes) {
    const int big = NewModel(MDA_MEMORY_ONLY);
    MDA_PTR skipped = 0;
    // Uses up 1 to 99999, so near gets 100000; the 5000 numbers reserved after it put far at
    // 105001.
    for (int n = 1; n < 100000; ++n) ASSERT_EQ(mda_ReserveEntity2(0, big, &skipped), 0);
    MDA_PTR far, near;
    New<Point>(big, kPoint, &near)->tag = 1;
    Done(near);
    for (int n = 0; n < 5000; ++n) ASSERT_EQ(mda_ReserveEntity2(0, big, &skipped), 0);
    auto* p = New<Point>(big, kPoint, &far);
    p->ref = near;
    p->tag = 2;
    Done(far);
    ASSERT_EQ(mda_SaveEntities(0, Path("one.sav").c_str(), 1, &far), 0);
    ASSERT_LT(std::filesystem::file_size(Path("one.sav")), 200u);

    const int model = NewModel(MDA_MEMORY_ONLY, true);
    ASSERT_EQ(mda_RestoreModel(0, Path("one.sav").c_str(), 1, &model), 0);
    const MDA_PTR back_far = mda_MakePtr(model, mda_PtrNumber(far));
    const MDA_PTR back_near = mda_MakePtr(model, mda_PtrNumber(near));
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, back_far, &e), 0);
    EXPECT_EQ(static_cast<Point*>(e)->ref, back_near);
    EXPECT_EQ(static_cast<Point*>(e)->tag, 2);
    mda_UnlockEntity(0, back_far);
    EXPECT_EQ(Parents(back_near), std::vector<MDA_PTR>{back_far});
    EXPECT_EQ(Entry(mda_MakePtr(model, 99999))->status, MDA_RESERVED);
    EXPECT_EQ(mda__Model[model].entity_count, 2);
    EXPECT_LE(OwnDirectoryBlocks(model), 3);  // number 0's, and one for each entity

    // A reserved number in a shared stretch still takes an entity, and new numbers follow on.
    MDA_PTR reserved = mda_MakePtr(model, 4097);
    // With MDA_USE_RESERVED the last argument also names the number to fill, here 4097. Taking one
    // number out of a shared block must not change its neighbours, hence the check of 4096.
    ASSERT_EQ(mda_AllocateEntity2(MDA_USE_RESERVED, model, kPoint, &e, &reserved), 0);
    Done(reserved);
    EXPECT_EQ(Entry(mda_MakePtr(model, 4096))->status, MDA_RESERVED);
    MDA_PTR fresh;
    New<Point>(model, kPoint, &fresh);
    Done(fresh);
    EXPECT_EQ(mda_PtrNumber(fresh), mda_PtrNumber(far) + 1);
    // So do an entity moved onto such a number and a copy entered under one.
    const MDA_PTR onto = mda_MakePtr(model, 70000);
    ASSERT_EQ(mda_ReplaceDbptr(0, fresh, onto), 0);
    EXPECT_TRUE(mda_IsValidDbptr(onto));
    void* source = nullptr;
    ASSERT_EQ(mda_LockEntity(0, onto, &source), 0);
    void* twin = nullptr;
    ASSERT_EQ(mda_DuplicateEntity2(0, model, source, &twin), 0);
    mda_UnlockEntity(0, onto);
    MDA_PTR under = mda_MakePtr(model, 90000);
    ASSERT_EQ(mda_CreateEntity(MDA_USE_RESERVED | MDA_CREATE_LOCKED, twin, &under), 0);
    Done(under);
    EXPECT_EQ(Entry(mda_MakePtr(model, 89999))->status, MDA_RESERVED);
    // near, far, and the entities at 4097, 70000 and 90000. fresh does not count on its own, since
    // it was moved to 70000.
    EXPECT_EQ(mda__Model[model].entity_count, 5);
    EXPECT_EQ(mda_DbgCheckModel(0, model), 0);
}

// The highest number there is, in a file of a few bytes, and a stretch skipped across many
// directory blocks: restored, saved again byte for byte, emptied, and filled again.
TEST_F(SavedModelTest, TheHighestNumberRestoresFromAFewBytes) {
    const std::string text =
        "BEGIN_MODEL 1 tst 3 1\n#3 = tst_point(1.0,2.0,3.0,1,1:33554431);\n"
        "#33554431 = tst_point(1.0,2.0,3.0,1,1:3);\nEND_MODEL 1\n";
    Spit(Path("top.sav"), text);
    const int model = NewModel(0, true);  // paged
    ASSERT_EQ(mda_RestoreModel(0, Path("top.sav").c_str(), 1, &model), 0);
    EXPECT_TRUE(mda_IsValidDbptr(mda_MakePtr(model, 33554431)));
    EXPECT_LE(OwnDirectoryBlocks(model), 2);
    // Static because the callback is a lambda without captures, which cannot reach an ordinary
    // local; the vector therefore has to be cleared for each order.
    static std::vector<std::uint32_t> seen;
    for (const int order : {0, 1}) {
        seen.clear();
        mda_TraverseModel(order, model, [](MDA_PTR p) -> KXX_CODE {
            seen.push_back(mda_PtrNumber(p));
            return 0;
        });
        const std::vector<std::uint32_t> up{3, 33554431}, down{33554431, 3};
        EXPECT_EQ(seen, order == 0 ? up : down);
    }
    ASSERT_EQ(mda_SaveModel(0, Path("again.sav").c_str(), 1, &model), 0);
    EXPECT_EQ(Slurp(Path("again.sav")), text);

    // The two entities refer to each other. Once both are freed the model counts as empty,
    // although its numbers had reached the top, and takes the file again.
    ASSERT_EQ(mda__FreePtr(2, mda_MakePtr(model, 3)), 0);
    ASSERT_EQ(mda__FreePtr(2, mda_MakePtr(model, 33554431)), 0);
    ASSERT_EQ(mda_RestoreModel(0, Path("top.sav").c_str(), 1, &model), 0);
    EXPECT_EQ(mda__Model[model].entity_count, 2);
    void* e = nullptr;
    MDA_PTR none = 0;  // no number beyond the highest
    // The unused numbers between 3 and the top do not help: they are reserved, and an allocation
    // without MDA_USE_RESERVED does not take them.
    EXPECT_EQ(mda_AllocateEntity2(0, model, kPoint, &e, &none), MDA_NO_MORE_PTR);
}

#if !defined(__SANITIZE_ADDRESS__)
// Runs `body` in a child whose address space may grow by `mb` megabytes only, so that a block
// sized from a count in the file alone fails to be allocated; the child's exit code is returned.
int InLimitedChild(std::size_t mb, const std::function<int()>& body) {
    // The child works on a copy of the process, so neither the lowered limit nor what body does to
    // the models reaches the parent. A failed EXPECT in the child would not be counted there
    // either; body has to report through its return value.
    const pid_t child = ::fork();
    if (child == 0) {
        std::size_t pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        // 99 and 98 mark a failed setup, apart from the small codes the bodies return. _exit skips
        // the exit handlers and leaves buffered output copied from the parent unwritten.
        if (statm == nullptr || std::fscanf(statm, "%zu", &pages) != 1) ::_exit(99);
        std::fclose(statm);
        // The first number in statm is the total size of the process in pages. The limit is that
        // size plus mb << 20 bytes, so 64 allows 67108864 bytes more than is already mapped.
        const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (mb << 20);
        const rlimit lowered{limit, limit};
        if (::setrlimit(RLIMIT_AS, &lowered) != 0) ::_exit(98);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives 100 plus the signal's number, so SIGSEGV shows as 111 on
    // Linux and cannot pass for a 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A count in the file sizes nothing beyond what the file can hold: refused files fail on their
// text, not on memory, and a large count whose array was saved empty still restores.
TEST_F(SavedModelTest, CountsAllocateNoMoreThanTheFileHolds) {
    const int model = NewModel(MDA_MEMORY_ONLY, true);
    // 100000000 doubles would take 800 MB against the 64 MB allowed, so allocating on the word of
    // the count would not end in MDA_FILE_READ_ERR. One model serves all four records because the
    // restores happen in the children.
    for (const char* record : {"#1 = tst_bag(100000000, 1.0);", "#1 = tst_bag(0, ,100000000, 1);",
                               "#1 = tst_curve(100000000,1.0,2.0);",
                               "#1 = tst_body(100000000,0.5,NULL,\n   \"\",1,2.0,5,0.0,65,1.5);"}) {
        Spit(Path("big.sav"), std::string("BEGIN_MODEL 1 tst 3 1\n") + record + "\n");
        EXPECT_EQ(InLimitedChild(64,
                                 [&] {
                                     const KXX_CODE rc =
                                         mda_RestoreModel(0, Path("big.sav").c_str(), 1, &model);
                                     return rc == MDA_FILE_READ_ERR ? 0 : 1;
                                 }),
                  0)
            << record;
    }
    MDA_PTR c;
    auto* cv = New<Curve>(model, kCurve, &c);
    cv->ncoef = 100000000;
    cv->flags = -3;
    Done(c);
    ASSERT_EQ(mda_SaveModel(0, Path("empty.sav").c_str(), 1, &model), 0);
    const int back = NewModel(MDA_MEMORY_ONLY, true);
    EXPECT_EQ(InLimitedChild(64,
                             [&] {
                                 if (mda_RestoreModel(0, Path("empty.sav").c_str(), 1, &back) != 0)
                                     return 1;
                                 // Checked inside the child, since back is still empty in the
                                 // parent. Exit code 1 means that the restore failed, 2 that the
                                 // values are wrong.
                                 void* e = nullptr;
                                 mda_LockEntity(0, mda_MakePtr(back, mda_PtrNumber(c)), &e);
                                 const auto* got = static_cast<const Curve*>(e);
                                 return got->ncoef == 100000000 && got->flags == -3 ? 0 : 2;
                             }),
              0);
}

// A block that a count the file could fill asks for cannot be had: the restore fails with
// the allocation's code instead of passing over the rest of the record.
TEST_F(SavedModelTest, AFailedAllocationInTheWalkFailsTheRestore) {
    // The count 200000 stays below the 900000 filler bytes, so it is one the file could hold and
    // is not refused for its size; the memory it asks for does not fit into the 2 MB the child may
    // grow.
    Spit(Path("alloc.sav"),
         "BEGIN_MODEL 1 tst 3 1\n#1 = tst_curve(200000,1.0);\n" + std::string(900000, 'x') + "\n");
    const int model = NewModel(MDA_MEMORY_ONLY, true);
    EXPECT_EQ(InLimitedChild(
                  2,
                  [&] {
                      const KXX_CODE rc = mda_RestoreModel(0, Path("alloc.sav").c_str(), 1, &model);
                      return rc == MDA_MALLOC_ERR && mda__Model[model].entity_count == 0 ? 0 : 1;
                  }),
              0);
}
#endif

// A count beyond the file with its array saved empty comes back as it was, its derived count too.
TEST_F(SavedModelTest, LargeCountWithAnEmptyArrayRoundTrips) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    MDA_PTR c;
    New<Curve>(model, kCurve, &c)->ncoef = 100000000;
    Done(c);
    ASSERT_EQ(mda_SaveModel(0, Path("empty.sav").c_str(), 1, &model), 0);
    const int back = NewModel(MDA_MEMORY_ONLY);
    ASSERT_EQ(mda_RestoreModel(0, Path("empty.sav").c_str(), 1, &back), 0);
    const MDA_PTR q = mda_MakePtr(back, mda_PtrNumber(c));
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, q, &e), 0);
    const auto* cv = static_cast<const Curve*>(e);
    EXPECT_EQ(cv->ncoef, 100000000);
    EXPECT_EQ(cv->order, 100000001);
    EXPECT_EQ(cv->coefs, nullptr);
    EXPECT_EQ(cv->refs, nullptr);
    EXPECT_EQ(cv->grid, nullptr);
    mda_UnlockEntity(0, q);
    EXPECT_EQ(Fields(c), Fields(q));
}

TEST_F(SavedModelTest, ReleaseDifferenceWarnsAndRestores) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    Spit(Path("r.sav"), "BEGIN_MODEL 1 tst 3 2\n#1 = tst_point(1.0,2.0,3.0,1,NULL);\n");
    // A newer release is only a warning: the call returns 0, the code goes to mpm__LastError and
    // the point is restored. The file also lacks an END_MODEL line, which is accepted.
    EXPECT_EQ(mda_RestoreModel(0, Path("r.sav").c_str(), 1, &model), 0);
    EXPECT_EQ(mpm__LastError, MDA_NEWER_DBRELEASE);
    EXPECT_EQ(mda__Model[model].entity_count, 1);
}

TEST_F(SavedModelTest, TargetMustBeEmptyAndFileMustOpen) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    MDA_PTR p;
    New<Point>(model, kPoint, &p);
    Done(p);
    Spit(Path("r.sav"), "BEGIN_MODEL 1 tst 3 1\n");
    EXPECT_EQ(mda_RestoreModel(0, Path("r.sav").c_str(), 1, &model), MDA_MODEL_NOT_EMPTY);
    EXPECT_TRUE(mda_IsValidDbptr(p));  // what it held is untouched
    const int empty = NewModel(MDA_MEMORY_ONLY);
    EXPECT_EQ(mda_RestoreModel(0, Path("missing.sav").c_str(), 1, &empty), MDA_OPEN_ERR);
}

TEST_F(SavedModelTest, StringsMayRunOverLines) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    MDA_PTR c;
    auto* cv = New<Curve>(model, kCurve, &c);
    // 40009 characters with a line break inside, so the reader has to put the value together from
    // more than one line of the file and keep the break as part of it.
    const std::string long_text = "two\nlines" + std::string(40000, 'y');
    mda_Strdup(0, cv, long_text.c_str(), &cv->name);
    Done(c);
    ASSERT_EQ(mda_SaveModel(0, Path("l.sav").c_str(), 1, &model), 0);
    const int back = NewModel(MDA_MEMORY_ONLY);
    ASSERT_EQ(mda_RestoreModel(0, Path("l.sav").c_str(), 1, &back), 0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, mda_MakePtr(back, 1), &e), 0);
    EXPECT_EQ(std::string(static_cast<Curve*>(e)->name), long_text);
    mda_UnlockEntity(0, mda_MakePtr(back, 1));
}

// Inputs that once broke the reader.
TEST_F(SavedModelTest, FuzzRegressionsAreRefusedCleanly) {
    const auto dir = kHere / "fuzz_regressions";
    if (!std::filesystem::exists(dir)) GTEST_SKIP();
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        const int model = NewModel(MDA_MEMORY_ONLY, true);
        const KXX_CODE rc = mda_RestoreModel(0, f.path().c_str(), 1, &model);
        if (rc != 0) {
            EXPECT_EQ(mda__Model[model].entity_count, 0) << f.path();
        }
        mda_FreeModel(0, model);
    }
}
}  // namespace

namespace {

// The numbers a restore reserves for references keep those references as back pointers, the
// checks of the store find nothing wrong, and such a number still takes an entity afterwards or
// stays reserved when its parent is deleted.
TEST_F(SavedModelTest, ReservedNumbersKeepTheirParentsAndTakeAnEntityLater) {
    Spit(Path("reserved.sav"),
         "BEGIN_MODEL 1 tst 3 1\n"
         "#1 = tst_point(1.0,2.0,3.0,1,1:2);\n"
         "#3 = tst_point(1.0,2.0,3.0,1,1:99);\n"
         "#4 = tst_point(1.0,2.0,3.0,1,1:33554431);\n"
         "#6 = tst_point(1.0,2.0,3.0,1,1:33554431);\n"
         "END_MODEL 1\n");
    for (const int options : {int{MDA_MEMORY_ONLY}, 0}) {
        SCOPED_TRACE(options);
        const int model = NewModel(options, true);
        ASSERT_EQ(mda_RestoreModel(0, Path("reserved.sav").c_str(), 1, &model), 0);
        const auto at = [model](std::uint32_t n) { return mda_MakePtr(model, n); };
        const MDA_PTR top = at(kMdaNumberMask);
        // Records 4 and 6 both refer to the highest number, which has no entity yet; its parents
        // are recorded all the same, in the order of the records.
        const std::vector<MDA_PTR> both{at(4), at(6)};
        EXPECT_EQ(Parents(at(2)), std::vector<MDA_PTR>{at(1)});
        EXPECT_EQ(Parents(at(99)), std::vector<MDA_PTR>{at(3)});
        EXPECT_EQ(Parents(top), both);
        EXPECT_EQ(mda_DbgCheckModel(0, model), 0);
        EXPECT_EQ(mda_DbgCheckBackPtrs(0, model), 0);

        void* e = nullptr;
        MDA_PTR filled = top;
        ASSERT_EQ(mda_AllocateEntity2(MDA_USE_RESERVED, model, kPoint, &e, &filled), 0);
        Done(filled);
        EXPECT_TRUE(mda_IsValidDbptr(top));
        EXPECT_EQ(Parents(top), both);
        // Number 1 was the only parent of number 2, which would make an entity there go too; as
        // there is none, the number stays reserved and the checks of the store still pass.
        ASSERT_EQ(mda_DeepDeleteEntity(0, at(1)), 0);
        EXPECT_EQ(Entry(at(2))->status, MDA_RESERVED);
        EXPECT_EQ(mda_DbgCheckModel(0, model), 0);
        EXPECT_EQ(mda_DbgCheckBackPtrs(0, model), 0);
    }
}
}  // namespace
