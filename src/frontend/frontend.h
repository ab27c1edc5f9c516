// Front end: title, main menu, options, stage select screens and credits.
#pragma once

// Sets the title animation to its start values.
void ResetTitleAnimation();
// One frame of the front-end screen held in SceneState (10, 20, 30, 31, 40, 50, 51).
void StepFrontEnd();
// One frame of the staff credits.
void StepCredits();

// The screens StepFrontEnd dispatches to, one frame each.
void StepTitleScreen();
void StepMainMenu();
void StepOptionsScreen();
void StepStageSelect();
void StepCustomSelect();

// The stars of built-in stage index 0..29 on the select screen.
int BuiltInStageStars(int index);

// The credit lines and the title's author line.
inline constexpr int CreditLineCount = 18;
extern const char* const CreditLines[CreditLineCount];
extern const char* const TitleAuthorLine;

// The manual that "あそびかた" opens, beside the program.
inline constexpr const char* ManualDocument = "ポルンカ!!説明書.html";

// Up and Down on the main menu and the options screen: the move cue, then the
// cursor held to rows 0..4 (it stops at the ends, it does not wrap).
void MoveMenuCursor();
