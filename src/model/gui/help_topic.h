// The topic a window names before it opens the help viewer. Until the
// viewer is built, the page's title and a short text show in a message box.
#pragma once

#include <QString>

namespace voran {

// The key the help viewer reads on loading ("TiltDecenter", ...).
QString& HelpTopicKey();

// Shows the page that HelpTopicKey names and waits until it is closed.
void ShowHelpTopic();

} // namespace voran
