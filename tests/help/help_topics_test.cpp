// The help topics' key table and the reading of a stored page.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/errors.h"
#include "help/help_topics.h"

namespace voran {
namespace {

// The keys in the order the viewer compares them: the order decides nothing
// today (no two keys are equal), but "Dati" must stay a topic without a page.
TEST(HelpTopics, KeysInTheirOrderEachWithItsOwnPage) {
    // Seventeen keys against sixteen pages; the difference is "Dati".
    const std::vector<std::string> keys = {
        "Dati",         "SpotDiagram",    "MultiSpotDiagram", "TiltDecenter",
        "AbSferica",    "FieldCurvature", "WaveFront",        "Vignetting",
        "Layout2D",     "Seidel",         "OPDrayfan",        "DiffractionMTF",
        "RayFan",       "RealRay",        "ElementDrawing",   "EnviromentalAnalysis",
        "GhostAnalysis"};
    std::vector<std::string> seen, pages;
    for (const HelpTopic& t : HelpTopics()) {
        seen.emplace_back(t.key);
        if (!t.page.empty()) pages.emplace_back(t.page);
        EXPECT_EQ(t.caption.empty(), t.page.empty()) << t.key;
        // Compares addresses, so the search must return this very entry. A repeated key would fail
        // at its second entry, as the search can return only one of them.
        EXPECT_EQ(FindHelpTopic(t.key), &t) << t.key;
    }
    EXPECT_EQ(seen, keys);
    // Sorting brings equal pages next to each other, which adjacent_find needs in order to see
    // them.
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(std::adjacent_find(pages.begin(), pages.end()), pages.end()) << "a page shared";
    EXPECT_EQ(pages.size(), 16u);
}

TEST(HelpTopics, KeysMatchWholeAndWithTheirLetterCase) {
    const HelpTopic* dati = FindHelpTopic("Dati");
    ASSERT_NE(dati, nullptr);
    EXPECT_EQ(dati->caption, "");
    EXPECT_EQ(dati->page, "");
    // A key with a blank added, in other letters, cut short or in the usual spelling of
    // "environmental" gives null, unlike "Dati", which gives an entry with empty texts.
    for (const char* other : {"", "spotdiagram", "SPOTDIAGRAM", "SpotDiagram ", " SpotDiagram",
                              "Spot", "Layout3D", "EnvironmentalAnalysis"})
        EXPECT_EQ(FindHelpTopic(other), nullptr) << '"' << other << '"';
    const HelpTopic* env = FindHelpTopic("EnviromentalAnalysis");
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->caption, " Enviromental  Analysis ");
}

TEST(HelpTopics, PageLinesKeepTheirBlanksAndStyles) {
    using S = HelpLineStyle;
    struct Case {
        const char* text;
        std::vector<HelpLine> lines;
    };
    // A line break ends a line and does not open another, so "\n" is one empty line and not two. A
    // carriage return before it is dropped, "B|" reads the same as an empty line, and only the
    // first bar separates, leaving "a|b" whole.
    const Case cases[] = {
        {"", {}},
        {"\n", {{}}},
        {"\nT|   --  TITLE  -- \n\n", {{}, {S::Title, "   --  TITLE  -- "}, {}}},
        {"H|  I.Purpose:\r\nB|  body\r\nB|",
         {{S::Heading, "  I.Purpose:"}, {S::Body, "  body"}, {}}},
        {"S|  A. x: \nL|  UPDATE:\nB|a|b",
         {{S::SubHeading, "  A. x: "}, {S::Label, "  UPDATE:"}, {S::Body, "a|b"}}},
        {"B|no end", {{S::Body, "no end"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseHelpPage(c.text), c.lines) << '"' << c.text << '"';
    // Ties HelpStyleTag to the parser: the tag written for a style must be read back as that
    // style.
    for (S s : {S::Title, S::Heading, S::SubHeading, S::Label, S::Body}) {
        const std::string line = std::string(1, HelpStyleTag(s)) + "|x";
        EXPECT_EQ(ParseHelpPage(line), (std::vector<HelpLine>{{s, "x"}})) << line;
    }
}

TEST(HelpTopics, ALineWithoutItsStyleIsRefused) {
    // In turn: no tag, an unknown letter, a tag without its bar, a tag alone, and a lower-case tag
    // after a valid line, which shows that one bad line refuses the whole page.
    for (const char* text : {"  no tag", "X|text", "B text", "T", "B|fine\nb|lower case"}) {
        try {
            ParseHelpPage(text);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << '"' << text << "\" was read";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find("help page line"), std::string::npos);
        }
    }
}

} // namespace
} // namespace voran
