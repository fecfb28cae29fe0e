#pragma once
// The presentation's part of the start-up: the run's pools and the combo
// layout loaded once before any stage.

struct StartUpSteps;

void fillViewStartUpSteps(StartUpSteps& steps);
