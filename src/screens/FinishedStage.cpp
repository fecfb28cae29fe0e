/*
 * Locks the weak stage pointer afresh on each call and forwards to the stage; once it is gone,
 * queries answer 0 and the two actions do nothing, so callers need no check.
 */
#include "screens/FinishedStage.h"

#include "flow/BoardFlow.h"
#include "stage/TestStage.h"

BoardFlow* FinishedStage::flow() const {
    auto stage = stage_.lock();
    return stage ? stage->boardFlow.get() : nullptr;
}

int FinishedStage::stageId() const {
    auto stage = stage_.lock();
    return stage ? stage->stageId : 0;
}

int FinishedStage::getRevivalCount() const {
    BoardFlow* f = flow();
    return f ? f->getRevivalCount() : 0;
}

void FinishedStage::revivalGameStage() {
    if (BoardFlow* f = flow()) f->revivalGameStage();
}

void FinishedStage::ExitChessBoxUnRegister() {
    if (BoardFlow* f = flow()) f->ExitChessBoxUnRegister();
}
