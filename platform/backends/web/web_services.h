#pragma once
// The browser's own facilities behind the runtime's small interfaces: links open in a new tab,
// reachability is the browser's online flag, and the app data directory (kept in IndexedDB) is
// persisted after each commit of the game's files, in the background and coalesced, so that a
// tap never waits for IndexedDB.

#include <string>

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
    // The page writes the whole folder in one IndexedDB transaction.
    void changed() override;
    // Why the page's last write did not land ("the device is full"); empty once one does.
    std::string failure() const override;

private:
    // The page counts changes of its words; they are read again only when the count moves.
    mutable int serial_ = 0;
    mutable std::string failure_;
};

}  // namespace rt
