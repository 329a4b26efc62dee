#pragma once
#include <string>

namespace bf {

// Why a data file was refused: the file, the JSON path inside it ("/root/parts/2/size")
// and the rule it breaks.
struct ContentError {
    std::string file;
    std::string path;
    std::string rule;

    std::string Message() const { return file + ": " + (path.empty() ? "/" : path) + ": " + rule; }
};

} // namespace bf
