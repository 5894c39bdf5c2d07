// DWG files are read through a converter run as a separate process, which turns them into DXF
// files that the DXF reader then reads. The converter is LibreDWG built to WebAssembly, run by
// node through dwg2dxf.mjs, or the program that VLK_DWG_CONVERTER names (run as PROGRAM IN OUT).
#include "kit/dwg.h"
#include "kit/temporaries.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kit {
namespace {

#ifndef VLK_DWG_SCRIPT
#define VLK_DWG_SCRIPT ""
#endif
#ifndef VLK_DWG_PACKAGE
#define VLK_DWG_PACKAGE ""
#endif

constexpr std::size_t kKeptOutput = 4096;  // of each of the converter's streams
// A DXF file is a few times the size of its DWG file; far more is a converter gone wrong.
constexpr std::uint64_t kOutputPerInput = 64;
constexpr std::uint64_t kOutputFloor = std::uint64_t(64) << 20;

const char* setting(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// What a conversion may take grows with the file: a damaged file can keep the converter busy
// without end, or have it take all the machine's memory. A setting raises (or lowers) either bound.
constexpr long kSecondsFloor = 30, kSecondsPerMegabyte = 10;
constexpr std::uint64_t kMemoryFloor = std::uint64_t(512) << 20, kMemoryPerInput = 400;
constexpr int kMemoryPollMs = 50;  // how often the converter's memory is looked at

long positiveSetting(const char* name, long most) {
    if (const char* v = setting(name)) {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        if (end && *end == '\0' && n > 0 && n <= most) return n;
    }
    return 0;
}

int timeLimitSeconds(std::size_t input) {
    if (const long s = positiveSetting("VLK_DWG_TIMEOUT", 86400)) return int(s);
    return int(kSecondsFloor + kSecondsPerMegabyte * long((input + (1u << 20) - 1) >> 20));
}

std::uint64_t memoryLimitBytes(std::size_t input) {
    if (const long mb = positiveSetting("VLK_DWG_MEMORY", 1L << 30)) return std::uint64_t(mb) << 20;
    return kMemoryFloor + kMemoryPerInput * std::uint64_t(input);
}

// The memory a process holds (its resident pages); 0 when it cannot be known.
std::uint64_t residentBytes(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", int(pid));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[128];
    const ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0) return 0;
    buf[n] = '\0';
    unsigned long long size = 0, resident = 0;
    if (std::sscanf(buf, "%llu %llu", &size, &resident) != 2) return 0;
    return std::uint64_t(resident) * std::uint64_t(sysconf(_SC_PAGESIZE));
}

// While a conversion runs, a signal that would end the host first stops the converter and takes
// its folder away: nothing of it outlives the host on any exit the host can see. Only signals
// left to their default action are taken; one the host handles itself does not end the run.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGPIPE, SIGALRM, SIGTERM,
                                  SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};
struct Conversion {
    volatile sig_atomic_t active = 0;
    volatile pid_t pid = 0;
    char folder[4096] = {};
    struct sigaction previous[std::size(kEndingSignals)] = {};
    bool taken[std::size(kEndingSignals)] = {};
};
Conversion running;

// Removes what a folder holds (and the empty folders in it) and the folder: only calls that a
// signal handler may make.
void removeFolderNow(const char* folder) {
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        alignas(8) char buf[4096];
        for (;;) {
            const long n = syscall(SYS_getdents64, fd, buf, sizeof buf);
            if (n <= 0) break;
            for (long at = 0; at < n;) {
                const auto* e = reinterpret_cast<const struct dirent64*>(buf + at);
                at += e->d_reclen;
                const char* name = e->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
                if (unlinkat(fd, name, 0) != 0) unlinkat(fd, name, AT_REMOVEDIR);
            }
        }
        close(fd);
    }
    rmdir(folder);
}

void onEndingSignal(int sig) {
    const int saved = errno;
    if (running.active) {
        running.active = 0;
        if (running.pid > 0) kill(-running.pid, SIGKILL);
        removeFolderNow(running.folder);
    }
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        if (kEndingSignals[i] == sig && running.taken[i]) sigaction(sig, &running.previous[i], nullptr);
    errno = saved;
    raise(sig);  // as the host would have ended, once this handler returns
}

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals) sigaddset(&set, sig);
    return set;
}

// Holds the ending signals back for its life.
class SignalsHeld {
  public:
    SignalsHeld() {
        const sigset_t set = endingSignals();
        sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    const sigset_t& before() const { return old_; }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t old_;
};

// The handlers for a conversion in the folder, from its making to its removal.
class ConversionGuard {
  public:
    explicit ConversionGuard(const std::string& folder) {
        if (folder.empty() || folder.size() >= sizeof running.folder) return;
        SignalsHeld held;
        std::memcpy(running.folder, folder.c_str(), folder.size() + 1);
        running.pid = 0;
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            struct sigaction now {};
            // The default action, or the saves' handler, which this one hands the signal on to.
            running.taken[i] = sigaction(kEndingSignals[i], nullptr, &now) == 0 &&
                               ((now.sa_handler == SIG_DFL && !(now.sa_flags & SA_SIGINFO)) ||
                                isTemporariesHandler(now));
            if (!running.taken[i]) continue;
            struct sigaction act {};
            act.sa_handler = onEndingSignal;
            sigemptyset(&act.sa_mask);
            running.taken[i] = sigaction(kEndingSignals[i], &act, &running.previous[i]) == 0;
        }
        running.active = 1;
    }
    ~ConversionGuard() {
        SignalsHeld held;
        running.active = 0;
        running.pid = 0;
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            if (running.taken[i]) sigaction(kEndingSignals[i], &running.previous[i], nullptr);
        std::fill(std::begin(running.taken), std::end(running.taken), false);
    }
    ConversionGuard(const ConversionGuard&) = delete;
    ConversionGuard& operator=(const ConversionGuard&) = delete;
};

// A private folder that is removed with all it holds when the conversion ends, however it ends.
class TempFolder {
  public:
    TempFolder() {
        const char* base = setting("TMPDIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/vlkdwg.XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        // The converter may have left folders in it, or put a link in its place: links are
        // removed, never followed.
        if (!path_.empty())
            nftw(path_.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string file(const char* name) const { return path_ + "/" + name; }

  private:
    static int removeOne(const char* p, const struct stat*, int, FTW*) {
        std::remove(p);
        return 0;  // on with the rest whatever became of this one
    }
    std::string path_;
};

bool writeFile(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t at = 0; ok && at < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) at += std::size_t(n);
    }
    return close(fd) == 0 && ok;
}

struct Run {
    bool started = false;
    bool timedOut = false;
    bool tooLarge = false;  // its memory passed the bound
    std::uint64_t peak = 0;
    int status = 0;
    bool waited = false;  // status is known: children are not reaped unseen (SIGCHLD ignored)
    int execErrno = 0;  // why the program could not be started
    std::string out, err;
};

void keep(std::string& into, const char* bytes, std::size_t n) {
    if (into.size() < kKeptOutput) into.append(bytes, std::min(n, kKeptOutput - into.size()));
}

// The converter's descriptor on the pipe whose other end the host holds: it reads the end of
// the file there when the host is gone, however the host ended.
constexpr int kParentFd = 3;

// Runs argv[0] (searched on PATH when it has no slash) with its output to two pipes and a file
// size limit, and kills it with everything it started once the time limit has passed or its
// memory passes its bound. It dies with the host.
Run runConverter(const std::vector<std::string>& args, std::uint64_t outputLimit, int seconds,
                 std::uint64_t memoryLimit) {
    Run r;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Its environment, made before the fork: the child may only make async-signal-safe calls.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VLK_DWG_PARENT_FD=", 18) != 0) env.emplace_back(*e);
    env.push_back("VLK_DWG_PARENT_FD=" + std::to_string(kParentFd));
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2], err[2], report[2], parent[2];
    if (pipe2(out, O_CLOEXEC) != 0) return r;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]), close(out[1]);
        return r;
    }
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(out[0]), close(out[1]), close(err[0]), close(err[1]);
        return r;
    }
    if (pipe2(parent, O_CLOEXEC | O_NONBLOCK) != 0) {
        close(out[0]), close(out[1]), close(err[0]), close(err[1]), close(report[0]), close(report[1]);
        return r;
    }
    const rlimit fsize{rlim_t(outputLimit), rlim_t(outputLimit)};
    const pid_t host = getpid();
    pid_t pid = -1;
    {
        // The ending signals wait until the host knows whom to stop.
        SignalsHeld held;
        pid = fork();
        if (pid == 0) {
            // Only calls that are safe after fork from here to exec. The host's handlers of the
            // ending signals are not the converter's.
            for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
                if (running.taken[i]) signal(kEndingSignals[i], SIG_DFL);
            signal(SIGXFSZ, SIG_DFL);
            signal(SIGPIPE, SIG_DFL);
            sigprocmask(SIG_SETMASK, &held.before(), nullptr);
            // It dies with the host, also when the host has died already.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != host) _exit(127);
            setpgid(0, 0);
            const int devnull = open("/dev/null", O_RDONLY);
            if (devnull >= 0) dup2(devnull, 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            // None of the host's open files goes with it (the report pipe closes on exec already),
            // but the read end of the host's pipe.
            close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
            if (parent[0] == kParentFd) fcntl(kParentFd, F_SETFD, 0);
            else dup2(parent[0], kParentFd);
            setrlimit(RLIMIT_FSIZE, &fsize);
            execvpe(argv[0], argv.data(), envp.data());
            const int e = errno;
            [[maybe_unused]] const ssize_t w = write(report[1], &e, sizeof e);
            _exit(127);
        }
        if (pid > 0) running.pid = pid;
    }
    close(out[1]);
    close(err[1]);
    close(report[1]);
    close(parent[0]);
    if (pid < 0) {
        close(out[0]), close(err[0]), close(report[0]), close(parent[1]);
        return r;
    }
    r.started = true;
    setpgid(pid, pid);  // also here, so the group exists before the child gets to it
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto left = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return int(std::max<long long>(0, ms.count()));
    };
    auto nextLook = std::chrono::steady_clock::now();
    // Whether the converter's memory has passed its bound, looked at every kMemoryPollMs.
    auto memoryPassed = [&] {
        const auto now = std::chrono::steady_clock::now();
        if (now < nextLook) return false;
        nextLook = now + std::chrono::milliseconds(kMemoryPollMs);
        r.peak = std::max(r.peak, residentBytes(pid));
        if (r.peak <= memoryLimit) return false;
        r.tooLarge = true;
        kill(-pid, SIGKILL);
        return true;
    };
    std::array<pollfd, 2> fds{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
    std::array<std::string*, 2> into{&r.out, &r.err};
    std::array<char, 65536> buf;
    int open_ = 2;
    while (open_ > 0 && !r.timedOut && !r.tooLarge) {
        const int wait = std::min(left(), kMemoryPollMs);
        const int n = poll(fds.data(), fds.size(), wait);
        if (n < 0 && errno == EINTR) continue;
        if (memoryPassed()) break;
        if (n < 0) break;
        if (n == 0) {
            r.timedOut = left() == 0;
            continue;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = read(fds[i].fd, buf.data(), buf.size());
            if (got > 0) {
                keep(*into[i], buf.data(), std::size_t(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_;
            }
        }
    }
    for (const pollfd& p : fds)
        if (p.fd >= 0) close(p.fd);
    // The pipes closed: the converter should end now, but may still hold on until the limit.
    // It is looked at without being reaped, so that its process group still stands when what it
    // left running is stopped.
    if (r.timedOut) kill(-pid, SIGKILL);
    for (;;) {
        const bool stopped = r.timedOut || r.tooLarge;
        siginfo_t info{};
        const int w = waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT | (stopped ? 0 : WNOHANG));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 || info.si_pid == pid) break;
        if (left() == 0) r.timedOut = true;
        if (r.timedOut || memoryPassed())
            kill(-pid, SIGKILL);
        else
            usleep(2000);
    }
    kill(-pid, SIGKILL);
    int w;
    while ((w = waitpid(pid, &r.status, 0)) < 0 && errno == EINTR) {
    }
    r.waited = w == pid;
    running.pid = 0;
    close(parent[1]);
    int e = 0;
    if (read(report[0], &e, sizeof e) == ssize_t(sizeof e)) r.execErrno = e;
    close(report[0]);
    return r;
}

std::string firstLine(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_first_of("\r\n", b);
    return s.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// What the converter said of its failure. Node prints where an uncaught error was thrown (a
// "wasm://" or source location, the source line and a caret) before the error's own line,
// "RuntimeError: ..." and the like: that line is the message, else the first line said.
std::string converterMessage(const std::string& s) {
    for (std::size_t at = 0; at < s.size();) {
        std::size_t e = s.find_first_of("\r\n", at);
        if (e == std::string::npos) e = s.size();
        const std::string_view line(s.data() + at, e - at);
        const std::size_t colon = line.find(": ");
        if (colon != std::string_view::npos && colon > 0) {
            const std::string_view kind = line.substr(0, colon);
            const bool word = kind.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") ==
                              std::string_view::npos;
            if (word && (kind.ends_with("Error") || kind.ends_with("Exception"))) return std::string(line);
        }
        at = e + 1;
    }
    return firstLine(s);
}

// Reads the converter's DXF file, at most limit bytes of it.
bool readOutput(const std::string& path, std::uint64_t limit, std::string& into, std::string& why) {
    // Not blocking: a fifo in its place would wait for a writer that never comes.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) close(fd);
        why = "the converter wrote no DXF file";
        return false;
    }
    bool ok = st.st_size > 0 && std::uint64_t(st.st_size) <= limit;
    if (!ok) why = st.st_size == 0 ? "the converter wrote an empty DXF file"
                                   : "the converter's DXF file is larger than its bound";
    try {
        if (ok) into.resize(std::size_t(st.st_size));
    } catch (const std::bad_alloc&) {
        ok = false;
        why = "the converter's DXF file does not fit in memory";
    }
    std::size_t at = 0;
    while (ok && at < into.size()) {
        const ssize_t n = read(fd, into.data() + at, into.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            why = "the converter's DXF file cannot be read";
        } else {
            at += std::size_t(n);
        }
    }
    close(fd);
    return ok;
}

}  // namespace

std::string_view dwgRelease(std::string_view head) {
    // Releases 13 to 2000 the kit reads itself (dwgread.h), but for AC1013.
    static constexpr std::array<std::string_view, 6> kConverted{"AC1013", "AC1018", "AC1021",
                                                                "AC1024", "AC1027", "AC1032"};
    if (head.size() < 6) return {};
    for (std::string_view r : kConverted)
        if (head.substr(0, 6) == r) return r;
    return {};
}

ConversionBounds dwgBounds(std::size_t size) { return {timeLimitSeconds(size), memoryLimitBytes(size)}; }

bool convertDwg(std::string_view name, std::string_view dwg, std::string& dxf, std::string& note,
                std::uint64_t readLimit) {
    const std::string file = "\"" + std::string(name) + "\"";
    auto refuse = [&](const std::string& why) {
        note = file + ": " + why + ".";
        dxf.clear();
        return false;
    };
    std::vector<std::string> args;
    if (const char* program = setting("VLK_DWG_CONVERTER")) {
        args = {program};
    } else {
        const char* package = setting("VLK_DWG_PACKAGE");
        args = {"node", VLK_DWG_SCRIPT, package ? package : VLK_DWG_PACKAGE};
        if (access((args[2] + "/package.json").c_str(), R_OK) != 0)
            return refuse("the DWG converter is not installed (no package in \"" + args[2] +
                          "\"; scripts/deps installs it)");
    }
    // The handlers stand from the folder's making (no signal in between) until it is removed.
    std::optional<ConversionGuard> guard;
    std::optional<SignalsHeld> held(std::in_place);
    TempFolder tmp;
    if (tmp.ok()) guard.emplace(tmp.path());
    held.reset();
    if (!tmp.ok()) return refuse(std::string("no folder for the conversion: ") + std::strerror(errno));
    const std::string in = tmp.file("in.dwg"), out = tmp.file("out.dxf");
    if (!writeFile(in, dwg)) return refuse("the DWG file cannot be copied for the converter");
    args.push_back(in);
    args.push_back(out);
    const std::uint64_t bound =
        std::min(readLimit, std::max(kOutputFloor, kOutputPerInput * std::uint64_t(dwg.size())));
    const auto [seconds, memory] = dwgBounds(dwg.size());
    const Run r = runConverter(args, bound, seconds, memory);
    if (!r.started) return refuse("the DWG converter cannot be started");
    if (r.execErrno != 0)
        return refuse("the DWG converter \"" + args[0] + "\" cannot be run: " +
                      std::strerror(r.execErrno));
    if (r.tooLarge)
        return refuse("the DWG converter needed more than " + std::to_string(memory >> 20) +
                      " MB of memory, the bound for a file of this size, and was stopped (VLK_DWG_MEMORY "
                      "raises it)");
    if (r.timedOut)
        return refuse("the DWG converter did not finish within " + std::to_string(seconds) +
                      " s and was stopped: the bound for a file of this size (VLK_DWG_TIMEOUT raises it)");
    if (!r.waited) return refuse("the DWG converter's exit status cannot be known (SIGCHLD is ignored)");
    std::string said = converterMessage(r.err);
    // The bound is met by the converter or by a process it started, which may end it otherwise.
    struct stat st {};
    const bool overflow = (WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGXFSZ) ||
                          (lstat(out.c_str(), &st) == 0 && std::uint64_t(st.st_size) >= bound);
    if (overflow)
        return refuse("the DWG converter's output passed its bound of " + std::to_string(bound) +
                      " bytes");
    if (WIFSIGNALED(r.status))
        return refuse("the DWG converter ended on signal " + std::to_string(WTERMSIG(r.status)) +
                      (said.empty() ? "" : " (" + said + ")"));
    if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0)
        return refuse("the DWG converter refused the file (exit status " +
                      std::to_string(WEXITSTATUS(r.status)) + (said.empty() ? "" : ": " + said) +
                      ")");
    std::string why;
    if (!readOutput(out, bound, dxf, why)) return refuse(why);
    const std::string release = firstLine(r.out);
    note = release.empty() ? "the DWG converter" : release;
    return true;
}

}  // namespace kit
