/*
 * Turns a line of text into a JSON value and reads typed fields out of it. Parse comes first and
 * knows no command, so its errors carry no command prefix. The accessors fetch through Get, which
 * settles presence and JSON type before anything is converted, and their refusals leave through
 * Fail. A request only refers to the parsed value, so that value has to outlive it.
 */
#include "driver/DriverRequest.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace bf {

namespace {
// to_chars writes no terminating zero, so the string ends at the pointer it returns. A double gets
// its shortest exact form.
template <class N>
std::string Show(N n) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, n).ptr);
}

template <class N>
std::string Range(const char* key, N lo, N hi) {
    return "field '" + std::string(key) + "' must be within " + Show(lo) + ".." + Show(hi);
}
} // namespace

DriverRequest::Json DriverRequest::Parse(std::string_view line) {
    // Refused before the value is built, so a line of 60 000 '[' costs nothing.
    auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
        // The outermost container starts at depth 0 and its contents are at 1, so a number inside
        // eight nested arrays passes and one inside nine throws.
        if (depth > kMaxDepth)
            throw DriverError("request nests deeper than " + std::to_string(kMaxDepth) + " levels");
        return true;
    };
    try {
        return Json::parse(line.begin(), line.end(), limitDepth);
    } catch (const Json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error..."
        std::string what = e.what();
        size_t reason = what.find(": ");
        throw DriverError("not JSON at byte " + std::to_string(e.byte) + ": " +
                          (reason == std::string::npos ? what : what.substr(reason + 2)));
    }
}

const DriverRequest::Json& DriverRequest::Get(const char* key, Kind kind, const std::string& expected) const {
    auto it = body_.find(key);
    if (it == body_.end())
        Fail("missing field '" + std::string(key) + "' (" + expected + ")");
    // Number takes whole numbers as well, while Integer refuses 3.0, which the parser stores as a
    // float.
    bool fits = kind == Kind::String   ? it->is_string()
                : kind == Kind::Number ? it->is_number()
                                       : it->is_number_integer();
    if (!fits)
        Fail("field '" + std::string(key) + "' must be " + expected + ", got " + it->type_name());
    return *it;
}

std::string DriverRequest::String(const char* key) const {
    return Get(key, Kind::String, "a string").get<std::string>();
}

double DriverRequest::Number(const char* key, double lo, double hi) const {
    double v = Get(key, Kind::Number, "a number").get<double>();
    // Negated so that NaN, which fails both comparisons, would be refused too.
    if (!(v >= lo && v <= hi))
        Fail(Range(key, lo, hi));
    return v;
}

long DriverRequest::Integer(const char* key, long lo, long hi) const {
    const Json& j = Get(key, Kind::Integer, "an integer");
    // Values beyond LONG_MAX arrive unsigned and compare correctly only as such.
    if (j.is_number_unsigned() ? j.get<unsigned long>() > static_cast<unsigned long>(hi)
                               : j.get<long>() < lo || j.get<long>() > hi)
        Fail(Range(key, lo, hi));
    return j.get<long>();
}

std::string DriverRequest::OneOf(const char* key, std::initializer_list<const char*> choices) const {
    // Built before the field is read, since the type error and the choice error both quote it.
    std::string list;
    for (const char* c : choices)
        list += (list.empty() ? "\"" : ", \"") + std::string(c) + "\"";
    std::string v = Get(key, Kind::String, "one of " + list).get<std::string>();
    for (const char* c : choices)
        if (v == c)
            return v;
    Fail("field '" + std::string(key) + "' must be one of " + list + ", got \"" + v + "\"");
}

void DriverRequest::Fail(const std::string& message) const { throw DriverError(command_ + ": " + message); }

} // namespace bf
