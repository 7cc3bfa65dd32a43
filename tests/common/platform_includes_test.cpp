// The platform layer's files include one another without a circle: a rule
// that two of them need of each other lives in a unit of its own below both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each platform unit (a header and its source, by file stem) and the other
// platform units it includes.
std::map<std::string, std::set<std::string>> PlatformIncludes() {
    const fs::path dir = fs::path(VORAN_TEST_DATA) / ".." / ".." / "src" / "platform";
    const std::regex include(R"re(^\s*#\s*include\s*"platform/([A-Za-z0-9_]+)\.h")re");
    std::map<std::string, std::set<std::string>> graph;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const fs::path& p = entry.path();
        if (p.extension() != ".h" && p.extension() != ".cpp") continue;
        const std::string unit = p.stem().string();
        std::ifstream in(p);
        std::string line;
        std::smatch m;
        graph[unit];
        while (std::getline(in, line))
            if (std::regex_search(line, m, include) && m[1] != unit) graph[unit].insert(m[1]);
    }
    return graph;
}

// A circle through `unit`, or an empty list.
std::vector<std::string> CircleFrom(const std::map<std::string, std::set<std::string>>& graph,
                                    const std::string& unit, std::vector<std::string>& path,
                                    std::set<std::string>& done) {
    path.push_back(unit);
    if (auto it = graph.find(unit); it != graph.end()) {
        for (const std::string& next : it->second) {
            for (size_t i = 0; i < path.size(); ++i)
                if (path[i] == next) return {path.begin() + static_cast<long>(i), path.end()};
            if (done.count(next)) continue;
            if (auto circle = CircleFrom(graph, next, path, done); !circle.empty()) return circle;
        }
    }
    path.pop_back();
    done.insert(unit);
    return {};
}

TEST(PlatformIncludes, NoUnitReachesItselfThroughItsIncludes) {
    const auto graph = PlatformIncludes();
    ASSERT_GT(graph.size(), 20u) << "the platform's sources were not found";
    ASSERT_TRUE(graph.count("grid") && graph.count("resize_controls") && graph.count("window_fit"));
    std::set<std::string> done;
    for (const auto& [unit, includes] : graph) {
        std::vector<std::string> path;
        const std::vector<std::string> circle = CircleFrom(graph, unit, path, done);
        if (circle.empty()) continue;
        std::string shown;
        for (const std::string& u : circle)
            shown += u + " -> ";
        FAIL() << shown << circle.front();
    }
}

} // namespace
