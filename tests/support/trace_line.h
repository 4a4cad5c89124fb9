// One line of the game's --trace output as its key=value pairs.
#pragma once
#include <map>
#include <sstream>
#include <string>

namespace qm_test {

inline std::map<std::string, std::string> ParseTraceLine(const std::string &line) {
    std::map<std::string, std::string> kv;
    std::istringstream words(line);
    std::string w;
    while (words >> w) {
        size_t eq = w.find('=');
        if (eq != std::string::npos) kv[w.substr(0, eq)] = w.substr(eq + 1);
    }
    return kv;
}

} // namespace qm_test
