#pragma once
// Stable interface: the standard formatting directives and the FMT catalogue.
#include <cstdarg>

#include "kxelib/kxx/kxx.h"
#include "kxelib/mpm/mpm.h"

inline constexpr KXX_CODE FMT_CURDATE = 0xd0001;
inline constexpr KXX_CODE FMT_CURTIME = 0xd0002;
inline constexpr KXX_CODE FMT_ERRORTOTAL = 0xd0003;
inline constexpr KXX_CODE FMT_ERRORISSUE = 0xd0004;
inline constexpr KXX_CODE FMT_ERRORTERM = 0xd0005;
inline constexpr KXX_CODE FMT_NOERROR = 0xd0006;
inline constexpr KXX_CODE FMT_ERRORSUMMARY = 0xd0007;
inline constexpr KXX_CODE FMT_ELAPSEDTIME = 0xd0008;
inline constexpr KXX_CODE FMT_TF = 0xd0009;
inline constexpr KXX_CODE FMT_PTR = 0xd000a;
inline constexpr KXX_CODE FMT_TEST = 0xd000b;
inline constexpr KXX_CODE FMT_PTR2 = 0xd000c;
inline constexpr KXX_CODE FMT_DTF = 0xd000d;
inline constexpr KXX_CODE FMT_ENTITYHEADER = 0xd000e;
inline constexpr KXX_CODE FMT_ENTITYCOUNT = 0xd000f;
inline constexpr KXX_CODE FMT_ENTITYTOTAL = 0xd0010;
inline constexpr KXX_CODE FMT_NOMODEL = 0xd0011;
inline constexpr KXX_CODE FMT_IGES_ORIG = 0xd0012;
inline constexpr KXX_CODE FMT_DXFI_ORIG = 0xd0013;
inline constexpr KXX_CODE FMT_STEP_ORIG = 0xd0014;
inline constexpr KXX_CODE FMT_VDAF_ORIG = 0xd0015;
inline constexpr KXX_CODE FMT_MDA_ORIG = 0xd0016;

// Argument of the DTF directive, which takes a pointer to it. TF and PTR take the 32-bit word.
struct FMT_DTF_RECORD {
    const char* dictionary;  // may be none
    std::int32_t tf;
};

// The ZFMT catalogue of the DXF layer's directives.
inline constexpr KXX_CODE ZFMT__NOMODEL = 0x680001;
inline constexpr KXX_CODE ZFMT__ENTITYHEADER = 0x680002;
inline constexpr KXX_CODE ZFMT__ENTITYCOUNT = 0x680003;
inline constexpr KXX_CODE ZFMT__ENTITYTOTAL = 0x680004;
inline constexpr KXX_CODE ZFMT__ENTITYDESC = 0x680005;
inline constexpr KXX_CODE ZFMT__FIELDDESC = 0x680006;
inline constexpr KXX_CODE ZFMT__FIELDINT = 0x680007;
inline constexpr KXX_CODE ZFMT__FIELDLONG = 0x680008;
inline constexpr KXX_CODE ZFMT__FIELDDOUBLE = 0x680009;
inline constexpr KXX_CODE ZFMT__FIELDSTRING = 0x68000a;
inline constexpr KXX_CODE ZFMT__COMMA = 0x68000b;
inline constexpr KXX_CODE ZFMT__TERM = 0x68000c;

KXX_CODE fmt_Initialize();
// Registers the ZFMT catalogue and the directives GenericEntitySummary and GenericEntityFields;
// called after kxx_Initialize by the program that prints with them.
KXX_CODE zfmt_Initialize();

// The directives, as registered under CurDate, CurTime, ErrorSummary, ElapsedCPU, ElapsedClock,
// TF, DTF, PTR, PTR2, ModelList and OrigDesc (which take a db_ptr word), and GenericEntitySummary
// and GenericEntityFields (a TF word).
int fmt__GetCurDate(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetCurTime(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetErrorSummary(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetElapsedCPU(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetElapsedClock(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetTF(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetDTF(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetPTR(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetPTR2(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetModelList(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetOrig(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetEntitySummary(int options, MPM_CONVERSION* conv, va_list* args);
int fmt__GetEntityFields(int options, MPM_CONVERSION* conv, va_list* args);

extern const KXX_MODULE fmt;
extern const KXX_MODULE zfmt;
