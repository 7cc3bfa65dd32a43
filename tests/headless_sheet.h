#pragma once
// A lens-data sheet driven with no one at the screen, for the fuzz targets
// and the soak run: every question a commit asks is answered Yes, and the
// first message it gives is kept for the caller to read.

#include <string>

#include "model/lens_data_sheet.h"

namespace voran::test {

inline void AnswerHeadless(LensDataSheet& sheet, std::string& firstMessage) {
    sheet.hooks.message = [&firstMessage](const std::string& m) {
        if (firstMessage.empty()) firstMessage = m;
    };
    sheet.hooks.askYesNo = [](const std::string&, const std::string&) { return true; };
}

} // namespace voran::test
