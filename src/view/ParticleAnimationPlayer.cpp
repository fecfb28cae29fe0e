/*
 * Turns the name of a kind into a particle system loaded from the file its table gives, placed but
 * not yet hung on a node.
 */
#include "view/ParticleAnimationPlayer.h"

#include "engine/log.h"

ParticleAnimationPlayer& ParticleAnimationPlayer::instance() {
    static ParticleAnimationPlayer player;
    return player;
}

ParticleAnimationPlayer::ParticleAnimationPlayer()
    : config_res{{"refreshChess", {"yuanquan", 2}}, {"magicAnim", {"magic", 0.6}}, {"StarAnim", {"StarParticle", 0.6}}} {}

engine::RefPtr<engine::ParticleSystem> ParticleAnimationPlayer::CreateParticleAnimation(const Args& args) {
    auto it = config_res.find(args.type);
    if (it == config_res.end()) {
        engine::log("particles: no kind named '" + args.type + "'");
        return nullptr;
    }
    // "magicAnim" maps to "magic" and so loads "particles/magic.json". A null system is passed on
    // unplaced.
    auto system = engine::ParticleSystem::create("particles/" + it->second.file + ".json");
    if (system) system->setPosition(args.pos);
    return system;
}
