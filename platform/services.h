#pragma once
// The small backend facilities besides sound (the system browser, network reachability), and
// what the runtime's components reach in a running world.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/world_observer.h"

namespace rt {

class AudioDevice;
class FontMetrics;
class LayoutGroup;
class Log;
class Node;
class Text;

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

// Owned and filled in by the world; a component reaches it through its node
// (Component::services()), so that components need nothing of the world itself.
struct Services {
    Log* log = nullptr;
    AudioDevice* audio = nullptr;
    // Glyph advances for labels; null: monospace.
    const FontMetrics* fonts = nullptr;
    // Labels whose geometry changed while active, laid out again in the animation stage.
    std::vector<Ref<Text>> dirty_labels;
    // Layout groups whose children changed, laid out at the end of the frame.
    std::vector<Ref<LayoutGroup>> dirty_layouts;
    // True while a tap's work runs (its click, and the sequences and clips it started): what
    // starts then holds the tap's save until it ends.
    bool save_hold_context = false;
    // Clip starts under way one inside another (a start event starting a clip), and whether
    // their chain was cut for nesting past limits::kClipStartNesting: it stays cut until the
    // outermost start is over.
    int clip_starts = 0;
    bool clip_starts_cut = false;
    // Moves on with every change of the tree (each structure change of the world). Unchanged,
    // with view_changes empty, means a front end may show what it drew last.
    std::uint64_t view_revision = 0;
    // The nodes whose transform and the components whose picture, tint or label changed since
    // the revision last moved, in order, for a front end that patches what it drew. The
    // revision moving on empties it, so everything in it is still there.
    std::vector<const Object*> view_changes;
    void note_view_change(const Object& changed) {
        // A long run of changes is drawn again from the tree, as a structure change is.
        if (view_changes.size() >= kMostViewChanges) {
            ++view_revision;
            view_changes.clear();
            return;
        }
        view_changes.push_back(&changed);
    }
    static constexpr std::size_t kMostViewChanges = 1024;
    // Moves on with every change of what a level's saved state records: a node's active flag,
    // name, parent, place among its siblings or its removal, an image's texture, a button's
    // enabled flag, an image or a button added. Unchanged means nothing of that changed.
    std::uint64_t state_revision = 0;
    // The world's subscribers (World::add_observer); the runtime tells them, and keeps nothing.
    WorldObservers observers;
    void note_saved_field_changed(const Node& changed) {
        ++state_revision;
        observers.saved_field_changed(changed);
    }
    void note_tree_changed() {
        ++state_revision;
        observers.tree_changed();
    }
};

}  // namespace rt
