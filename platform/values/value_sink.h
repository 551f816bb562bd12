#pragma once
// A value told as its codec would write it, without the JSON being built: for a tool that only
// compares values (escape-solve's identity of a world). Each call stands for the JSON value of
// the same kind; a codec with no direct form hands its written JSON to json().

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace rt {

class ValueSink {
public:
    virtual ~ValueSink() = default;
    virtual void null() = 0;
    virtual void boolean(bool v) = 0;
    virtual void integer(std::int64_t v) = 0;
    virtual void floating(double v) = 0;
    virtual void text(const std::string& v) = 0;
    // A list of `size` values, each told next.
    virtual void list(std::size_t size) = 0;
    virtual void json(const nlohmann::json& v) = 0;
};

}  // namespace rt
