#pragma once
// Animated copies of single pieces: a copy stands in for a hidden piece while
// it lands, turns dirty, is washed clean, flies to a goal or falls as a water
// jet, then hands the piece back. One class per kind over a common base.

#include <functional>
#include <optional>
#include <string>

#include "board/BoardViewPort.h"
#include "view/EffectNode.h"

class ChessBoxAnimLayer;

inline constexpr int kJetBadgeTag = 1244;

class FriutBase : public EffectNode {
public:
    // A copy made with a function is a one-shot copy (never pooled): its
    // "dirty" end takes it off and calls the function once.
    FriutBase(std::string layout, int cleanKind, std::function<void()> callBackFunc = {});

    void DefaultPlay(const std::string& name) { play(name); }
    // One use of a pooled copy; onEnd (the board's, may be empty) runs when
    // the use ends, after the copy is back in its pool.
    void play(const std::string& animName, int index, std::optional<landerChange> change,
              ChessBoxAnimLayer* callbackObj, bool islastdrop, std::function<void()> onEnd,
              bool isExtrusion = false);
    using EffectNode::play;

    int recycleFriutType;
    int friutType;
    std::function<void()> callBackFunc;

    int index = 0;
    std::optional<landerChange> change;
    ChessBoxAnimLayer* callbackObj = nullptr;
    bool islastdrop = false;
    bool isExtrusion = false;
    bool inUse() const { return inUse_; }

protected:
    void timelineMissing(const std::string& name) override;

private:
    void dropcleancallback();
    void dropdirtycallback();
    void cleancallback();
    void dirtycallback();
    void dirtycallback1();
    void ExtrusionCallback();
    void ExtrusionForDirtyCallback();
    void removeOwnBadges();
    void finishUse();

    std::function<void()> onEnd_;
    bool inUse_ = false;
};

struct FriuteApple : FriutBase { explicit FriuteApple(std::function<void()> f = {}) : FriutBase("apple_ani", 1, std::move(f)) {} };
struct FriuteOrange : FriutBase { explicit FriuteOrange(std::function<void()> f = {}) : FriutBase("orange_ani", 2, std::move(f)) {} };
struct FriuteGrape : FriutBase { explicit FriuteGrape(std::function<void()> f = {}) : FriutBase("grape", 3, std::move(f)) {} };
struct FriuteStrawberry : FriutBase { explicit FriuteStrawberry(std::function<void()> f = {}) : FriutBase("strawberry", 4, std::move(f)) {} };
struct FriuteLemon : FriutBase { explicit FriuteLemon(std::function<void()> f = {}) : FriutBase("lemon_ani", 5, std::move(f)) {} };
struct FriuteBlueberry : FriutBase { explicit FriuteBlueberry(std::function<void()> f = {}) : FriutBase("blueberry", 6, std::move(f)) {} };

// A new copy of a clean kind (values above 6 are reduced by 6); null outside 1..12.
engine::RefPtr<FriutBase> makeFriutCopy(int value, std::function<void()> func = {});
// The kind of a piece value: value mod 6 with 0 read as 6.
inline int pieceKind(int value) {
    const int k = value % 6;
    return k == 0 ? 6 : k;
}
