#pragma once

#include <QString>

namespace voran {

// The topic key the help viewer shows.
QString& HelpTopicKey();
// Sets the topic and shows its help page, modal; with `modal` false the
// command returns at once and both windows stay usable.
void ShowHelpTopic(const QString& key, bool modal = true);

} // namespace voran
