/*
 * Parses JSON particle descriptions and runs the emitters built from them. Both factories pass
 * through setDescription, which stores the settings and looks up the picture, and then switch the
 * system on. Entering the running scene schedules a tick that calls update, which ages particles,
 * emits new ones and may detach the node; leaving cancels the tick. Drawing changes no motion
 * state, but it caches each textured particle's sine and cosine until the next update. The
 * particle list, the emission counter and the elapsed time are shared by these steps.
 */
#include "engine/particles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine {
namespace {

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// A missing key keeps the fallback, while a present one must be an array of four numbers. The
// range is not checked here; emit clamps the colours after adding the variation.
Color4F readColor(const nlohmann::json& j, const char* key, Color4F fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_array() || it->size() != 4) throw std::runtime_error(std::string(key) + " must be [r, g, b, a]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

// A missing key gives the zero vector, but a present one must have both x and y, as at() throws
// for an absent member.
Vec2 readVec(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    return {it->at("x").get<float>(), it->at("y").get<float>()};
}

// Starts from the same constant in each run, so systems created in the same order get the same
// seeds. The step is odd, so the values repeat only after 2^64 calls.
std::uint64_t nextSeed() {
    static std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
    return seed += 0x632BE59BD9B4E019ULL;
}

}  // namespace

// value() keeps the default for an absent key and throws for one of the wrong type. The catch
// covers parsing and the range checks alike, so the file name is added to either error.
ParticleDescription readParticleDescription(const std::string& text, const std::string& fileName) {
    try {
        const auto j = nlohmann::json::parse(text);
        ParticleDescription d;
        d.texture = j.value("texture", d.texture);
        d.maxParticles = j.value("maxParticles", d.maxParticles);
        d.duration = j.value("duration", d.duration);
        d.emissionRate = j.value("emissionRate", d.emissionRate);
        d.life = j.value("life", d.life);
        d.lifeVar = j.value("lifeVar", d.lifeVar);
        d.angle = j.value("angle", d.angle);
        d.angleVar = j.value("angleVar", d.angleVar);
        d.speed = j.value("speed", d.speed);
        d.speedVar = j.value("speedVar", d.speedVar);
        d.gravity = readVec(j, "gravity");
        d.radialAccel = j.value("radialAccel", d.radialAccel);
        d.radialAccelVar = j.value("radialAccelVar", d.radialAccelVar);
        d.tangentialAccel = j.value("tangentialAccel", d.tangentialAccel);
        d.tangentialAccelVar = j.value("tangentialAccelVar", d.tangentialAccelVar);
        d.positionVar = readVec(j, "positionVar");
        d.startSize = j.value("startSize", d.startSize);
        d.startSizeVar = j.value("startSizeVar", d.startSizeVar);
        d.endSize = j.value("endSize", d.endSize);
        d.endSizeVar = j.value("endSizeVar", d.endSizeVar);
        d.startSpin = j.value("startSpin", d.startSpin);
        d.startSpinVar = j.value("startSpinVar", d.startSpinVar);
        d.endSpin = j.value("endSpin", d.endSpin);
        d.endSpinVar = j.value("endSpinVar", d.endSpinVar);
        d.startColor = readColor(j, "startColor", d.startColor);
        d.startColorVar = readColor(j, "startColorVar", d.startColorVar);
        d.endColor = readColor(j, "endColor", d.endColor);
        d.endColorVar = readColor(j, "endColorVar", d.endColorVar);
        d.additive = j.value("additive", d.additive);
        const std::string pt = j.value("positionType", std::string("free"));
        if (pt == "free") d.positionType = ParticleDescription::PositionType::Free;
        else if (pt == "relative") d.positionType = ParticleDescription::PositionType::Relative;
        else if (pt == "grouped") d.positionType = ParticleDescription::PositionType::Grouped;
        else throw std::runtime_error("positionType must be free, relative or grouped, not " + pt);
        if (d.maxParticles < 0 || d.maxParticles > 10000) throw std::runtime_error("maxParticles must be 0..10000");
        // A life of 0 passes; then only a positive lifeVar can yield particles, and the default
        // emission rate becomes 0.
        if (d.life < 0) throw std::runtime_error("life must not be negative");
        return d;
    } catch (const std::exception& e) {
        throw std::runtime_error("particle description " + fileName + " is broken: " + e.what());
    }
}

ParticleSystem::ParticleSystem() : random_(nextSeed()) {}

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    RefPtr<ParticleSystem> p(new ParticleSystem());
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(file);
    auto text = path.empty() ? std::nullopt : files.getStringFromFile(path);
    if (!text) {
        logf("particle description not found: %s", file.c_str());
        return p;
    }
    try {
        p->setDescription(readParticleDescription(*text, path));
        // Set after setDescription has returned, so an exception leaves both flags false and
        // resetSystem cannot start the system later.
        p->active_ = p->loaded_ = true;
    } catch (const std::exception& e) {
        log(e.what());
    }
    return p;
}

RefPtr<ParticleSystem> ParticleSystem::createWithDescription(const ParticleDescription& d) {
    RefPtr<ParticleSystem> p(new ParticleSystem());
    p->setDescription(d);
    p->active_ = p->loaded_ = true;
    return p;
}

// Does not touch active_, elapsed_ or emitCounter_; the factories set active_ afterwards.
void ParticleSystem::setDescription(const ParticleDescription& d) {
    desc_ = d;
    particles_.clear();
    // createWithDescription skips the range check, and a negative count cast to size_t would ask
    // for an enormous reservation.
    particles_.reserve(static_cast<std::size_t>(std::max(0, d.maxParticles)));
    frame_.reset();
    if (d.texture.empty()) return;
    auto& frames = SpriteFrameCache::getInstance();
    // A cached frame name wins over an image file of the same name. If neither is found frame_
    // stays null and draw falls back to plain squares.
    if (frames.hasSpriteFrame(d.texture)) {
        frame_ = frames.getSpriteFrameByName(d.texture);
    } else if (RefPtr<Texture> t = TextureCache::getInstance().addImage(d.texture)) {
        frame_ = SpriteFrame::create(t, Rect({0, 0}, t->getContentSize()));
    }
}

void ParticleSystem::resetSystem() {
    active_ = loaded_;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    // Only emission ends here: update goes on ageing the living particles, since that part does
    // not look at active_.
    elapsed_ = desc_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Handle 0 means no tick is scheduled, which keeps a second one from being added.
    if (!tickHandle_) tickHandle_ = schedule([this](float dt) { update(dt); }, 0);
}

void ParticleSystem::onExit() {
    if (tickHandle_) unschedule(tickHandle_);
    // Cleared so that the next onEnter schedules again. The particles stay as they are and resume
    // from there.
    tickHandle_ = 0;
    Node::onExit();
}

// Maps a draw of 0.5 to the base itself: base 2, spread 0.5 and a draw of 0.25 give 1.75. A draw
// is used up even when the spread is 0, so the order of calls in emit decides what a seed
// produces.
float ParticleSystem::var(float base, float spread) {
    return base + spread * static_cast<float>(random_.nextDouble() * 2 - 1);
}

void ParticleSystem::emit() {
    const ParticleDescription& d = desc_;
    Particle p{};
    p.timeLeft = std::max(0.f, var(d.life, d.lifeVar));
    // Drops a particle with no life, which also keeps the divisions by timeLeft below from
    // dividing by zero.
    if (p.timeLeft <= 0) return;
    p.pos = {var(0, d.positionVar.x), var(0, d.positionVar.y)};
    // A Free particle remembers the node's world origin at birth, so moving the node later leaves
    // it behind. Relative and Grouped both start at zero and get the node's transform when drawn.
    p.start = d.positionType == ParticleDescription::PositionType::Free ? getNodeToWorldTransform().apply({0, 0})
                                                                       : Vec2{};
    const float a = var(d.angle, d.angleVar) * std::numbers::pi_v<float> / 180;
    const float speed = var(d.speed, d.speedVar);
    p.dir = Vec2{std::cos(a), std::sin(a)} * speed;
    p.radialAccel = var(d.radialAccel, d.radialAccelVar);
    p.tangentialAccel = var(d.tangentialAccel, d.tangentialAccelVar);
    p.size = std::max(0.f, var(d.startSize, d.startSizeVar));
    // A negative endSize takes this particle's own varied start size, so deltaSize becomes 0.
    const float endSize = d.endSize < 0 ? p.size : std::max(0.f, var(d.endSize, d.endSizeVar));
    // Deltas are rates per second: from size 32 to 0 over 2 s gives -16.
    p.deltaSize = (endSize - p.size) / p.timeLeft;
    p.rotation = var(d.startSpin, d.startSpinVar);
    p.deltaRotation = (var(d.endSpin, d.endSpinVar) - p.rotation) / p.timeLeft;
    const Color4F s{clamp01(var(d.startColor.r, d.startColorVar.r)), clamp01(var(d.startColor.g, d.startColorVar.g)),
                    clamp01(var(d.startColor.b, d.startColorVar.b)), clamp01(var(d.startColor.a, d.startColorVar.a))};
    const Color4F e{clamp01(var(d.endColor.r, d.endColorVar.r)), clamp01(var(d.endColor.g, d.endColorVar.g)),
                    clamp01(var(d.endColor.b, d.endColorVar.b)), clamp01(var(d.endColor.a, d.endColorVar.a))};
    p.color = s;
    p.deltaColor = {(e.r - s.r) / p.timeLeft, (e.g - s.g) / p.timeLeft, (e.b - s.b) / p.timeLeft,
                    (e.a - s.a) / p.timeLeft};
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    // Removal at the end may release the parent's reference, perhaps the last one; this keeps the
    // object alive until update returns.
    RefPtr<Node> keep(this);
    // Age the living first, so a new particle starts with its whole life.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0) {
            // The last particle fills the gap, and i stays put so that it is aged in this same
            // step. Removal is cheap, but the drawing order changes.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        const float len = p.pos.length();
        // Near the emission point there is no usable direction, so both the radial and the
        // tangential pull are zero there.
        const Vec2 radial = len > 1e-4f ? p.pos / len : Vec2{};
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel = desc_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes before position: with dir.y 50, gravity -100 and dt 0.1, dir.y becomes
        // 40 and the particle rises by 4.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        // The rotation has changed, so draw must compute the sine and cosine again.
        p.turnKnown = false;
        p.color = {clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                   clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
        ++i;
    }
    if (active_) {
        elapsed_ += dt;
        // Without a set rate, 50 particles with a life of 2 s give 25 per second, enough to keep
        // the system about full.
        const float rate = desc_.emissionRate > 0 ? desc_.emissionRate
                           : desc_.life > 0       ? static_cast<float>(desc_.maxParticles) / desc_.life
                                                  : 0.f;
        // The cap keeps one long step from storing up more than a full load.
        emitCounter_ = std::min(emitCounter_ + dt * rate, static_cast<float>(desc_.maxParticles) + 1);
        // A hair of slack, so 60 frames of 1/60 s at 60 per second emit 60.
        while (emitCounter_ >= 1 - 1e-4f && particles_.size() < static_cast<std::size_t>(desc_.maxParticles)) {
            emit();
            // Paid even when emit dropped a lifeless particle, so the loop ends.
            emitCounter_ -= 1;
        }
        // While full, at most one emission stays owed, so freed places do not cause a burst.
        if (particles_.size() >= static_cast<std::size_t>(desc_.maxParticles)) emitCounter_ = std::min(emitCounter_, 1.f);
        // A negative duration never ends. The slack absorbs rounding in the summed steps.
        if (desc_.duration >= 0 && elapsed_ >= desc_.duration - 1e-5f) stopSystem();
    }
    // A system whose description failed to load is also inactive and empty, so with auto-removal
    // on it leaves at its first tick.
    if (autoRemove_ && !active_ && particles_.empty() && getParent()) removeFromParent(true);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (particles_.empty()) return;
    const bool free = desc_.positionType == ParticleDescription::PositionType::Free;
    // Free particles live in design space; the others move with the node.
    const AffineTransform t = free ? AffineTransform::identity() : transform;
    Texture* tex = frame_ ? frame_->getTexture() : nullptr;
    const float degToRad = std::numbers::pi_v<float> / 180;
    const BlendMode blend = desc_.additive ? BlendMode::Additive : BlendMode::Alpha;
    auto colorOf = [&](const Particle& p) {
        // Opacity scales alpha alone. The casts truncate: 0.5 becomes 127.
        return Color4B{static_cast<std::uint8_t>(p.color.r * 255), static_cast<std::uint8_t>(p.color.g * 255),
                       static_cast<std::uint8_t>(p.color.b * 255),
                       static_cast<std::uint8_t>(std::clamp(p.color.a * opacity, 0.f, 1.f) * 255)};
    };
    if (tex) {
        // One copy per particle: the renderer's copy paths beat triangles.
        for (Particle& p : particles_) {
            const Vec2 c = p.start + p.pos;
            const float h = p.size / 2;
            if (!p.turnKnown) {
                p.cos = std::cos(p.rotation * degToRad);
                p.sin = std::sin(p.rotation * degToRad);
                p.turnKnown = true;
            }
            const float cs = p.cos, sn = p.sin;
            // Rotation is clockwise positive.
            const AffineTransform local{cs, -sn, sn, cs, c.x, c.y};
            // The frame is stretched over a square of side p.size centred on the particle,
            // whatever its own proportions.
            renderer.drawTexture(*tex, frame_->getRect(), Rect(-h, -h, p.size, p.size), t * local, colorOf(p), blend);
        }
        return;
    }
    vertices_.clear();
    vertices_.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const Vec2 c = p.start + p.pos;
        const float h = p.size / 2;
        // The minus sign makes positive rotation clockwise. Scaling by h makes ex and ey half
        // edges: size 10 unrotated gives (5, 0) and (0, 5), so the corners lie 5 from the centre
        // on both axes.
        const float cs = std::cos(-p.rotation * degToRad) * h, sn = std::sin(-p.rotation * degToRad) * h;
        const Vec2 ex{cs, sn}, ey{-sn, cs};
        const Color4B col = colorOf(p);
        const Vertex bl{c - ex - ey, {}, col}, br{c + ex - ey, {}, col};
        const Vertex tr{c + ex + ey, {}, col}, tl{c - ex + ey, {}, col};
        // Two triangles sharing the bl-tr diagonal, hence six vertices per particle.
        vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
    }
    renderer.drawTriangles(nullptr, vertices_, t, blend);
}

RefPtr<ParticleBatchNode> ParticleBatchNode::create(const std::string& textureFile) {
    RefPtr<ParticleBatchNode> b(new ParticleBatchNode());
    // Stores the name without loading a texture.
    b->texture_ = textureFile;
    return b;
}

}  // namespace engine
