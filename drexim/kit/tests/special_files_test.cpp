// Paths that lead to no regular file (a device, a pipe) are refused at once, never read.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kit/drawing.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

using SpecialFiles = KitTest;

// Loads the path in a child that the alarm ends after a few seconds: the child's verdict, or
// "hangs".
std::string loadBounded(const std::string& name) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipefd[0]);
        ::alarm(5);
        AdDrawing d = adLoadFile(name.c_str(), 1, 0);
        std::string verdict = d ? "loaded" : adErrorStr(adError());
        [[maybe_unused]] auto n = ::write(pipefd[1], verdict.data(), verdict.size());
        ::_exit(0);
    }
    ::close(pipefd[1]);
    std::string verdict;
    char buf[512];
    for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) verdict.append(buf, std::size_t(n));
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? "hangs" : "crashes";
    return verdict;
}

TEST_F(SpecialFiles, ADeviceOrAPipeIsRefusedAsNoRegularFile) {
    const std::string fifo = path("start.dxf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = path("linked.dxf");
    std::filesystem::create_symlink("/dev/zero", link);
    for (const std::string& name : {std::string("/dev/zero"), fifo, link}) {
        SCOPED_TRACE(name);
        const std::string v = loadBounded(name);
        EXPECT_EQ(v, std::string("Cannot open the file. \"") + name + "\" is not a regular file")
            << v;
    }
    // A link to a regular file is read as that file.
    spit(path("plain.dxf"), "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    std::filesystem::create_symlink(path("plain.dxf"), path("plain-link.dxf"));
    EXPECT_EQ(loadBounded(path("plain-link.dxf")), "loaded");
}

// A file that cannot be opened is refused with the system's reason.
TEST_F(SpecialFiles, AFileThatCannotBeOpenedIsRefusedWithTheSystemsReason) {
    spit(path("plain.dxf"), "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    const struct {
        std::string name;
        const char* reason;
    } cases[] = {
        {path("missing.dxf"), "No such file or directory"},
        {path("plain.dxf") + "/inner.dxf", "Not a directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loadBounded(c.name), "Cannot open the file. \"" + c.name + "\": " + c.reason);
    }
}

}  // namespace
