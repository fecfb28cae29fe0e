#pragma once
// A bubble or a mole of the end-of-stage bonus game, as the board's touch
// handler sees it. Its look and motion belong to the presentation.

#include <functional>
#include <memory>

#include "board/ChessCell.h"

class BoardFlow;

class BonusNode : public BoardBubble, public BoardMole {
public:
    enum class Kind { Bubble = 2, Mole = 1 };

    BonusNode(BoardFlow& flow, Kind kind, int id, bool gem, int cell = 0)
        : flow_(flow), kind_(kind), id_(id), gem_(gem), cell_(cell) {}

    bool state() const override { return state_; }
    int type() const override { return static_cast<int>(kind_); }
    engine::Rect box() const override { return state_ && box_ ? box_() : engine::Rect(); }
    void clickPig() override;

    int id() const { return id_; }
    int cell() const { return cell_; }
    bool gem() const { return gem_; }
    void setState(bool s) { state_ = s; }
    void setBox(std::function<engine::Rect()> box) { box_ = std::move(box); }

private:
    BoardFlow& flow_;
    Kind kind_;
    int id_;
    bool gem_;
    int cell_;
    bool state_ = true;
    std::function<engine::Rect()> box_;
};
