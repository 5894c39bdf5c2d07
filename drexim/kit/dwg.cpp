// DWG files are read through a converter run as a separate process, which turns them into DXF
// files that the DXF reader then reads. The converter is LibreDWG built to WebAssembly, run by
// node through dwg2dxf.mjs, or the program that VLK_DWG_CONVERTER names (run as PROGRAM IN OUT).
#include "kit/dwg.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kit {
namespace {

#ifndef VLK_DWG_SCRIPT
#define VLK_DWG_SCRIPT ""
#endif
#ifndef VLK_DWG_PACKAGE
#define VLK_DWG_PACKAGE ""
#endif

constexpr int kDefaultSeconds = 120;
constexpr std::size_t kKeptOutput = 4096;  // of each of the converter's streams
// A DXF file is a few times the size of its DWG file; far more is a converter gone wrong.
constexpr std::uint64_t kOutputPerInput = 64;
constexpr std::uint64_t kOutputFloor = std::uint64_t(64) << 20;

const char* setting(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

int timeLimitSeconds() {
    if (const char* v = setting("VLK_DWG_TIMEOUT")) {
        char* end = nullptr;
        const long s = std::strtol(v, &end, 10);
        if (end && *end == '\0' && s > 0 && s <= 86400) return int(s);
    }
    return kDefaultSeconds;
}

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
    int status = 0;
    bool waited = false;  // status is known: children are not reaped unseen (SIGCHLD ignored)
    int execErrno = 0;  // why the program could not be started
    std::string out, err;
};

void keep(std::string& into, const char* bytes, std::size_t n) {
    if (into.size() < kKeptOutput) into.append(bytes, std::min(n, kKeptOutput - into.size()));
}

// Runs argv[0] (searched on PATH when it has no slash) with its output to two pipes and a file
// size limit, and kills it with everything it started once the time limit has passed.
Run runConverter(const std::vector<std::string>& args, std::uint64_t outputLimit, int seconds) {
    Run r;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2], err[2], report[2];
    if (pipe2(out, O_CLOEXEC) != 0) return r;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]), close(out[1]);
        return r;
    }
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(out[0]), close(out[1]), close(err[0]), close(err[1]);
        return r;
    }
    const rlimit fsize{rlim_t(outputLimit), rlim_t(outputLimit)};
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe after fork from here to exec.
        setpgid(0, 0);
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // None of the host's open files goes with it (the report pipe closes on exec already).
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        setrlimit(RLIMIT_FSIZE, &fsize);
        signal(SIGXFSZ, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        execvp(argv[0], argv.data());
        const int e = errno;
        [[maybe_unused]] const ssize_t w = write(report[1], &e, sizeof e);
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    close(report[1]);
    if (pid < 0) {
        close(out[0]), close(err[0]), close(report[0]);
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
    std::array<pollfd, 2> fds{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
    std::array<std::string*, 2> into{&r.out, &r.err};
    std::array<char, 65536> buf;
    int open_ = 2;
    while (open_ > 0 && !r.timedOut) {
        const int n = poll(fds.data(), fds.size(), left());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            r.timedOut = n == 0;
            break;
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
        siginfo_t info{};
        const int w = waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT | (r.timedOut ? 0 : WNOHANG));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 || info.si_pid == pid) break;
        if (left() == 0) r.timedOut = true;
        if (r.timedOut)
            kill(-pid, SIGKILL);
        else
            usleep(2000);
    }
    kill(-pid, SIGKILL);
    int w;
    while ((w = waitpid(pid, &r.status, 0)) < 0 && errno == EINTR) {
    }
    r.waited = w == pid;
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
    TempFolder tmp;
    if (!tmp.ok()) return refuse(std::string("no folder for the conversion: ") + std::strerror(errno));
    const std::string in = tmp.file("in.dwg"), out = tmp.file("out.dxf");
    if (!writeFile(in, dwg)) return refuse("the DWG file cannot be copied for the converter");
    args.push_back(in);
    args.push_back(out);
    const std::uint64_t bound =
        std::min(readLimit, std::max(kOutputFloor, kOutputPerInput * std::uint64_t(dwg.size())));
    const int seconds = timeLimitSeconds();
    const Run r = runConverter(args, bound, seconds);
    if (!r.started) return refuse("the DWG converter cannot be started");
    if (r.execErrno != 0)
        return refuse("the DWG converter \"" + args[0] + "\" cannot be run: " +
                      std::strerror(r.execErrno));
    if (r.timedOut)
        return refuse("the DWG converter did not finish within " + std::to_string(seconds) +
                      " s and was stopped");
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
