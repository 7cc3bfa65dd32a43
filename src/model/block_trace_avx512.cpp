// The block trace for CPUs with AVX-512 (eight doubles a vector); compiled
// with -mavx512f where the build targets x86-64, and empty elsewhere.
#if defined(VORAN_BLOCK_X86)
#define VORAN_BLOCK_NS block_avx512
#include "model/block_trace_impl.h"
#endif
