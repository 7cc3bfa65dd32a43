// The block trace for CPUs with AVX2 (four doubles a vector); compiled with
// -mavx2 where the build targets x86-64, and empty elsewhere.
#if defined(VORAN_BLOCK_X86)
#define VORAN_BLOCK_NS block_avx2
#include "model/block_trace_impl.h"
#endif
