#pragma once
// Particle systems from our JSON particle description (see the asset
// formats note): gravity-mode emitters whose particles move, spin, shrink
// and change colour over their life. Each system draws with its own random
// source, so effects never disturb the game's draws.

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/sprite_frame.h"

namespace engine {

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleDescription {
    std::string texture;  // a frame name of the cache, else an image file; "" draws squares
    int maxParticles = 50;
    float duration = -1;  // seconds of emission; -1 emits forever
    float emissionRate = -1;  // per second; -1: maxParticles / life
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;  // degrees, counter-clockwise from +x
    float speed = 100, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    Vec2 positionVar;
    float startSize = 32, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // -1: keeps the start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    bool additive = false;
    enum class PositionType { Free, Relative, Grouped } positionType = PositionType::Free;
};

// Reads a description; throws std::runtime_error naming the file and the fault.
ParticleDescription readParticleDescription(const std::string& text, const std::string& fileName);

class ParticleSystem : public Node {
public:
    // A missing or broken file logs its name and yields an inactive system.
    static RefPtr<ParticleSystem> create(const std::string& descriptionFile);
    static RefPtr<ParticleSystem> createWithDescription(const ParticleDescription& description);
    const char* getTypeName() const override { return "ParticleSystem"; }

    const ParticleDescription& getDescription() const { return desc_; }
    void resetSystem();  // starts emitting afresh (not when the description failed to load)
    void stopSystem();   // stops emitting; live particles finish
    bool isActive() const { return active_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    // Removes itself (with cleanup) once emission ended and the last particle died.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setSeed(std::uint64_t seed) { random_.setSeed(seed); }
    void setBlendAdditive(bool additive) { desc_.additive = additive; }

    // Advances the simulation; the node runs it each frame while running.
    void update(float dt);
    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

protected:
    ParticleSystem();

private:
    struct Particle {
        Vec2 pos, start, dir;
        float radialAccel, tangentialAccel;
        float size, deltaSize, rotation, deltaRotation, timeLeft;
        Color4F color, deltaColor;
        // The turn's cosine and sine for `rotation`, kept between the
        // frame's passes over the scene (its signature and its picture).
        float cos, sin;
        bool turnKnown;
    };
    void setDescription(const ParticleDescription& d);
    void emit();
    float var(float base, float spread);

    ParticleDescription desc_;
    RefPtr<SpriteFrame> frame_;
    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    Random random_;
    bool active_ = false, autoRemove_ = false;
    bool loaded_ = false;  // a broken description never emits
    float elapsed_ = 0, emitCounter_ = 0;
    int tickHandle_ = 0;
    AffineTransform lastWorld_;
};

// Holds particle systems that share a texture; drawing-wise a plain container.
class ParticleBatchNode : public Node {
public:
    static RefPtr<ParticleBatchNode> create(const std::string& textureFile = "");
    const char* getTypeName() const override { return "ParticleBatchNode"; }
    const std::string& getTextureFile() const { return texture_; }

private:
    std::string texture_;
};

}  // namespace engine
