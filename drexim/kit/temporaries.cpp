// Temporary files of saves: what a signal handler may do with them is only what is safe in one
// (unlink, sigaction, raise), so the names wait in a fixed table, each slot marked in use once
// its name is complete.
#include "kit/temporaries.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <string_view>

namespace kit {
namespace {

constexpr int kSlots = 32;
constexpr std::size_t kNameMax = 4096;
struct KnownName {
    std::atomic<int> used{0};
    char name[kNameMax];
};
std::array<KnownName, kSlots> g_slots;

constexpr std::array<int, 3> kCaught = {SIGTERM, SIGHUP, SIGINT};

extern "C" void removeTemporaries(int sig) {
    const int saved = errno;
    for (KnownName& s : g_slots)
        if (s.used.load(std::memory_order_acquire) == 1) ::unlink(s.name);
    // The signal's own action once more, the one the process had: it ends the process.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
    errno = saved;
}

// The handler, for each signal whose action is the default one when a temporary is made: a
// signal the process ignores, or handles itself, is left as it is. Looked at for each temporary,
// as the process may have given a signal its default action back since the last one.
void install() {
    for (int sig : kCaught) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0) continue;
        if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction act {};
        act.sa_handler = removeTemporaries;
        sigemptyset(&act.sa_mask);
        for (int other : kCaught) sigaddset(&act.sa_mask, other);
        ::sigaction(sig, &act, nullptr);
    }
}

// The process id of a name ".kit<pid>_<serial>.tmp", 0 when the name is not of that form.
pid_t pidOf(std::string_view name) {
    constexpr std::string_view head = ".kit", tail = ".tmp";
    if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail)) return 0;
    name = name.substr(head.size(), name.size() - head.size() - tail.size());
    const std::size_t cut = name.find('_');
    if (cut == std::string_view::npos || cut == 0 || cut + 1 == name.size()) return 0;
    long pid = 0;
    auto r = std::from_chars(name.data(), name.data() + cut, pid);
    if (r.ec != std::errc() || r.ptr != name.data() + cut || pid <= 0) return 0;
    unsigned long serial = 0;
    r = std::from_chars(name.data() + cut + 1, name.data() + name.size(), serial);
    if (r.ec != std::errc() || r.ptr != name.data() + name.size()) return 0;
    return pid_t(pid);
}

}  // namespace

Temporary::Temporary(const std::string& name) {
    if (name.size() >= kNameMax) return;
    install();
    for (int i = 0; i < kSlots; ++i) {
        KnownName& s = g_slots[std::size_t(i)];
        int free = 0;
        // Taken (2) while its name is written; known to the handler (1) once it is whole.
        if (!s.used.compare_exchange_strong(free, 2, std::memory_order_acq_rel)) continue;
        std::memcpy(s.name, name.c_str(), name.size() + 1);
        s.used.store(1, std::memory_order_release);
        slot_ = i;
        return;
    }
}

Temporary::~Temporary() { forget(); }

void Temporary::forget() {
    if (slot_ >= 0) g_slots[std::size_t(slot_)].used.store(0, std::memory_order_release);
    slot_ = -1;
}

bool isTemporariesHandler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == removeTemporaries;
}

std::filesystem::path temporaryName(const std::filesystem::path& folder, unsigned serial) {
    return folder / (".kit" + std::to_string(::getpid()) + "_" + std::to_string(serial) + ".tmp");
}

void sweepTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, ec);
    if (ec) return;
    const auto now = std::chrono::system_clock::now();
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        const std::filesystem::path& p = it->path();
        const pid_t pid = pidOf(p.filename().native());
        if (pid == 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to ask
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        const auto changed = std::chrono::system_clock::from_time_t(st.st_mtime);
        if (now - changed < std::chrono::minutes(1)) continue;
        ::unlink(p.c_str());
    }
}

}  // namespace kit
