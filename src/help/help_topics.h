// The help viewer's topics and the form of its pages. A window's Help command
// names a topic by its key; the table gives the caption the viewer takes and
// the page it shows. A page is stored as text, one printed line per line,
// each tagged with the style it is printed in. No Qt here: the viewer reads
// the pages from its resources and prints what ParseHelpPage returns.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace voran {

// How a line is printed: bold and colour only.
//   Title       bold black   the title line, and on one page the names in a list
//   Heading     bold blue    numbered section headings (and a few lettered ones)
//   SubHeading  bold red     lettered sub-headings inside a section
//   Label       plain red    the name of a button, on a line of its own
//   Body        plain black  everything else; an empty text is an empty line
enum class HelpLineStyle { Title, Heading, SubHeading, Label, Body };

struct HelpLine {
    HelpLineStyle style = HelpLineStyle::Body;
    std::string text;
    bool operator==(const HelpLine&) const = default;
};

struct HelpTopic {
    std::string_view key;
    std::string_view caption; // the viewer's caption, blanks included
    std::string_view page;    // the page's file name; empty: nothing is printed
};

// Every topic, in the order keys are compared. "Dati" is a topic with no
// caption and no page.
std::span<const HelpTopic> HelpTopics();

// The topic whose key equals `key` exactly (letter case counts); nullptr for
// any other key, the empty one included.
const HelpTopic* FindHelpTopic(std::string_view key);

// The tag of each style in a page file: 'T', 'H', 'S', 'L', 'B'.
char HelpStyleTag(HelpLineStyle style);

// Reads a page file: each line is a tag, '|' and the text as printed, its
// leading and trailing blanks kept; an empty line (or "B|") is an empty
// printed line. A final line end adds no line; "\r\n" ends a line too.
// Throws InputError naming the line for any other form.
std::vector<HelpLine> ParseHelpPage(std::string_view text);

} // namespace voran
