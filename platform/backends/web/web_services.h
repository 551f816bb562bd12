#pragma once
// The browser's own facilities behind the runtime's small interfaces: links open in a new tab,
// reachability is the browser's online flag, and the app data directory (kept in IndexedDB) is
// persisted after each change of a file, in the background and coalesced, so that a tap never
// waits for IndexedDB.

#include "platform/services.h"
#include "platform/storage/file_writer.h"

namespace rt {

class WebBrowser : public Browser {
public:
    void open(const std::string& url) override;
};

class WebNetwork : public Network {
public:
    bool reachable() const override;
};

class WebFilePersistence : public FilePersistence {
public:
    void changed() override;
};

}  // namespace rt
