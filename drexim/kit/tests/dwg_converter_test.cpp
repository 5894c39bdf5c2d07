// DWG files read through a converter that misbehaves: the load is refused with the kit's DWG read
// error, soon, and nothing is left behind in the temporary folder or touched outside it.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "kit/drawing.h"
#include "kit/dwg.h"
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
        unsetenv("VLK_DWG_TIMEOUT");
        unsetenv("VLK_DWG_MEMORY");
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

volatile std::sig_atomic_t alarms = 0;

void onAlarm(int) { alarms = alarms + 1; }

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
    // An open that waits on a fifo is cut short by the alarm rather than hanging the test; the
    // alarm's going off shows the wait.
    struct sigaction act {}, old {};
    act.sa_handler = onAlarm;
    sigaction(SIGALRM, &act, &old);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        converter(c.body);
        alarms = 0;
        alarm(60);
        EXPECT_EQ(load(), kit::kErrDwgRead);
        alarm(0);
        EXPECT_EQ(alarms, 0) << "the load waited on the output";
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
    converter("[ \"$(readlink /proc/$$/fd/" + std::to_string(fd) + ")\" = /dev/null ] && { echo inherited >&2; exit 9; }; cp '" +
              path("good.dxf") + "' \"$2\"");
    const int err = load();
    ::close(fd);
    EXPECT_EQ(err, 0) << text_;
}

// How long a process takes to end, up to a limit: seconds, or a negative number when it had not
// ended by then. It is reaped (a child, or an orphan taken in by this process as its subreaper).
double secondsToEnd(pid_t pid, double limit, int* status = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        int st = 0;
        const pid_t w = waitpid(pid, &st, WNOHANG);
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (w == pid || (w < 0 && errno == ECHILD)) {
            if (status) *status = st;
            return t;
        }
        if (t > limit) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The bounds of a conversion grow with the file; the settings set them instead, when they are
// numbers that can be.
TEST_F(DwgConverter, TheBoundsGrowWithTheFileAndTheSettingsSetThem) {
    const std::uint64_t mb = std::uint64_t(1) << 20;
    const struct {
        const char *timeout, *memory;
        std::size_t size;
        int seconds;
        std::uint64_t bytes;
    } cases[] = {
        {nullptr, nullptr, 0, 30, 512 * mb},
        {nullptr, nullptr, 200 * 1024, 40, 512 * mb + 400 * 200 * 1024},
        {nullptr, nullptr, 3 * mb + 1, 70, 512 * mb + 400 * (3 * mb + 1)},
        {"5", "100", 3 * mb, 5, 100 * mb},
        {"100000", "0", 0, 30, 512 * mb},
        {"x", "-4", 0, 30, 512 * mb},
    };
    for (const auto& c : cases) {
        if (c.timeout) setenv("VLK_DWG_TIMEOUT", c.timeout, 1);
        if (c.memory) setenv("VLK_DWG_MEMORY", c.memory, 1);
        const kit::ConversionBounds b = kit::dwgBounds(c.size);
        EXPECT_EQ(b.seconds, c.seconds) << c.size;
        EXPECT_EQ(b.memory, c.bytes) << c.size;
        unsetenv("VLK_DWG_TIMEOUT");
        unsetenv("VLK_DWG_MEMORY");
    }
}

// A converter that goes on taking memory is stopped at its bound, soon, and the refusal names
// the bound and how to raise it. (The converter's own limit keeps a converter that is not
// stopped from taking the machine's memory.)
TEST_F(DwgConverter, AConverterPastItsMemoryBoundIsStoppedAndTheBoundNamed) {
    converter("ulimit -v 1500000 2>/dev/null; x=xxxxxxxxxxxxxxxx; while :; do x=\"$x$x\"; done");
    setenv("VLK_DWG_MEMORY", "64", 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(load(), kit::kErrDwgRead);
    // Well inside the 30 s the converter of a small file is given: the memory bound stopped it.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    EXPECT_NE(text_.find("the DWG converter needed more than 64 MB of memory, the bound for a file of this size, "
                         "and was stopped (VLK_DWG_MEMORY raises it)"),
              std::string::npos)
        << text_;
    EXPECT_TRUE(fs::is_empty(path("tmp")));
}

TEST_F(DwgConverter, AConverterPastItsTimeIsStoppedAndTheBoundNamed) {
    converter("exec sleep 20");
    setenv("VLK_DWG_TIMEOUT", "1", 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(load(), kit::kErrDwgRead);
    // Between the 1 s bound set here and the converter's 20 s: it was stopped at the bound.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
    EXPECT_NE(text_.find("did not finish within 1 s and was stopped: the bound for a file of this size "
                         "(VLK_DWG_TIMEOUT raises it)"),
              std::string::npos)
        << text_;
    EXPECT_TRUE(fs::is_empty(path("tmp")));
}

// A host that ends during a conversion takes the converter with it, and its folder too when the
// signal that ends it can be seen; also when a save before it put in the handler for its own
// temporaries.
TEST_F(DwgConverter, TheConverterEndsWithTheHost) {
    const std::string pidfile = path("converter.pid");
    converter("echo $$ > '" + pidfile + ".new' && mv '" + pidfile + ".new' '" + pidfile + "'; exec sleep 30");
    // Orphans come to this process, so that it can tell when the converter ends.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const bool saved : {false, true})
    for (const int sig : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(std::to_string(sig) + (saved ? " after a save" : ""));
        fs::remove(pidfile);
        const pid_t host = fork();
        ASSERT_GE(host, 0);
        if (host == 0) {
            if (saved) {
                AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
                if (!d || !adSaveFile(d, path("saved.dxf").c_str(), 1, 7, 0, 6, 1, 1)) _exit(3);
                adCloseFile(d);
            }
            load();
            _exit(0);
        }
        for (int i = 0; i < 500 && !fs::exists(pidfile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(pidfile));
        const pid_t converter = std::stoi(slurp(pidfile));
        kill(host, sig);
        int status = 0;
        ASSERT_GE(secondsToEnd(host, 10, &status), 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        const double took = secondsToEnd(converter, 5);
        EXPECT_GE(took, 0) << "the converter outlived the host";
        if (took < 0) {
            kill(converter, SIGKILL);
            secondsToEnd(converter, 5);
        }
        // A signal that can be caught leaves nothing in the temporary folder.
        if (sig != SIGKILL) {
            EXPECT_TRUE(fs::is_empty(path("tmp")));
        }
        fs::remove_all(path("tmp"));
        fs::create_directory(path("tmp"));
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The shipped converter also ends when the pipe from the host reads its end, while LibreDWG
// keeps it busy (here a package whose module only keeps busy).
TEST_F(DwgConverter, TheShippedConverterEndsWhenTheHostsPipeCloses) {
    if (run("command -v node").empty()) GTEST_SKIP() << "node is not installed";
    fs::create_directories(path("pkg/wasm"));
    spit(path("pkg/package.json"), "{\"version\": \"0\"}\n");
    spit(path("pkg/wasm/libredwg-web.js"),
         "export default async function () { const t = Date.now(); while (Date.now() - t < 20000) {} "
         "throw new Error('kept busy'); }\n");
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC | O_NONBLOCK), 0);
    const pid_t node = fork();
    ASSERT_GE(node, 0);
    if (node == 0) {
        dup2(pipe[0], 3);
        setenv("VLK_DWG_PARENT_FD", "3", 1);
        execlp("node", "node", VLK_TEST_DWG_SCRIPT, path("pkg").c_str(), path("a.dwg").c_str(),
               path("out.dxf").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    close(pipe[1]);
    int status = 0;
    const double took = secondsToEnd(node, 10, &status);
    EXPECT_GE(took, 0) << "node went on without the host";
    if (took < 0) {
        kill(node, SIGKILL);
        secondsToEnd(node, 5);
    } else {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
}

}  // namespace
