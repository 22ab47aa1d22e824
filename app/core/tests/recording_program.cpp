// Stands in for Lumivo and Ombrel: records its arguments, then the lines of the list file it was
// handed ("\b<path>" or "\b" then the path) in $QV_RECORD_FILE, renamed into place once complete,
// deletes the list file as Lumivo does, then, handed "\w<process id>", tells that process that a
// picture was saved, as often as $QV_SAVES says (default 1), after saving the file
// $QV_SAVE_FROM over the first listed picture when that is set, as the retoucher saves.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "image_saved.h"

int main(int argc, char** argv) {
    const char* record = std::getenv("QV_RECORD_FILE");
    if (!record) return 2;
    std::ostringstream text, lists;
    std::string firstListed;
    long long receiver = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        text << "arg:" << argument << "\n";
        std::string list;
        if (argument == "\\b" && i + 1 < argc) list = argv[i + 1];
        else if (argument.starts_with("\\b")) list = argument.substr(2);
        if (!list.empty()) {
            std::ifstream in(list);
            for (std::string line; std::getline(in, line);) {
                if (firstListed.empty()) firstListed = line;
                lists << "list:" << line << "\n";
            }
            if (argument != "\\b") unlink(list.c_str());
        }
        if (argument.starts_with("\\w")) receiver = std::atoll(argument.c_str() + 2);
    }
    const std::string part = std::string(record) + ".part";
    {
        std::ofstream out(part);
        out << text.str() << lists.str();
    }
    std::rename(part.c_str(), record);
    if (const char* from = std::getenv("QV_SAVE_FROM"); from && !firstListed.empty()) {
        std::ifstream in(from, std::ios::binary);
        std::ofstream(firstListed, std::ios::binary | std::ios::trunc) << in.rdbuf();
    }
    const int saves = std::getenv("QV_SAVES") ? std::atoi(std::getenv("QV_SAVES")) : 1;
    for (int i = 0; i < saves && receiver > 0; ++i) qv::SendImageSaved(receiver);
    return 0;
}
