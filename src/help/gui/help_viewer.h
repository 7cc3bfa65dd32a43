// The help viewer: one fixed page of a topic, printed line by line in its
// styles onto a tall page that scrolls inside the window. The topic is the
// one HelpTopicKey() holds when the viewer loads (or reloads).
#pragma once

#include <QDialog>
#include <vector>

#include "help/help_topics.h"

namespace voran {

class ScrollPage;
class TextPrinter;

class FrmGuida : public QDialog {
    Q_OBJECT
public:
    // Loads: takes its opening size and place, then prints the page of
    // HelpTopicKey().
    explicit FrmGuida(QWidget* parent = nullptr);

    // Prints the page of HelpTopicKey() in place of the one shown, with its
    // caption, and scrolls to the page's top-left corner. A key that names no
    // page leaves the page empty and the caption empty.
    void LoadTopic();

    ScrollPage* picOuter() const { return picOuter_; }
    TextPrinter& printer();
    // The lines of the page shown, as printed.
    const std::vector<HelpLine>& lines() const { return lines_; }

private:
    void Form_Load();

    ScrollPage* picOuter_;
    std::vector<HelpLine> lines_;
};

// The lines of the page stored for `topic`; none for a topic without a page.
// Throws InputError when the stored page is not in the page form.
std::vector<HelpLine> ReadHelpPage(const HelpTopic& topic);

} // namespace voran
