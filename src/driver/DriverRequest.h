#pragma once
// One request of a script: a JSON object, parsed from a bounded line, whose fields are
// read through accessors that check presence, type and range. Anything refused throws
// a DriverError, whose message names the command and the field and goes back to the
// script as the answer's "error".
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace bf {

struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DriverRequest {
public:
    using Json = nlohmann::ordered_json;

    // The JSON value of one line; refuses text that is not JSON or nests deeper than a
    // request ever needs.
    static Json Parse(std::string_view line);

    DriverRequest(const Json& body, std::string command) : body_(body), command_(std::move(command)) {}

    std::string String(const char* key) const;
    double Number(const char* key, double lo, double hi) const;
    long Integer(const char* key, long lo, long hi) const;
    std::string OneOf(const char* key, std::initializer_list<const char*> choices) const;
    [[noreturn]] void Fail(const std::string& message) const;

    static constexpr int kMaxDepth = 8;

private:
    enum class Kind { String, Number, Integer };
    const Json& Get(const char* key, Kind kind, const std::string& expected) const;

    const Json& body_;
    std::string command_;
};

} // namespace bf
