// Front end: title, main menu, options, stage select screens and credits.
#pragma once

// Sets the title animation to its start values.
void ResetTitleAnimation();
// One frame of the front-end screen held in SceneState (10, 20, 30, 31, 40, 50, 51).
void StepFrontEnd();
// One frame of the staff credits.
void StepCredits();
