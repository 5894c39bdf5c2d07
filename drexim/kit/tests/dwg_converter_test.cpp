// DWG files read through a converter that misbehaves: the load is refused with the kit's DWG read
// error, soon, and nothing is left behind in the temporary folder or touched outside it.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/drawing.h"
#include "kit_test_util.h"

using namespace kittest;
namespace fs = std::filesystem;

namespace {

const std::string kDxf =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1.0\n20\n2.0\n30\n0.0\n11\n3.0\n21\n4.0\n31\n0.0\n"
    "0\nENDSEC\n0\nEOF\n";

class DwgConverter : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        fs::create_directory(path("tmp"));
        setenv("TMPDIR", path("tmp").c_str(), 1);
        spit(path("good.dxf"), kDxf);
        spit(path("a.dwg"), std::string("AC1013") + std::string(200, '\0'));
    }
    void TearDown() override {
        unsetenv("TMPDIR");
        unsetenv("VLK_DWG_CONVERTER");
        KitTest::TearDown();
    }
    void converter(const std::string& body) {
        const std::string file = path("convert.sh");
        spit(file, "#!/bin/sh\n" + body + "\n");
        fs::permissions(file, fs::perms::owner_all);
        setenv("VLK_DWG_CONVERTER", file.c_str(), 1);
    }
    // Loads a.dwg; gives the error code (0 = loaded).
    int load() {
        adErrorClear();
        AdDrawing d = adLoadFile(path("a.dwg").c_str(), 1, 0);
        const int err = adError();
        text_ = err ? adErrorStr(err) : "";
        if (d) adCloseFile(d);
        return d ? 0 : err;
    }
    std::string text_;
};

void onAlarm(int) {}

TEST_F(DwgConverter, AnOutputThatIsNoPlainFileIsRefusedAtOnceAndRemoved) {
    fs::create_directory(path("victim"));
    spit(path("victim/keep"), "mine");
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"a folder", "mkdir \"$2\" && echo x > \"$2/x\""},
        {"a fifo", "mkfifo \"$2\""},
        {"a symbolic link", "ln -s '" + path("good.dxf") + "' \"$2\""},
        // The converter puts a link to another folder where its temporary folder was.
        {"a moved folder",
         "d=$(dirname \"$1\"); rm -rf \"$d\" && ln -s '" + path("victim") + "' \"$d\""},
    };
    // An open that waits on a fifo is cut short by the alarm rather than hanging the test.
    struct sigaction act {}, old {};
    act.sa_handler = onAlarm;
    sigaction(SIGALRM, &act, &old);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        converter(c.body);
        const auto start = std::chrono::steady_clock::now();
        alarm(5);
        EXPECT_EQ(load(), kit::kErrDwgRead);
        alarm(0);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0);
        EXPECT_NE(text_.find("the converter wrote no DXF file"), std::string::npos) << text_;
        EXPECT_TRUE(fs::is_empty(path("tmp")));
        EXPECT_EQ(slurp(path("victim/keep")), "mine");
        fs::remove_all(path("tmp"));
        fs::create_directory(path("tmp"));
    }
    sigaction(SIGALRM, &old, nullptr);
}

TEST_F(DwgConverter, AFailedConverterIsNotTakenForASuccessfulOneWhenChildrenAreNotWaitedFor) {
    // With SIGCHLD ignored the converter's exit status is gone once it ends.
    converter("cp '" + path("good.dxf") + "' \"$2\"; exit 3");
    struct sigaction ign {}, old {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &ign, &old);
    const int err = load();
    sigaction(SIGCHLD, &old, nullptr);
    EXPECT_EQ(err, kit::kErrDwgRead) << text_;
    EXPECT_TRUE(fs::is_empty(path("tmp")));
}

TEST_F(DwgConverter, AConverterThatWritesADxfFileGivesItsDrawingWithTheNotice) {
    converter("echo 'Test converter 1.0'; cp '" + path("good.dxf") + "' \"$2\"");
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(text_, "DWG file read through a converter: release AC1013, converter Test converter 1.0.");
    // Told once, the notice is gone.
    EXPECT_EQ(adError(), 0);
    EXPECT_TRUE(fs::is_empty(path("tmp")));
}

// A converter that traps prints where first and its own message after: the refusal keeps the
// message; one that says a single line keeps that line.
TEST_F(DwgConverter, AFailedConverterIsReportedByItsOwnMessage) {
    const struct {
        const char* name;
        std::string body, kept;
    } cases[] = {
        {"a trap",
         "printf 'wasm://wasm/0243a38e:1\\n\\n\\nRuntimeError: table index is out of bounds\\n"
         "    at wasm-function[1519]\\n' >&2; exit 1",
         "RuntimeError: table index is out of bounds"},
        {"a thrown error",
         "printf 'file:///x/dwg2dxf.mjs:40\\n  throw new Error(e)\\n  ^\\n\\nError: bad header: 3\\n' >&2; "
         "exit 1",
         "Error: bad header: 3"},
        {"one line", "echo 'cannot read the section map' >&2; exit 2", "cannot read the section map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        converter(c.body);
        EXPECT_EQ(load(), kit::kErrDwgRead);
        EXPECT_NE(text_.find(c.kept + ")"), std::string::npos) << text_;
        EXPECT_EQ(text_.find("wasm://"), std::string::npos) << text_;
    }
}

TEST_F(DwgConverter, TheConverterGetsNoneOfTheHostsOpenFiles) {
    const int fd = ::open("/dev/null", O_RDONLY);  // as a host file opened without O_CLOEXEC
    ASSERT_GE(fd, 3);
    converter("[ -e /proc/$$/fd/" + std::to_string(fd) + " ] && { echo inherited >&2; exit 9; }; cp '" +
              path("good.dxf") + "' \"$2\"");
    const int err = load();
    ::close(fd);
    EXPECT_EQ(err, 0) << text_;
}

}  // namespace
