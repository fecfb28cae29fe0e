// Hero mode: the banner with the moves left and the star outline of the field.

#include <cstdlib>

#include "stage/HeroShowLayer.h"
#include "frame/UI.h"
#include "stage/TestStage.h"

void TestStage::heroModeStart(std::function<void()> onBannerEnd) {
    HeroShowLayer::Record args;
    args.leftStep = std::atoi(UI::labelText(lb_numOfTurns.get()).c_str());
    auto life = lifeToken();
    heroBannerUp = true;
    SetPropsController(false);
    // The banner may outlast the screen, so the life token is tested before any member is touched.
    // The props bar is switched on again before the caller's own continuation runs.
    args.func = [this, life, then = std::move(onBannerEnd)] {
        if (life.expired()) return;
        heroBannerUp = false;
        SetPropsController(true);
        if (then) then();
    };
    auto banner = LayoutLayer::create<HeroShowLayer>(std::move(args));
    layer->addChild(banner->createLayer().get(), 2);
    heroModeStar();
}

void TestStage::heroModeStar() {
    if (emptyMap.empty) {
        for (const auto& [v, unused] : *emptyMap.empty) {
            (void)unused;
            // The star goes on the neighbour, on the side facing the gap: for gap 10 and d = 1 it
            // is cell 11 with direction -1, its left edge.
            for (int d : getUdlr(v)) {
                const int n = v + d;
                if (n < 1 || n > 64 || fruitChessBox->cb_cgArray[n].isMissing()) continue;
                const auto [c, r] = getXYByIndex(n);
                createHeroModeStar(c, r, -d);
            }
        }
    }
    if (emptyMap.friut) {
        for (const auto& [k, sides] : *emptyMap.friut) {
            const auto [c, r] = getXYByIndex(k);
            for (int d : sides) createHeroModeStar(c, r, d);
        }
    }
    if (particleBatchNode && !particleBatchNode->getParent()) baseLayer->addChild(particleBatchNode.get(), -2);
}

void TestStage::createHeroModeStar(int column, int row, int direction) {
    const bool vertical = direction == 8 || direction == -8;
    auto star = engine::ParticleSystem::create(vertical ? "particles/xingxingfei.json" : "particles/xingxingfei2.json");
    float dx = 0, dy = 0;
    switch (direction) {
        case 1: dx = 40; break;
        case -1: dx = -40; break;
        case 8: dy = -40; break;
        case -8: dy = 40; break;
        default: break;
    }
    // Cells are 80 wide, so column 3, row 2 has its centre at (200, 120); direction 1 moves the
    // star to the edge at (240, 120).
    star->setPosition({static_cast<float>((column - 1) * 80 + 40) + dx, static_cast<float>((row - 1) * 80 + 40) + dy});
    // The batch draws with a single texture, taken from the first star, so both particle files
    // have to share it.
    if (!particleBatchNode) particleBatchNode = engine::ParticleBatchNode::create(star->getDescription().texture);
    particleBatchNode->addChild(star.get());
}
