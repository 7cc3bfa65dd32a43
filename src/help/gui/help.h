#pragma once

#include <QString>

namespace voran {

// The topic key the help viewer shows: the last one a Help command stored.
QString& HelpTopicKey();
// Stores the topic and shows its page in the help viewer, modal; with
// `modal` false the command returns at once and both windows stay usable.
// While a viewer opened without modality is still open, any Help command
// shows its page in that viewer and brings it to the front.
void ShowHelpTopic(const QString& key, bool modal = true);

} // namespace voran
