#pragma once
// Particle effects by kind, from a small table of particle description files.

#include <map>
#include <string>

#include "engine/geometry.h"
#include "engine/particles.h"

struct ParticleKind {
    std::string file;
    double duration = 0;
};

class ParticleAnimationPlayer {
public:
    static ParticleAnimationPlayer& instance();

    struct Args {
        std::string type;
        engine::Point pos;
    };
    // A new system of the kind at pos, not added anywhere; null for a kind
    // the table lacks.
    engine::RefPtr<engine::ParticleSystem> CreateParticleAnimation(const Args& args);

    const std::map<std::string, ParticleKind> config_res;

private:
    ParticleAnimationPlayer();
};
