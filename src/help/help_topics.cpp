/*
 * Keeps the table of help topics and turns the text of a page into styled lines. A caller looks a
 * topic up by key, loads the page file it names by its own means, and passes the text to
 * ParseHelpPage. The style tags come from one table that serves both reading and writing, so the
 * two directions cannot drift apart.
 */
#include "help/help_topics.h"

#include <algorithm>
#include <array>

#include "common/errors.h"

namespace voran {

namespace {

// The size must equal the number of rows. A spare slot would be a topic with an empty key, and
// FindHelpTopic("") would then find it instead of returning nullptr.
constexpr std::array<HelpTopic, 17> kTopics{{
    {"Dati", "", ""},
    {"SpotDiagram", "Detailed Spot Diagram Help", "spot_diagram.txt"},
    {"MultiSpotDiagram", "Multi-SpotDiagram Help", "multi_spot_diagram.txt"},
    {"TiltDecenter", "Tilt/Decenter Help", "tilt_decenter.txt"},
    {"AbSferica", " Spherical Aberration + Coma (O.S.C.)   Help", "spherical_aberration.txt"},
    {"FieldCurvature", " The Field Curvature (Sag. Tang. and Average)  Help",
     "field_curvature.txt"},
    {"WaveFront", " The WaveFront/OPD Fans icon & window.", "wavefront.txt"},
    {"Vignetting", " The Vignetting Plot icon & window.", "vignetting.txt"},
    {"Layout2D", " The 2 D Layout icon & window.", "layout_2d.txt"},
    {"Seidel", " The Paraxial Analysis icon and window.", "paraxial_analysis.txt"},
    {"OPDrayfan", " The OPD Curves icon & window.", "opd_fan.txt"},
    {"DiffractionMTF", " The Diffraction MTF icon & window.", "diffraction_mtf.txt"},
    {"RayFan", " The Ray-Intercept Plot icon & window.", "ray_fan.txt"},
    {"RealRay", " The Real Ray icon & window.", "real_ray.txt"},
    {"ElementDrawing", " Element Drawing window.", "element_drawing.txt"},
    {"EnviromentalAnalysis", " Enviromental  Analysis ", "environmental_analysis.txt"},
    {"GhostAnalysis", " Ghost  Analysis  window.", "ghost_analysis.txt"},
}};

constexpr std::array<std::pair<char, HelpLineStyle>, 5> kTags{{
    {'T', HelpLineStyle::Title},
    {'H', HelpLineStyle::Heading},
    {'S', HelpLineStyle::SubHeading},
    {'L', HelpLineStyle::Label},
    {'B', HelpLineStyle::Body},
}};

} // namespace

std::span<const HelpTopic> HelpTopics() { return kTopics; }

const HelpTopic* FindHelpTopic(std::string_view key) {
    const auto it = std::find_if(kTopics.begin(), kTopics.end(),
                                 [key](const HelpTopic& t) { return t.key == key; });
    // Points into the constant table, so the result stays valid for the whole run and must not be
    // deleted.
    return it == kTopics.end() ? nullptr : &*it;
}

char HelpStyleTag(HelpLineStyle style) {
    for (const auto& [tag, s] : kTags)
        if (s == style) return tag;
    return 'B';
}

std::vector<HelpLine> ParseHelpPage(std::string_view text) {
    std::vector<HelpLine> lines;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a line end the rest of the text is the last line. After a final '\n' nothing is
        // left, so the loop stops without adding a line: "T|A\n\nB|x\n" gives three lines.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // Must come before the empty test, or a blank line ending in "\r\n" would be rejected as
        // untagged.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            lines.push_back({});
            continue;
        }
        const auto tag = std::find_if(kTags.begin(), kTags.end(),
                                      [&](const auto& t) { return t.first == line[0]; });
        // The size is tested before line[1] is read, so a line holding just a tag throws instead
        // of reading past its end.
        if (tag == kTags.end() || line.size() < 2 || line[1] != '|')
            throw InputError("help page line " + std::to_string(number) +
                             ": no style tag (T|, H|, S|, L| or B|)");
        // Only the first '|' separates: "B|a|b" prints "a|b".
        lines.push_back({tag->second, std::string(line.substr(2))});
    }
    return lines;
}

} // namespace voran
