#pragma once

#include <QString>

namespace voran {

// The topic key the help viewer shows.
QString& HelpTopicKey();
// Sets the topic and shows its help page, modal.
void ShowHelpTopic(const QString& key);

} // namespace voran
