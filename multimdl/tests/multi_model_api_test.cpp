// The multi-model API: models read into the work area, swapped in as the active model, made
// current or active for a routine, and temporary models deleted.
#include <array>
#include <string>

#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/mmsession/session_roll.h"
#include "host/mmsession/temporaries.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "multimdl/multimdl.h"
#include "scene.h"

namespace {

using mmdl_test::kIdentity;
using mmdl_test::Scene;
using mmdl_test::SceneTest;
namespace mm = host::mmsession;
namespace hm = host::model;

// The routines under test are reached through the binder by module and name. The decltype takes
// each signature from the declarations in multimdl.h, so a changed parameter list shows up when
// this is compiled.
const host::Bound<decltype(g7mrea)> read_model_api{"MULTIMDL", "G7MREA"};
const host::Bound<decltype(g7mswa)> swap_in_api{"MULTIMDL", "G7MSWA"};
const host::Bound<decltype(g7mwri)> write_model{"MULTIMDL", "G7MWRI"};
const host::Bound<decltype(g7mact)> make_current{"MULTIMDL", "G7MACT"};
const host::Bound<decltype(g7mtact)> make_active{"MULTIMDL", "G7MTACT"};
const host::Bound<decltype(g7mtdel)> delete_temporary{"MULTIMDL", "G7MTDEL"};

// A model of n lines, as its file image.
std::vector<unsigned char> lines_api(int n) {
    // Line i runs from (0, i, 0) to (1, i, 0), so no two lines coincide. The count is the only
    // thing that tells the models apart later, which is why models that meet in one test are given
    // different counts.
    auto m = hm::make_model(1000.0, 1.0);
    for (int i = 0; i < n; ++i) {
        const double a[3] = {0, double(i), 0}, b[3] = {1, double(i), 0};
        int e = 0;
        EXPECT_EQ(hm::make_line(*m, a, 0, b, 0, &e), 0);
    }
    return hm::image(*m);
}

// The lines of a host model number, -1 when it holds none.
int lines_in(int number) {
    // An empty number gives -1 and a model without lines gives 0, so a check can tell a number
    // that was unloaded from one that was merely emptied.
    const hm::Model* m = hm::slot(number);
    if (!m) return -1;
    int n = 0;
    // The walk begins after element 0 and ends when 0 comes back. Kind 2 is the kind under which
    // the elements of make_line are found.
    for (int e = hm::next_element(*m, 0, 2); e != 0; e = hm::next_element(*m, e, 2)) ++n;
    return n;
}

// The host model number that holds a model object's model in memory, 0 when none does.
int memory_number(int model_object) {
    // This takes two steps: gmares leads from the model object to its zone object, then mdlinf
    // tells what that zone shows. A failure of either step gives 0 just as a model that is not in
    // memory does, so 0 does not tell which it was.
    const int key = host::mmsession::kMetaModel;
    int zone = 0, type = 0, number = 0, overlays = 0, rank = 0, ier = 0;
    if (gmares(&key, &model_object, &zone, &ier)) return 0;
    if (mdlinf(&zone, &type, &number, &overlays, &rank, &ier) || type != 1) return 0;
    return number;
}

// The lines of the host model that holds a model object's model in memory, -1 when none does.
int line_count(int model_object) {
    // The 0 of memory_number is turned into -1 here and is not looked up as a host number. A
    // number whose slot is empty gives -1 as well, through lines_in.
    const int n = memory_number(model_object);
    return n ? lines_in(n) : -1;
}

class MultiModelApi : public SceneTest {
  protected:
    // The roll flag of the module's block, which it has once loaded.
    static void rolled(bool on) {
        // Resolving one of the module's routines loads the module, which must come before block_of
        // is asked for its block. A failed assertion here leaves only this helper; the calling
        // test goes on.
        int ier = 0;
        ASSERT_NE(host::binder::resolve("MULTIMDL", "G7MREA", &ier), nullptr);
        // The flag is set in whichever block is in force, so the module's block is put in force
        // until the end of this function. Without the scope the flag would not be set for the
        // module's own routines.
        host::binder::ModuleScope in(host::binder::block_of("MULTIMDL"));
        host::set_interactive_session(on);
    }
    // The result and the error start at -1, which is neither success nor an expected error, so a
    // call that sets neither cannot pass for a good read.
    struct Read {
        int r = -1, ier = -1, model_object = 0, ident_len = 0;
        std::string ident;
    };
    // One read into number_, with the reference's length taken from its text and both reuse and
    // image at 0. The tests vary the kind: 0 reads the active model, 2 an overlay with memory of
    // its own, 4 an overlay that is not loaded, and -1 replaces what the number holds.
    Read read(const std::string& method, const std::string& reference, int kind, std::array<int, 5> options = {}) {
        Read out;
        std::string ref = reference;
        int len = int(ref.size());
        const int reuse = 0, draw = 1, image = 0;
        char ident[80];
        // The lengths of the three character arguments follow after the error, in the order of
        // method, reference and identifier. The method's is fixed at 4, so a method name given to
        // this helper must have four characters, as "USER" and "PART" do.
        out.r = read_model_api(&number_, method.data(), &len, ref.data(), &reuse, options.data(), kIdentity.data(), &draw,
                           &kind, &image, &out.model_object, &out.ident_len, ident, &out.ier, 4, ref.size(),
                           sizeof ident);
        // The identifier is taken at its full width of 80 characters and is not cut at ident_len,
        // which is handed back beside it.
        out.ident.assign(ident, sizeof ident);
        return out;
    }
    int swap(int model_object, int* ier) {
        const int image = 0, axis = 0;
        return swap_in_api(&number_, &model_object, &image, &axis, ier);
    }
    // The host model number that the reads and swaps work on. Each test gets a fixture of its own,
    // so it starts from 5 again.
    int number_ = 5;
};

TEST_F(MultiModelApi, AModelIsReadIntoTheWorkAreaWithItsIdentifier) {
    mm::store("USER", "one", lines_api(1));
    const Read r = read("USER", "one", 2);
    ASSERT_EQ(r.r, 0) << host::error_message(r.ier);
    EXPECT_EQ(r.ier, 0);
    EXPECT_TRUE(mm::object_live(r.model_object));
    EXPECT_EQ(r.ident.size(), 80u);
    EXPECT_EQ(mm::open_brackets(), 0);
}

TEST_F(MultiModelApi, ReferencesRefusedBeforeAnythingIsRead) {
    struct Case {
        const char* method;
        std::string reference;
        int kind, ier;
    };
    // The first reference has a third "/" but kind 0, and is refused with 216. The other two have
    // kind 2 but only two slashes, and are refused with 1042. The read after the loop joins the
    // third "/" with kind 2 and gets past both checks.
    const Case cases[] = {
        {"PART", "/tmp/d/abc", 0, 216},
        {"PART", "/tmp/abc", 2, 1042},
        {"PART", "/tmp/", 2, 1042},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        // The journal is cleared for each case, so the counts below belong to this one read and
        // not to the cases before it.
        host::journal::reset();
        host::journal::record(true);
        const Read r = read(c.method, c.reference, c.kind);
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, c.ier);
        EXPECT_EQ(host::journal::count("IERPRT"), c.ier == 216 ? 1 : 0);
        EXPECT_EQ(host::journal::count("MREFCRE") + host::journal::count("GMALNK"), 0) << "nothing was made";
        EXPECT_EQ(mm::open_brackets(), 0);
    }
    // A further "/" passes the check and goes on to the part access program.
    const Read r = read("PART", "/tmp/d/abc", 2);
    // Only the refusal 1042 is ruled out; how the part access itself ends is left open.
    EXPECT_NE(r.ier, 1042);
}

TEST_F(MultiModelApi, AReferenceLongerThanItsTextIsRefused) {
    std::string ref = "abc";
    // The length claims 400 characters where the text has 3. The read helper always derives the
    // length from the text, so the routine is called directly here.
    int len = 400, model_object = -1, ident_len = 0, ier = 0;
    const int reuse = 0, draw = 1, image = 0, kind = 2, options[5] = {};
    char ident[80];
    EXPECT_EQ(read_model_api(&number_, "USER", &len, ref.data(), &reuse, options, kIdentity.data(), &draw, &kind, &image,
                         &model_object, &ident_len, ident, &ier, 4, ref.size(), sizeof ident),
              1);
    EXPECT_EQ(ier, mm::err::kBadReference);
}

// Under the roll flag a refused read restores the session, except for error 110 and kind 2; the
// error that made it fail is the one reported.
TEST_F(MultiModelApi, ARefusedReadInARolledSessionRestoresIt) {
    struct Case {
        int code, kind, restored;
    };
    // The first case is the one that restores. Each of the others changes a single thing in it,
    // the error to 110 or the kind to 2, and that alone stops the restoring.
    const Case cases[] = {{91, 0, 1}, {110, 0, 0}, {91, 2, 0}};
    rolled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " kind " << c.kind);
        mm::store("USER", "rolled", lines_api(1));
        // The count of restored sessions runs on from case to case, so each case compares it with
        // its value just before the read.
        const int before = mm::rolls_restored();
        host::journal::fail("MDLAM", c.code);
        const Read r = read("USER", "rolled", c.kind);
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, c.code);
        EXPECT_EQ(mm::rolls_restored() - before, c.restored);
        EXPECT_EQ(mm::open_brackets(), 0);
    }
    // The flag lives in the module's block and not in the fixture, so it is taken back by hand.
    rolled(false);
}

TEST_F(MultiModelApi, InjectedFailuresOfTheReadReachItsErrorExit) {
    rolled(true);
    for (const char* routine : {"ROLOUT", "GIRIDE", "MDLAM"}) {
        SCOPED_TRACE(routine);
        mm::store("USER", "failing", lines_api(1));
        // The read's own call of the routine is its last one.
        host::journal::reset();
        // A first, successful read counts the calls of the routine, and the second read then fails
        // at that count. If the good read calls it three times, nth is 3 and the third call fails.
        // This relies on both reads making the same calls up to that point.
        host::journal::record(true);
        ASSERT_EQ(read("USER", "failing", 0).r, 0);
        const int nth = host::journal::count(routine);
        ASSERT_GT(nth, 0);
        host::journal::reset();
        host::journal::fail(routine, 93, nth);
        const Read r = read("USER", "failing", 0);
        EXPECT_EQ(r.r, 1);
        EXPECT_EQ(r.ier, 93);
        EXPECT_EQ(mm::open_brackets(), 0);
    }
    rolled(false);
}

TEST_F(MultiModelApi, TwoModelsReadAndSwappedKeepTheirElementsApart) {
    mm::store("USER", "two", lines_api(2));
    mm::store("USER", "three", lines_api(3));
    // Kind 0 makes the model of two lines active in the number, then kind 2 adds the model of
    // three lines as its overlay. The swap below exchanges these roles.
    const Read a = read("USER", "two", 0);
    ASSERT_EQ(a.r, 0) << host::error_message(a.ier);
    const Read b = read("USER", "three", 2);
    ASSERT_EQ(b.r, 0) << host::error_message(b.ier);
    auto l = mm::loaded(number_);
    ASSERT_TRUE(l);
    ASSERT_EQ(l->overlays.size(), 1u);
    EXPECT_EQ(l->active, a.model_object);
    EXPECT_EQ(l->overlays[0].model_object, b.model_object);
    // The active model is brought into its number, the overlay into memory of its own, each with
    // its own lines only.
    EXPECT_EQ(line_count(a.model_object), 2);
    EXPECT_EQ(lines_in(number_), 2);
    EXPECT_EQ(line_count(b.model_object), 3);

    int ier = -1;
    ASSERT_EQ(swap(b.model_object, &ier), 0) << host::error_message(ier);
    // The state is asked for again, since the one held in l was taken before the swap.
    l = mm::loaded(number_);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->active, b.model_object);
    ASSERT_EQ(l->overlays.size(), 1u);
    EXPECT_EQ(l->overlays[0].model_object, a.model_object);
    {
        // The switch bytes are read from the module's block, and the braces end that scope before
        // the host calls that follow.
        host::binder::ModuleScope in(host::binder::block_of("MULTIMDL"));
        for (std::size_t s : {36u, 37u, 41u}) EXPECT_EQ(host::switch_byte(s), 1) << s;
    }
    // The model swapped in is the number's; the one unloaded keeps no memory.
    EXPECT_EQ(line_count(a.model_object), -1);
    EXPECT_EQ(line_count(b.model_object), 3);
    EXPECT_EQ(lines_in(number_), 3);
    // The model number now writes the model swapped in, its three lines and nothing of the other.
    const std::string to = "swapped";
    const int len = int(to.size()), zone = 0, option = 0;
    ASSERT_EQ(write_model(&number_, &zone, "USER", &len, to.data(), &option, &ier, 4, to.size()), 0)
        << host::error_message(ier);
    // The written image is read back from the store, so the count shows what was really saved and
    // not only what memory holds.
    const auto img = mm::stored("USER", to);
    ASSERT_TRUE(img.has_value());
    std::string why;
    const auto written = hm::read_image(*img, &why);
    ASSERT_TRUE(written) << why;
    int lines_written = 0;
    // The model read back has no host number, so lines_in cannot count it and the same walk is
    // made on the model itself.
    for (int e = hm::next_element(*written, 0, 2); e != 0; e = hm::next_element(*written, e, 2)) ++lines_written;
    EXPECT_EQ(lines_written, 3);

    // Swapping in the active model again changes nothing.
    host::journal::record(true);
    // Recording starts just before this call, so the GMARES calls of the first swap and of the
    // line counts are left out, and a count of 0 speaks for this swap alone.
    ASSERT_EQ(swap(b.model_object, &ier), 0);
    EXPECT_EQ(host::journal::count("GMARES"), 0);
    EXPECT_EQ(mm::loaded(number_)->active, b.model_object);
    EXPECT_EQ(mm::open_brackets(), 0);
}

// A replacing read brings the stored model into the number as its active model; the next one
// takes its place there.
TEST_F(MultiModelApi, AReplacingReadLoadsTheModelIntoTheNumber) {
    mm::store("USER", "two", lines_api(2));
    mm::store("USER", "four", lines_api(4));
    // Kind -1 replaces. The first read finds nothing to replace and simply loads its model; the
    // second makes the first model's object go, and keeps no overlay of it.
    const Read a = read("USER", "two", -1);
    ASSERT_EQ(a.r, 0) << host::error_message(a.ier);
    EXPECT_EQ(lines_in(number_), 2);
    EXPECT_EQ(line_count(a.model_object), 2);
    EXPECT_EQ(mm::loaded(number_)->active, a.model_object);

    const Read b = read("USER", "four", -1);
    ASSERT_EQ(b.r, 0) << host::error_message(b.ier);
    EXPECT_EQ(lines_in(number_), 4);
    EXPECT_EQ(line_count(b.model_object), 4);
    EXPECT_EQ(mm::loaded(number_)->active, b.model_object);
    EXPECT_TRUE(mm::loaded(number_)->overlays.empty());
    EXPECT_FALSE(mm::object_live(a.model_object)) << "the model replaced leaves the session";
    EXPECT_EQ(mm::open_brackets(), 0);
}

TEST_F(MultiModelApi, ActivatingAModelWhoseOriginIsDamagedChangesNothing) {
    mm::store("USER", "two", lines_api(2));
    mm::store("USER", "four", lines_api(4));
    const Read a = read("USER", "two", -1);
    // Kind 4 adds an overlay without loading it.
    const Read b = read("USER", "four", 4);
    // A read returns 0 or 1, so the sum is 0 only when both have succeeded.
    ASSERT_EQ(a.r + b.r, 0);
    mm::store("USER", "four", {1, 2, 3});
    const int flag = 1, value = 0;
    int ier = 0;
    // The overlay was never loaded, so this activation is the first time its stored image is
    // needed, and it meets the three bytes put there after the read. It must fail before the
    // active model is given up: number 5 still holds two lines.
    EXPECT_EQ(mdlact(&number_, &b.model_object, &flag, &value, &ier), 1);
    EXPECT_EQ(ier, mm::err::kDamagedPlace);
    EXPECT_EQ(lines_in(number_), 2);
    EXPECT_EQ(mm::loaded(number_)->active, a.model_object);
    EXPECT_EQ(line_count(b.model_object), -1);
}

// A number that holds another model object's memory is not taken by an activation: that model
// keeps its elements.
TEST_F(MultiModelApi, ActivatingIntoTheNumberOfAnotherModelsMemoryKeepsThatModel) {
    mm::store("USER", "two", lines_api(2));
    mm::store("USER", "three", lines_api(3));
    mm::store("USER", "four", lines_api(4));
    const Read a = read("USER", "two", 0);
    const Read b = read("USER", "three", 2);
    const Read c = read("USER", "four", 4);
    ASSERT_EQ(a.r + b.r + c.r, 0);
    const int key = host::mmsession::kMetaModel;
    int zone = 0, type = 0, memory = 0, overlays = 0, rank = 0, ier = 0;
    // The steps of memory_number are spelled out here so that each is asserted. The number found
    // is the target of the activation below, and a wrong one would make the refusal meaningless.
    ASSERT_EQ(gmares(&key, &b.model_object, &zone, &ier), 0);
    ASSERT_EQ(mdlinf(&zone, &type, &memory, &overlays, &rank, &ier), 0);
    ASSERT_EQ(type, 1);
    ASSERT_EQ(lines_in(memory), 3);
    const int flag = 1, value = 0;
    // The number offered holds the three lines of b. The refusal has to leave all three models as
    // they were: b with its lines, c still unloaded, and number 5 with the two lines of a.
    EXPECT_EQ(mdlact(&memory, &c.model_object, &flag, &value, &ier), 1);
    EXPECT_EQ(ier, mm::err::kPlaceTaken);
    EXPECT_EQ(line_count(b.model_object), 3);
    EXPECT_EQ(line_count(c.model_object), -1);
    EXPECT_FALSE(mm::loaded(memory));
    EXPECT_EQ(lines_in(number_), 2);
}

// A number deleted outside the session and read into again shows only the model read last.
TEST_F(MultiModelApi, AModelDeletedAndReadAgainIsNotTheFormerModelObjects) {
    mm::store("USER", "two", lines_api(2));
    mm::store("USER", "four", lines_api(4));
    const Read a = read("USER", "two", -1);
    ASSERT_EQ(a.r, 0) << host::error_message(a.ier);
    int ier = 0;
    // The deletion goes through the host's own routine and not through the session, which must
    // still notice that the number no longer shows a model.
    ASSERT_EQ(gimdel(&number_, &ier), 0);
    EXPECT_FALSE(mm::loaded(number_));
    const Read b = read("USER", "four", -1);
    ASSERT_EQ(b.r, 0) << host::error_message(b.ier);
    EXPECT_EQ(line_count(b.model_object), 4);
    EXPECT_EQ(mm::loaded(number_)->active, b.model_object);
    // What the former object gives is left open; it just must not be 4, the line count that
    // belongs to the new model alone.
    EXPECT_NE(line_count(a.model_object), 4) << "the former model object names the new model";
}

// An overlay's copy deleted outside the session leaves its number free for the next model.
TEST_F(MultiModelApi, AnOverlaysDeletedCopyIsNotTheNextModelReadThere) {
    mm::store("USER", "two", lines_api(2));
    mm::store("USER", "three", lines_api(3));
    mm::store("USER", "four", lines_api(4));
    ASSERT_EQ(read("USER", "two", 0).r, 0);
    const Read b = read("USER", "three", 2);
    ASSERT_EQ(b.r, 0) << host::error_message(b.ier);
    int copy = memory_number(b.model_object);
    ASSERT_NE(copy, 0);
    int ier = 0;
    ASSERT_EQ(gimdel(&copy, &ier), 0);
    EXPECT_EQ(memory_number(b.model_object), 0);
    const Read c = read("USER", "four", 2);
    ASSERT_EQ(c.r, 0) << host::error_message(c.ier);
    // This has to hold for the last check to mean anything: only when the new model gets the very
    // number of the deleted copy could the former overlay be mistaken for its owner.
    ASSERT_EQ(memory_number(c.model_object), copy) << "the freed number is taken next";
    EXPECT_EQ(line_count(c.model_object), 4);
    EXPECT_NE(memory_number(b.model_object), copy) << "the overlay claims the new model";
}

TEST_F(MultiModelApi, ASwapThatCannotBeMadeLeavesTheActiveModel) {
    mm::store("USER", "two", lines_api(2));
    mm::store("USER", "three", lines_api(3));
    const Read a = read("USER", "two", 0);
    const Read b = read("USER", "three", 2);
    ASSERT_EQ(a.r + b.r, 0);
    // An object that no read has put into number 5, so there is nothing to exchange it with. The
    // error comes with two integers in its error record.
    const int stranger = Scene::zone();
    int ier = 0;
    EXPECT_EQ(swap(stranger, &ier), 1);
    EXPECT_EQ(ier, 6331);
    EXPECT_EQ(host::gmacer().int_at(host::gm::kIntCount), 2);

    for (const char* routine : {"MDLWA", "MDLOMAP", "GMARES", "GMDRDV", "GMUPPL"}) {
        SCOPED_TRACE(routine);
        // Each turn needs the one before to have changed nothing. Had b become active after all,
        // swapping it in again would be a swap without effect that returns 0, and the next check
        // would fail.
        host::journal::fail(routine, 95);
        EXPECT_EQ(swap(b.model_object, &ier), 1);
        EXPECT_EQ(ier, 95);
        EXPECT_EQ(mm::loaded(number_)->active, a.model_object);
        EXPECT_EQ(mm::open_brackets(), 0);
    }
}

// The routine handed over gets only a number and an error, so what it saw is passed back through
// this variable. The test clears it before each successful run, so that an old value cannot pass
// for a new call.
int seen_number = 0;
int note_number(const int* number, int* ier) {
    seen_number = *number;
    *ier = 0;
    return 0;
}
// A routine that fails on its own account: it posts error 97 and returns 1, and both calling
// routines must hand that error on.
int refuse_number(const int*, int* ier) {
    *ier = host::post_error(97);
    return 1;
}

TEST_F(MultiModelApi, ARoutineRunsOnTheModelMadeCurrentOrActive) {
    hm::put(3, hm::make_model(1000.0, 1.0));
    hm::put(4, hm::make_model(1000.0, 1.0));
    // Number 4 is made current first, so that finding 3 current afterwards shows a real change. It
    // is made current again before the second run for the same reason.
    hm::make_current(4);
    const int model = 3;
    int ier = -1;
    seen_number = 0;
    ASSERT_EQ(make_current(&model, note_number, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(seen_number, 3);
    EXPECT_EQ(hm::current(), 3);

    hm::make_current(4);
    seen_number = 0;
    ASSERT_EQ(make_active(&model, note_number, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(seen_number, 3);
    EXPECT_EQ(hm::current(), 3) << "the model made active stays so";

    EXPECT_EQ(make_current(&model, refuse_number, &ier), 1);
    EXPECT_EQ(ier, 97);
    EXPECT_EQ(make_active(&model, refuse_number, &ier), 1);
    EXPECT_EQ(ier, 97);
    // Nothing was put into number 9, so it cannot be made active, and the error is the one for a
    // missing host model.
    const int empty = 9;
    EXPECT_EQ(make_active(&empty, note_number, &ier), 1);
    EXPECT_EQ(ier, mm::err::kNoHostModel);
    EXPECT_EQ(mm::open_brackets(), 0);
}

TEST_F(MultiModelApi, OnlyATemporaryModelIsDeleted) {
    hm::put(3, hm::make_model(1000.0, 1.0));
    const int model = 3, sizes[3] = {0, 0, 0};
    int temporary = 0, ier = 0;
    // The temporary is made from model 3 and gets a number of its own. Deleting model 3 is tried
    // while the temporary is still open, which shows that the refusal depends on the number given
    // and not on whether a temporary exists.
    ASSERT_EQ(tempcre(&model, sizes, &temporary, &ier), 0);
    EXPECT_EQ(delete_temporary(&model, &ier), 1);
    EXPECT_EQ(ier, mm::err::kNotTemporary);
    EXPECT_NE(hm::slot(3), nullptr) << "the model that is no temporary stays";
    ASSERT_EQ(delete_temporary(&temporary, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(hm::slot(temporary), nullptr);
    // The deletion must also end the session's record of the temporary, not just empty its slot.
    EXPECT_EQ(mm::open_temporaries(), 0);
    EXPECT_EQ(mm::open_brackets(), 0);
}

}  // namespace
