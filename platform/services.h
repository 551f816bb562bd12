#pragma once
// The small backend facilities besides sound: the system browser and network reachability.

#include <string>

namespace rt {

class Browser {
public:
    virtual ~Browser() = default;
    // Only called with links the runtime has checked (http or https).
    virtual void open(const std::string& url) = 0;
};

class Network {
public:
    virtual ~Network() = default;
    virtual bool reachable() const = 0;
};

// True for an http or https link without spaces or control characters.
bool is_openable_url(const std::string& url);

}  // namespace rt
