// Front end: title, main menu, options, stage select screens and credits.
#pragma once

#include <string>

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

// The stage-set file chooser, a screen of its own.
inline constexpr const char* ChooserTitle = "ポルンカ!! ステージデータファイルを開く";
inline constexpr const char* ChooserTypeLabel = "ポルンカ!! ステージデータファイル(*.pnksd)";
inline constexpr const char* ChooserTypePattern = "*.pnksd";
inline constexpr const char* ChooserCustomTypeLabel = "Before files";

// Lets the player pick a set file and reads it into memory (a chosen file
// that cannot be opened leaves the set as it was). 0 chosen, -1 cancelled.
int OpenStageSet();
// Reads the set file at a path given from outside the game (the command line)
// as if it had been chosen in the dialog, which remembers it. A file that
// cannot be opened gets the game's message. 0 read, -1 not.
int OpenNamedStageSet(const std::string& path);
// Lets the player pick a set file: the desktop's chooser program when there is
// one (never under --headless), else the in-game chooser. 0 with the path, or -1.
int ChooseStageSetFile(std::string& chosen_path);
// Whether ChooseStageSetFile will show the desktop's chooser program (a
// separate window, so full screen is left while it shows).
bool DesktopChooserAvailable();
// The in-game chooser alone.
int RunInGameChooser(std::string& chosen_path);
// Whether a file name matches a pattern list such as "*.pnksd" or "*.txt;*.dat"
// ('*' and '?', letters compared without case, as the desktop's dialogs do).
bool MatchesFilePattern(const std::string& name, const std::string& patterns);

// Up and Down on the main menu and the options screen: the move cue, then the
// cursor held to rows 0..4 (it stops at the ends, it does not wrap).
void MoveMenuCursor();
