// The temporary files of saves: a signal that ends the process takes them with it, and a later
// save into the folder sweeps those that ended processes left.
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "kit/temporaries.h"
#include "kit_test_util.h"

using namespace kittest;
namespace fs = std::filesystem;

namespace {

class Temporaries : public KitTest {
  protected:
    // How a child that knows the file `name` (forgotten again when `forget`) and then gets the
    // signal ended: the signal that ended it, or -1 when it exited.
    static int EndedBy(const std::string& name, int sig, bool forget = false) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The signals' default actions, whatever this test inherited (a run under nohup, or
            // in the background of a shell, ignores some) or an earlier save in it saw.
            {
                kit::Temporary before(name);
                for (int s : {SIGTERM, SIGHUP, SIGINT}) ::signal(s, SIG_DFL);
            }
            spit(name, "half a drawing");
            kit::Temporary known(name);
            if (forget) known.forget();
            ::raise(sig);
            ::_exit(forget ? 0 : 3);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return -2;
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
    // A process id that no process has now: of a child that has ended.
    static pid_t EndedPid() {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }
    static void Age(const std::string& name, int seconds) {
        struct timeval now {};
        ::gettimeofday(&now, nullptr);
        now.tv_sec -= seconds;
        const struct timeval times[2] = {now, now};
        ::utimes(name.c_str(), times);
    }
};

TEST_F(Temporaries, ASignalThatEndsTheProcessTakesItsTemporaryWithIt) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        const std::string name = path(".kit1_0.tmp");
        // The signal still ends the process, as it would have.
        EXPECT_EQ(EndedBy(name, sig), sig);
        EXPECT_FALSE(fs::exists(name));
    }
    // A signal the process ignores is left ignored: the process goes on, its file with it.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGHUP, SIG_IGN);
        const std::string name = path(".kit1_1.tmp");
        spit(name, "half a drawing");
        kit::Temporary known(name);
        ::raise(SIGHUP);
        ::_exit(fs::exists(name) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // One renamed into its target's place is left there.
    const std::string kept = path("kept.tmp");
    EXPECT_EQ(EndedBy(kept, SIGTERM, true), SIGTERM);
    EXPECT_TRUE(fs::exists(kept));
}

TEST_F(Temporaries, ASaveSweepsWhatEndedProcessesLeft) {
    const std::string dead = std::to_string(EndedPid());
    struct File {
        std::string name;
        int age;  // seconds since it last changed
        bool swept;
    };
    const File files[] = {
        {".kit" + dead + "_0.tmp", 120, true},
        {".kit" + dead + "_7.tmp", 120, true},
        {".kit" + dead + "_1.tmp", 5, false},   // still being written, perhaps from another host
        {".kit1_0.tmp", 120, false},            // of a process that runs
        {".kitx_0.tmp", 120, false},            // no name of the kit's
        {"a.kit" + dead + "_0.tmp", 120, false},
        {".kit" + dead + "_0.tmp.dxf", 120, false},
    };
    for (const File& f : files) {
        spit(path(f.name), "left");
        Age(path(f.name), f.age);
    }
    AdDrawing d = adNewFile(nullptr, nullptr, 0, 7);
    ASSERT_TRUE(adSaveFile(d, path("plan.dxf").c_str(), 1, 7, 0, 0, 1, 1)) << adErrorStr(adError());
    adCloseFile(d);
    for (const File& f : files) EXPECT_EQ(fs::exists(path(f.name)), !f.swept) << f.name;
    EXPECT_TRUE(fs::exists(path("plan.dxf")));
}

}  // namespace
