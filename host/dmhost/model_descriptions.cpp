// The description given to a model stored under a database reference without one.
#include "host/dmhost/model_descriptions.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/callconv.h"
#include "host/dmhost/data_areas.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace {

namespace da = host::dmareas;

constexpr std::size_t kEnvLen = 8, kPartLen = 20, kNickLen = 80;
constexpr int kRepositoryLen = 254;
// The model's data go to the long-field files the driver keeps, a file of a new name at each
// write: the schema it ships has no table of long-field rows that a repository could name.
constexpr std::string_view kRepository = "DBLFAIX.BIN PATH";

bool is_name(std::string_view s) {
    return !s.empty() && s.size() <= kEnvLen && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
           });
}

int refuse(int* ier, std::string_view text, std::string_view why) {
    return host::fail(ier, host::post_error(da::kBadDescriptionName, {text, why}));
}

}  // namespace

extern "C" {

int dmgnda(const int* model, const char* environment, const char* part, const char* nickname, int* made, int* ier,
           std::size_t environment_len, std::size_t part_len, std::size_t nickname_len) {
    *made = 0;
    if (int e = host::journal::enter("DMGNDA")) return host::fail(ier, e);
    const std::string env(host::rtrim({environment, environment_len}));
    const std::string number(host::rtrim({part, part_len}));
    const std::string nick(host::rtrim({nickname, nickname_len}));
    if (!is_name(env)) return refuse(ier, env, "not an environment name");
    if (number.empty() || number.size() > kPartLen) return refuse(ier, number, "not a part number of 1 to 20 characters");
    if (nick.empty() || nick.size() > kNickLen) return refuse(ier, nick, "not a nickname of 1 to 80 characters");

    int size = 0;
    if (dmgsda(model, &size, ier) == 0) return host::succeed(ier);
    if (*ier != da::kNoArea) return host::kFailed;
    *ier = 0;

    const da::Row part_row{env + ".PART_LIST", "", "", {{"S_PART_NUMBER", 453, int(kPartLen), da::fixed(number, kPartLen), 0}}};
    const da::Row model_row{env + ".VELKA_MODEL",
                            "",
                            "",
                            {{"S_TYPE_REP", 453, 8, da::fixed("VLKMODEL", 8), 0},
                             {"C_NICKNAME", 449, int(kNickLen), da::varchar(nick, kNickLen), 0},
                             {"C_LAST_REPOSITORY", 449, kRepositoryLen, da::varchar(kRepository, kRepositoryLen), 0}}};
    if (!da::put(da::Owner::model, *model, 0, da::area_of({part_row, model_row})))
        return host::fail(ier, host::post_error(host::err::kNoStorage));
    *made = 1;
    return host::succeed(ier);
}

}  // extern "C"
