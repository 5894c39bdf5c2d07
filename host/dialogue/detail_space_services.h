#pragma once
// Host services of the detail space's start and operation exit (detail_space_services.cpp).
namespace host::detail_space {
using OperationExit = int (*)(int* answer);
// The operation exit the function registered last (operex), or nullptr.
OperationExit operation_exit() noexcept;
// A fresh run registers its exit again.
void forget_operation_exit() noexcept;
}  // namespace host::detail_space

extern "C" {
int funex(void (*routine)());
int operex(host::detail_space::OperationExit exit);
int swisor(void (*routine)());
int verelx(void (*routine)());
int vpini(const int* a, const int* b);
// Three words of the host's piping set-up; the second is a flag.
int rechct(int* words);
// 1 when the host's system switch of the word is on; here never.
int ldasys(const int* word);
int dpiinf();
int propip();
int dtimai();
int dtifen();
int dtmfen();
int d3tmar(int* word);
int veraz(const int* mode);
int vifisp(int* ier);
int dtlmas();
void d3tfun();
void dtswso();
void dtilib();
void pipver();
}  // extern "C"
