#pragma once
// Makes file writes fail: the process's file-size limit is lowered, so that a write at or beyond
// the limit fails (EFBIG) while writes below it still succeed; the signal such a write raises is
// ignored meanwhile. Lifting the limit (or leaving the scope) restores both.
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

class WriteLimit {
  public:
    explicit WriteLimit(std::uint64_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &old_action_);
        Set(bytes);
    }
    ~WriteLimit() {
        Lift();
        ::sigaction(SIGXFSZ, &old_action_, nullptr);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

    // Writes at or beyond `bytes` fail from now on.
    void Set(std::uint64_t bytes) {
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    void Lift() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

  private:
    rlimit saved_{};
    struct sigaction old_action_ {};
};
