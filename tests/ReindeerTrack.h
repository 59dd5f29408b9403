#pragma once
// The reindeer run's track as the bots read it from a dump: where the runner
// is during a lane change, how far ahead the first obstacle on the way is
// met, the carrots a lane offers, and the lane worth swiping to.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace hv::test {

struct TrackThing {
    float x, dz;  // across the track, and how far ahead of the runner
    bool obstacle;
};

struct ReindeerTrack {
    // The reindeer's reach for a carrot, the track's speed, the glide of a
    // lane change.
    static constexpr float kReach = 11, kSpeed = 80, kGlide = 0.25f;

    // What a bot allows for: half the reindeer's and an obstacle's widths
    // together, their half depths together, how near an obstacle must be to
    // push it out of a lane, and its lane change's timing (from the decision
    // to the swipe's release, and from one lane to the next).
    float hit, near, horizon, release, step;
    float centre = 0, width = 20;
    ReindeerTrack(float hit, float near, float horizon, float release, float step)
        : hit(hit), near(near), horizon(horizon), release(release), step(step) {}
    std::vector<TrackThing> things;

    float laneX(float lane) const { return centre + lane * width; }

    // Where the runner is t seconds after it starts from lane a for lane b.
    float runnerX(int a, int b, float t) const {
        int dir = b > a ? 1 : -1;
        float lane = static_cast<float>(a);
        for (int i = 0; i < std::abs(b - a); ++i) {
            float s = std::clamp((t - release - i * step) / kGlide, 0.0f, 1.0f);
            lane += dir * s * s * (3 - 2 * s);
        }
        return laneX(lane);
    }
    // How far ahead the first obstacle on the way from lane a to lane b is
    // met; the horizon when none is near.
    float firstHit(int a, int b) const {
        float first = horizon;
        for (auto& t : things) {
            if (!t.obstacle || t.dz < -near || t.dz >= first) continue;
            for (float s = std::max(0.0f, (t.dz - near) / kSpeed); s <= (t.dz + near) / kSpeed; s += 0.01f)
                if (std::abs(t.x - runnerX(a, b, s)) < hit) {
                    first = std::min(first, t.dz);
                    break;
                }
        }
        return first;
    }
    // Carrots the runner reaches in lane b, nearer ones counting more.
    float carrots(int a, int b) const {
        float arrive = (release + std::abs(b - a) * step) * kSpeed, score = 0;
        for (auto& t : things)
            if (!t.obstacle && std::abs(t.x - laneX(b)) < kReach && t.dz > arrive - 4 && t.dz < 260) score += 300 / (t.dz + 60);
        return score;
    }
    // The lane with no obstacle close ahead and the most carrots, a change
    // costing a little.
    int bestLane(int lane) const {
        int want = lane;
        float best = -1e9f;
        for (int l = -1; l <= 1; ++l) {
            float danger = (horizon - firstHit(lane, l)) * 10;
            float score = carrots(lane, l) - danger - 0.5f * std::abs(l - lane);
            if (score > best + 0.01f) best = score, want = l;
        }
        return want;
    }
};

}  // namespace hv::test
