// The block trace for any CPU of the architecture.
#define VORAN_BLOCK_NS block_baseline
#include "model/block_trace_impl.h"
