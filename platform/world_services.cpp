/*
 * Answers behaviours' requests for the network state, links, the main camera and ray casts.
 * Network and links go to the services in config_, a link only after its address is accepted. Ray
 * casts measure active colliders as boxes along the world axes, so a node's rotation plays no
 * part.
 */
#include <cmath>

#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/node.h"
#include "platform/services.h"
#include "platform/world.h"

// The platform facilities behaviours reach through the world: network, links, ray casts.

namespace rt {

bool World::network_reachable() const {
    return config_.network->reachable();
}

bool World::open_url(const std::string& url) {
    if (!is_openable_url(url)) {
        log_.error("refused to open \"" + url + "\": only http and https links are opened");
        return false;
    }
    config_.browser->open(url);
    return true;
}

// The first active camera marked main wins; callers must expect null when there is none.
Camera* World::main_camera() {
    // Every drawn frame asks: the cameras are kept with the active components.
    for (Camera* c : active_cameras())
        if (c->main) return c;
    return nullptr;
}

Collider* World::raycast_from_main_camera(Vec3 direction, float max_distance) {
    Camera* cam = main_camera();
    if (!cam) return nullptr;
    return raycast(cam->node()->world_position(), direction, max_distance);
}

Collider* World::raycast(Vec3 origin, Vec3 dir, float max_distance) {
    // With the direction scaled to length 1, the t values below are world distances and compare
    // directly with max_distance.
    float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    if (len == 0) return nullptr;
    float d[3] = {dir.x / len, dir.y / len, dir.z / len};
    float o[3] = {origin.x, origin.y, origin.z};
    Collider* best = nullptr;
    float best_t = max_distance;
    for (Component* c : active_runtime_components()) {
        auto* col = dynamic_cast<Collider*>(c);
        if (!col) continue;
        Vec3 center = col->node()->world_position() + col->center;
        Vec3 s = col->node()->world_scale();
        // A mirrored node has a negative scale; without fabs, lo and hi would change places.
        float half[3] = {std::fabs(col->size.x * s.x) / 2, std::fabs(col->size.y * s.y) / 2,
                         std::fabs(col->size.z * s.z) / 2};
        float cc[3] = {center.x, center.y, center.z};
        // The stretch of the ray still inside the box, narrowed axis by axis. Starting at 0 leaves
        // out boxes behind the origin; an origin inside a box hits at distance 0.
        float t0 = 0, t1 = max_distance;
        bool hit = true;
        for (int i = 0; i < 3 && hit; ++i) {
            float lo = cc[i] - half[i], hi = cc[i] + half[i];
            // A ray parallel to this pair of faces never crosses them, so the origin must already
            // lie between them; this also avoids dividing by zero.
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < lo || o[i] > hi) hit = false;
                continue;
            }
            // From x = 0 along +x, a box centred at 5 with half size 1 is entered at 4 and left at
            // 6.
            float ta = (lo - o[i]) / d[i], tb = (hi - o[i]) / d[i];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) hit = false;
        }
        // Of two colliders at the same distance, the later one in the list wins.
        if (hit && t0 <= best_t) {
            best_t = t0;
            best = col;
        }
    }
    return best;
}

}  // namespace rt
