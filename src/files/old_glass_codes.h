// Older design files name a SCHOTT glass by a code 1..200 and an OHARA glass by
// a code 1..111 instead of its catalog name. These fixed tables turn such a
// code into the name the current catalog knows.
//
// A code is matched by its exact decimal text ("36"): no blanks, sign, point
// or leading zero. Any other text is no code and comes back unchanged.
#pragma once

#include <optional>
#include <string_view>

#include "glass/glass_registers.h"

namespace voran {

std::optional<std::string_view> OldSchottName(std::string_view code);
std::optional<std::string_view> OldOharaName(std::string_view code);

// On the glass registers: `GlassDisplayName` holds the code's text and
// receives the glass name. True when it was a code of the table; otherwise the
// register keeps its text.
bool OldSchottGlassName(GlassRegisters& r);
bool OldOharaGlassName(GlassRegisters& r);

} // namespace voran
