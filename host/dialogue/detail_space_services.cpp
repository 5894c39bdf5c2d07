// Host services that the detail space registers with or calls at its start and at the operation
// exit: the function and operation exits, the views, the piping checks and the workspace
// windows. Nothing is drawn; each call is journalled, and an operation exit is kept so that the
// host (or a test) can call it.
#include <string>

#include "host/dialogue/detail_space.h"
#include "host/dialogue/detail_space_services.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

namespace host::detail_space {

namespace {
OperationExit& registered_exit() {
    static OperationExit e = nullptr;
    return e;
}
int journal_only(const char* routine) { return host::journal::enter(routine) ? 1 : 0; }
}  // namespace

OperationExit operation_exit() noexcept { return registered_exit(); }
void forget_operation_exit() noexcept { registered_exit() = nullptr; }

}  // namespace host::detail_space

using host::detail_space::journal_only;

extern "C" {

int funex(void (*)()) { return journal_only("FUNEX"); }
int operex(host::detail_space::OperationExit exit) {
    if (journal_only("OPEREX")) return 1;
    host::detail_space::registered_exit() = exit;
    return 0;
}
int swisor(void (*)()) { return journal_only("SWISOR"); }
int verelx(void (*)()) { return journal_only("VERELX"); }
int vpini(const int*, const int*) { return journal_only("VPINI"); }

int rechct(int* words) {
    words[0] = words[1] = words[2] = 0;
    return journal_only("RECHCT");
}
int ldasys(const int*) { return journal_only("LDASYS"), 0; }
int dpiinf() { return journal_only("DPIINF"); }
int propip() { return journal_only("PROPIP"); }
int dtimai() { return journal_only("DTIMAI"); }
int dtifen() { return journal_only("DTIFEN"); }
// Closes the workspace window: 1, the model space to be restored, unless told otherwise.
int dtmfen() { return host::journal::enter("DTMFEN") ? 0 : 1; }
int d3tmar(int* word) {
    *word = 0;
    return journal_only("D3TMAR");
}
int veraz(const int*) { return journal_only("VERAZ"); }

// Back from a detail workspace to the model space: the master workspace made current.
int vifisp(int* ier) {
    if (const int e = host::journal::enter("VIFISP")) return host::fail(ier, e);
    host::model::Model* m = host::model::current_model(ier);
    if (!m) return host::kFailed;
    m->set_g(host::model::ges::kWorkspace, m->g(host::model::ges::kMaster));
    return host::succeed(ier);
}
// The model space made current again.
int dtlmas() {
    if (journal_only("DTLMAS")) return 1;
    int ier = 0;
    host::model::Model* m = host::model::current_model(&ier);
    if (m) m->set_g(host::model::ges::kWorkspace, m->g(host::model::ges::kMaster));
    return 0;
}

// Routines the detail space registers with the host; the host calls them when it sees fit.
void d3tfun() { journal_only("D3TFUN"); }
void dtswso() { journal_only("DTSWSO"); }
void dtilib() { journal_only("DTILIB"); }
void pipver() { journal_only("PIPVER"); }

}  // extern "C"
