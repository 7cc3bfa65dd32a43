// The old glass-code tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "files/old_glass_codes.h"
#include "glass/catalog.h"

namespace voran {
namespace {

// Old numeric glass codes are turned into glass names through a Schott and an Ohara table, and a
// text that is no code stays as it was. One test drives the calls that rewrite GlassDisplayName in
// place, the other walks both tables code by code against the current catalogs.
TEST(OldGlassCodes, TranslatesExactCodesOnly) {
    struct Case {
        bool schott;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {true, "36", "BK7"},
        {true, "1", "BAF3"},
        {true, "200", "ZKN7"},
        {false, "1", "S-BAH10"},
        {false, "93", "S-YGH51"},
        {false, "111", "LAM61"},
        {false, "84", "S-TIM2"},
        // No code: comes back as it was.
        {true, "201", "201"},
        {false, "112", "112"},
        {true, "0", "0"},
        {true, "-36", "-36"},
        {true, "", ""},
        {true, " 36", " 36"},
        {true, "36 ", "36 "},
        {true, "036", "036"},
        {true, "+36", "+36"},
        {true, "36.0", "36.0"},
        {true, "BK7", "BK7"},
        {false, "S-BAH10", "S-BAH10"},
    };
    for (const Case& c : cases) {
        GlassRegisters r;
        r.GlassDisplayName = c.in;
        const bool known = c.schott ? OldSchottGlassName(r) : OldOharaGlassName(r);
        EXPECT_EQ(r.GlassDisplayName, c.out) << c.in;
        // No code translates to itself, so a changed text and a true result must go together: "36"
        // becomes "BK7" and gives true, "036" stays and gives false.
        EXPECT_EQ(known, std::string(c.in) != c.out) << c.in;
    }
}

// Every code names a distinct glass that the current catalog can look up.
TEST(OldGlassCodes, EveryNameIsAGlassOfItsCatalog) {
    struct Table {
        const Catalog& catalog;
        int codes;
        std::optional<std::string_view> (*name)(std::string_view);
    };
    for (const Table& t :
         {Table{SchottCatalog(), 200, OldSchottName}, Table{OharaCatalog(), 111, OldOharaName}}) {
        // Holds views, not copies, so the names must outlive the loop.
        std::set<std::string_view> seen;
        for (int code = 1; code <= t.codes; ++code) {
            const auto name = t.name(std::to_string(code));
            ASSERT_TRUE(name) << code;
            EXPECT_TRUE(seen.insert(*name).second) << *name << " twice";
            EXPECT_NE(FindGlass(t.catalog, *name), nullptr) << t.catalog.name << " " << *name;
        }
        // The first code past the end has no name: 201 for Schott, 112 for Ohara.
        EXPECT_FALSE(t.name(std::to_string(t.codes + 1)));
    }
}

} // namespace
} // namespace voran
