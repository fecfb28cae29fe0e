#pragma once
// The level map inside the map's scroll view: 160 stage buttons on a
// winding path through farm scenery, locks beyond the furthest stage, star
// badges, boss question marks, hearts on every sixth stage ahead, the
// avatar and the flash on the furthest stage, and the finger for beginners.

#include <map>
#include <memory>
#include <optional>

#include "engine/geometry.h"
#include "engine/node.h"
#include "frame/LayoutLayer.h"
#include "screens/MapStageButton.h"

class Map;
class BossWenhao;
class HartUI;
class ButtonHead;
class ButtonFlash;
class TeaShouzhi;
class MissionStartLayer;

class MapScrollLayer : public LayoutLayer {
public:
    static constexpr float kContentHeight = 11360;
    static constexpr int kStarBadgeTag = 8000;
    static constexpr int kMarkerDepth = 1500;

    struct Record {
        Map* parObj = nullptr;
    };
    explicit MapScrollLayer(Record record);
    ~MapScrollLayer() override;
    const LayoutBindingTable& bindings() const override;

    // Where the button of stage `id` (the furthest stage when absent) stands
    // in buttonBaseLayer, from its placeholder, so before the buttons are
    // made too; (0, 0) when that stage has no button.
    engine::Vec2 getCurStageButtonPos(std::optional<int> id = std::nullopt) const;
    // Replays or removes the heart and boss markers by the stars earned.
    void refButton();
    void rePlayFlash();
    // Walks the avatar to the furthest stage, then opens its level start.
    void headMoveToNext();
    // Opens the level start of a stage on the map's layer; the map's side
    // buttons make way for it.
    void starStageById(int id);
    // True while the level start it opened stands on the map.
    bool levelStartStands() const;
    void setStageBtnEnable(int id);
    void reSetOneButtonStar(int id);
    void onStageClick(engine::Node* sender, int controlEvent);

    // The button of a stage, or null when it has none.
    MapStageButton* stageButton(int id) const;

    Map* parObj = nullptr;
    engine::RefPtr<engine::Node> buttonBaseLayer;
    std::map<int, engine::RefPtr<MapStageButton>> btn_stage;
    std::shared_ptr<ButtonHead> headObj;
    engine::RefPtr<engine::Node> headLayer;
    std::shared_ptr<ButtonFlash> flashObj;
    std::shared_ptr<TeaShouzhi> shouzhi;
    std::weak_ptr<MissionStartLayer> levelStart;
    // The markers of a button; a removed marker's entry is dropped.
    std::map<int, std::shared_ptr<BossWenhao>> wenhao;
    std::map<int, std::shared_ptr<HartUI>> xing;

protected:
    void initBeforeCreateLayer() override;
    void initUI() override;

private:
    void createStageButton(int id, engine::Vec2 position);
    // The avatar's offset across from the button of stage `id`.
    float avatarSide(int id) const;
    bool flashAdded_ = false;
    int flashReplays_ = 0;
};
