#pragma once

#include <string>
#include <vector>

#include "platform/services.h"

namespace rt {

// Records every link it is asked to open.
class HeadlessBrowser : public Browser {
public:
    void open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

class HeadlessNetwork : public Network {
public:
    bool reachable() const override { return online; }
    bool online = true;
};

}  // namespace rt
