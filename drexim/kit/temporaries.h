#pragma once
// The temporary files a save makes beside its target: removed when the process is ended by a
// signal it can catch (SIGTERM, SIGHUP, SIGINT) while they exist, and those of ended processes
// swept by a later save into the same folder.
#include <signal.h>

#include <filesystem>
#include <string>

namespace kit {

// The temporary file's name, made known to the signal handler for as long as this lives (the
// file itself is the caller's to make, rename or remove). A name longer than the handler's
// table holds is not known to it.
class Temporary {
  public:
    explicit Temporary(const std::string& name);
    ~Temporary();
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    // The file is gone or renamed: the handler forgets it.
    void forget();

  private:
    int slot_ = -1;
};

// Whether the signal action is the one the kit's saves put in (which removes their temporaries,
// then ends the process as the default action would): another handler may take the signal over
// and hand it on.
bool isTemporariesHandler(const struct sigaction& action);

// The name of the kit's temporary file number `serial` of this process in `folder`.
std::filesystem::path temporaryName(const std::filesystem::path& folder, unsigned serial);

// Removes the kit's temporary files in `folder` left by processes that no longer run: regular
// files of this user named as temporaryName names them, of another process id that is not
// alive, unchanged for a minute (a process of another host or container sharing the folder may
// still be writing one that is newer).
void sweepTemporaries(const std::filesystem::path& folder);

}  // namespace kit
