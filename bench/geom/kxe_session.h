#pragma once
// The library started for one benchmark, with one model, and stopped when it ends: a benchmark
// that starts the library again would otherwise wipe the entities another made.
#include <filesystem>
#include <string>
#include <vector>

#include <cstdlib>

#include "kxelib/gdx/gdx.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"

class KxeSession {
  public:
    KxeSession() {
        const std::string tmp = std::filesystem::temp_directory_path() / "kxebenchXXXXXX";
        std::vector<char> pattern(tmp.begin(), tmp.end());
        pattern.push_back('\0');
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern.data();
        ::setenv("KXELIB_TMP", folder_.c_str(), 1);
        kxx_Initialize();
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
        gdx_Initialize();
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        gdx_InitModelInfo(0, &info);
        if (mda_AllocateModel(0, &info, &model_) != 0) model_ = 0;
        if (model_ != 0) gdx_InitTolerances(0, model_);
    }
    ~KxeSession() {
        if (folder_.empty()) return;
        if (model_ != 0) mda_FreeModel(0, model_);
        kxx_Terminate();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    KxeSession(const KxeSession&) = delete;
    KxeSession& operator=(const KxeSession&) = delete;

    // The model, 0 when the library could not be started.
    int model() const noexcept { return model_; }

  private:
    std::string folder_;
    int model_ = 0;
};
