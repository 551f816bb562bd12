#pragma once

namespace rt {

// The clock of one world. Times are seconds since the world started.
struct Time {
    double time = 0;       // scaled game time
    double real_time = 0;  // real time, whatever the scale
    double delta = 0;      // scaled length of this frame
    double real_delta = 0;
    double time_scale = 1;
    double fixed_step = 0.02;
    double fixed_time = 0;  // scaled time reached by fixed steps
    long long frame = 0;    // frames begun so far
};

}  // namespace rt
