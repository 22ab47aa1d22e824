// Helpers of the mailer tests: reading a message back with Python's email package, and the
// fixture page with its pictures.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace postrel_test {

// What Python's email package reads from a message file: the part tree, the subject, the
// decoded HTML and plain texts and each embedded part by its content id.
struct ParsedMessage {
    bool parsed = false;
    std::string output;                  // what the parser said
    std::vector<std::string> structure;  // "depth\tcontent type\tcontent id\tfile name" per part
    std::string subject;
    std::string html;
    std::string plain;
    std::map<std::string, std::string> parts;  // decoded bytes by content id

    std::string Part(const std::string& contentId) const {
        auto part = parts.find(contentId);
        return part == parts.end() ? "(no part)" : part->second;
    }
};
ParsedMessage ParseWithPython(const std::string& messageFile);

// Line ends as CR LF: how a text comes back out of a mail message, whatever it was written with.
std::string WithCrLf(const std::string& text);

// The fixture page folder of the source tree.
std::string FixturePage();
std::string FixtureFolder();

}  // namespace postrel_test
