// Every global of the game, in one listing.
//
// The game keeps its state as plain globals reached by free functions. They
// are grouped in one record per subsystem so that a whole state can be reset,
// saved and restored by copying one value (tests and the stage solver rely on
// this). Each global keeps its own name through a reference alias, so the code
// reads `SceneState = StageSelect;` and `Player.vx *= 0.8f;`.
#pragma once

#include <cstdint>
#include <string>

#include "core/tile_catalogue.h"
#include "media/media.h"

// ----------------------------------------------------------------- core ----

// The game's one source of random numbers (xoshiro256**). It is seeded on
// first use from the run's seed (--seed) or, without one, unpredictably; and
// again after every ConfigureMedia and every ResetAllGlobals.
struct RandomGeneratorRecord {
    int seeded = 0;
    long long configuration = 0; // the media configuration it was seeded under
    uint64_t state[4] = {};
};

// ---------------------------------------------------------------- shell ----

enum SceneValue : int {
    TitleScreen = 10,
    MainMenu = 20,
    StageSelect = 30,
    StartStage = 31,
    OptionsScreen = 40,
    CustomSelect = 50,
    StartCustomStage = 51,
    Playing = 100,
    NextStage = 101,
    BackToStageSelect = 102,
    BackToCustomSelect = 103,
    ToCredits = 104,
    Credits = 105,
    BackToTitle = 106,
};

// Indexes of the four option bytes.
enum OptionIndex : int { OptionMusic = 0, OptionSoundEffects = 1, OptionFrameRate = 2, OptionBlood = 3 };

// Sound effects and music tracks (indexes into AssetCatalogue).
enum class SoundCue : int {
    CursorMove = 0,
    CursorConfirm = 1,
    Jump = 2,
    QuestionBlock = 3,
    ItemGet = 4,
    BalloonGet = 5,
    BlockBreak = 6,
    GameOver = 7,
    StageClear = 8,
};
constexpr int SoundEffectCount = 9;
enum MusicTrack : int { TitleMusic = 0, GameMusic = 1, CreditsMusic = 2, MusicTrackCount = 3 };

// Key latches (edge-triggered keys of menus and overlays).
enum KeyLatchIndex : int {
    LatchEnter = 0, // shared by Enter, Z and R
    LatchX = 1,     // shared by X and S
    LatchTab = 2,
    LatchD = 3,
    LatchLeft = 4,
    LatchRight = 5,
    LatchUp = 6,
    LatchDown = 7,
    KeyLatchCount = 8,
};

struct FontSetRecord {
    int Font20 = 0, Font48 = 0, Font36 = 0, Font32 = 0, Font24 = 0;
};

struct AssetCatalogueRecord {
    int GirlSheet = 0, MapPartsSheet = 0, Background01 = 0, GameOverImage = 0, BloodImage = 0, StageClearImage = 0,
        Background02 = 0, StageSelectBackground = 0, StageSelectTiles = 0, PauseImage = 0, Background03 = 0,
        CountBalloonSheet = 0, TitleImage = 0, TitleObjectsSheet = 0, Background04 = 0, Background05 = 0,
        CustomSelectTiles = 0, CustomStageClearImage = 0, AllClearImage = 0;
    int Effects[SoundEffectCount] = {};
    int Music[MusicTrackCount] = {};
};

struct ShellState {
    int SceneState = 0;
    int FadeActive = 0;
    int FullScreen = 0;
    int FrameCounter = 0;
    int WindowStart = 0;
    float MeasuredFps = 0.0f;
    // Play selection.
    int CurrentStage = 0;
    int StageCursor = 0;
    int CustomSetActive = 0;
    int BackgroundNumber = 0;
    FontSetRecord FontSet;
    AssetCatalogueRecord AssetCatalogue;
};

// The program's command-line options (for players, tests and tools), set once
// at start-up by ParseCommandLine.
struct LaunchOptions {
    MediaConfig media;
    std::string trace_path; // --trace
    int stage = 0;          // --stage N (1..30), 0 = none
    std::string stage_set;  // --stage-set FILE
    int custom_stage = 0;   // --custom-stage K (1..30), 0 = none
    std::string open_set;   // a stage set named without an option (as a file manager does)
    bool show_help = false;
    bool show_version = false;
};

// The --trace writer: its output file (0 while none) and the line it writes.
struct TraceWriterRecord {
    int file = 0;
    std::string line;
};

// The save file's content in memory.
struct SaveState {
    uint8_t Options[4] = {};
    uint8_t StageOpenFlags[32] = {};
};

// ---------------------------------------------------------------- stage ----

constexpr int StageMapSize = 9000; // bytes of the built-in grid
constexpr int StageMapRowsPerColumn = 45;
constexpr int StageMapMaxColumns = 200;
constexpr int StageTextCount = 16;
constexpr int StageTextUnits = 256;
constexpr int SetStageCount = 30;
constexpr int SetMapColumns = 60;
constexpr int SetMapRows = 45;
constexpr int SetMapCells = SetMapColumns * SetMapRows; // 2700
constexpr int SetTextUnits = 64;

struct StageData {
    TileCode StageMap[StageMapSize] = {};
    int MapColumns = 0;
    int MapRows = 0;
    char16_t StageTexts[StageTextCount][StageTextUnits] = {};
    uint8_t MapReadBuffer[StageMapSize] = {};
};

struct CustomStageSetData {
    int32_t StageDifficulty[SetStageCount] = {};
    char16_t SetTexts[SetStageCount][StageTextCount][SetTextUnits] = {};
    TileCode SetLiveMaps[SetStageCount][SetMapCells] = {};     // column-major, 45 rows per column
    TileCode SetPristineMaps[SetStageCount][SetMapCells] = {}; // row by row (60 j + i)
};

// ----------------------------------------------------------------- play ----

// DeathState: alive; dead with the game-over picture shown; restarting (the
// retry's stage reload; a stage start loads with DeathAlive).
enum DeathStateValue : int { DeathAlive = 0, DeathGameOverShown = 1, DeathRestarting = 2 };
// ClearState: playing; the goal touched in this frame; the clear picture shown.
enum ClearStateValue : int { ClearPlaying = 0, ClearGoalTouched = 1, ClearPictureShown = 2 };
// BloodState: no spray; the spray to be thrown this frame; the spray running.
enum BloodStateValue : int { BloodNone = 0, BloodToThrow = 1, BloodRunning = 2 };

enum class PlayerMode : int { Normal = 0, Balloon = 1, BalloonBurst = 2 };
enum RoomScrollValue : int { ScrollNone = 0, ScrollRight = 1, ScrollLeft = 2, ScrollDown = 3, ScrollUp = 4 };
enum class TrapState : int { Armed = 0, Flying = 1, Stuck = 2, Moving = 3, Stopped = 4, Bouncing = 5 };

constexpr int TrapCapacity = 256;
constexpr int DebrisSlotCount = 256;
constexpr int BloodParticleCount = 512;
constexpr int RespawnSpotCount = 6;

struct PlayerRecord {
    float x = 0, y = 0, vx = 0, vy = 0;
    int airborne = 0;
    PlayerMode mode = PlayerMode::Normal;
    int on_ice = 0;
    int facing = 0;
    int jump_held = 0;
    float walk_distance = 0;
    int walk_frame = 0;
    int balloon_timer = 0;
    float balloon_x = 0, balloon_y = 0;
    int keys[3] = {};
};

struct TrapTableRecord {
    int count = 0;
    TrapState state[TrapCapacity] = {};
    int kind[TrapCapacity] = {};
    int direction[TrapCapacity] = {};
    float x[TrapCapacity] = {};
    float y[TrapCapacity] = {};
    float step_x[TrapCapacity] = {};
    float step_y[TrapCapacity] = {};
    int mover_x[TrapCapacity] = {};
    int mover_y[TrapCapacity] = {};
    int cell_col[TrapCapacity] = {};
    int cell_row[TrapCapacity] = {};
};

struct PointF {
    float x = 0, y = 0;
};
struct PointI {
    int x = 0, y = 0;
};

struct CheckpointRecord {
    int origin_x = 0, origin_y = 0;
    int keys[3] = {};
    float x = 0, y = 0;
};

struct DebrisPiece {
    float x = 0, y = 0, vx = 0, vy = 0;
};
struct DebrisSlot {
    int active = 0;
    int life = 0;
    DebrisPiece pieces[4];
};

struct BloodParticle {
    int active = 0;
    float x = 0, y = 0, vx = 0, vy = 0;
    int cx = 0, cy = 0;
};

// Everything that a stage in play changes, apart from the grid itself
// (see TakePlaySnapshot for the grid).
struct PlayState {
    PlayerRecord Player;
    int RoomScroll = ScrollNone;
    PointI ScreenOrigin;
    PointF StartPosition;
    TrapTableRecord TrapTable;
    PointF RespawnSpots[RespawnSpotCount];
    CheckpointRecord Checkpoint;
    DebrisSlot DebrisTable[DebrisSlotCount];
    int SignNumber = 0;
    int LockFlag = 0;
    int DeathTrigger = 0;
    int KillerKind = 0;
    int DeathState = 0;
    int ClearState = 0;
    int Paused = 0;
    int BloodState = 0;
    BloodParticle BloodSpray[BloodParticleCount];
    int KeyLatches[KeyLatchCount] = {};
    // The built-in stage whose clear screen is shown (CurrentStage has already
    // moved on to the next stage by then); 0 while none.
    int ClearedStage = 0;
};

// Drivers of play. The keys of one play frame: StepPlayer reads the walking
// and jump keys once per frame through this record. Normally it takes them
// from the keyboard (IsKeyDown); a driver such as a test, the benchmark or a
// stage search sets `driven` = 1 and writes the three keys itself.
struct PlayInputRecord {
    int driven = 0;
    int left = 0, right = 0, jump = 0;
};

// The sprites drawn by play: every sprite of the girl, her balloon and the
// traps goes through here on its way to DrawImageRegion. `off` = 1 skips the
// drawing (a simulation run with no screen); `observer`, when set, sees every
// sprite (tests).
struct PlaySprite {
    int x, y, src_x, src_y, w, h, image, mirrored;
};
using PlaySpriteObserver = void (*)(const PlaySprite&);
struct PlayDrawingRecord {
    int off = 0;
    PlaySpriteObserver observer = nullptr;
};

// ------------------------------------------------------------- front end ----

struct TitleAnimationRecord {
    float walker_x = 640, walker_y = 320;
    float walker_speed = -4;
    float walker_vy = 0;
    int walker_frame = 0;
    int walker_tick = 0;
    int heading = 0;
    float obstacle_x = 1024, obstacle_y = 320;
    float obstacle_vx = -4;
    int caught = 0;
    int caught_timer = 0;
    int title_frame = 0;
};

struct FrontEndState {
    int MenuCursor = 0;
    TitleAnimationRecord TitleAnimation;
    int LockedNoticeFlag = 0;
    int LockedNoticeTimer = 0;
    float CreditScroll = 0;
    int CreditsVolume = 0;
};

// The stage-set file chooser's memory for the whole run: the last chosen path
// (shown again when the chooser opens) and the pattern of its "Before files"
// type ("*.*" until a pick, then the pattern in use at the last pick).
constexpr int ChooserPathBytes = 4096;
constexpr int ChooserPatternBytes = 260;
struct FileChooserRecord {
    char remembered_path[ChooserPathBytes] = {};
    char custom_pattern[ChooserPatternBytes] = "*.*";
};

// --------------------------------------------------------------- globals ----

extern RandomGeneratorRecord RandomGenerator;
extern ShellState Shell;
extern LaunchOptions Launch;
extern TraceWriterRecord TraceWriter;
extern SaveState Save;
extern StageData Stage;
extern CustomStageSetData CustomSet;
extern FileChooserRecord FileChooser;
extern PlayState Play;
extern PlayInputRecord PlayInput;
extern PlayDrawingRecord PlayDrawing;
extern FrontEndState FrontEnd;

// Names of the individual globals.
inline int& SceneState = Shell.SceneState;
inline int& FadeActive = Shell.FadeActive;
inline int& FullScreen = Shell.FullScreen;
inline int& FrameCounter = Shell.FrameCounter;
inline int& WindowStart = Shell.WindowStart;
inline float& MeasuredFps = Shell.MeasuredFps;
inline int& CurrentStage = Shell.CurrentStage;
inline int& StageCursor = Shell.StageCursor;
inline int& CustomSetActive = Shell.CustomSetActive;
inline int& BackgroundNumber = Shell.BackgroundNumber;
inline FontSetRecord& FontSet = Shell.FontSet;
inline AssetCatalogueRecord& AssetCatalogue = Shell.AssetCatalogue;

inline auto& Options = Save.Options;
inline auto& StageOpenFlags = Save.StageOpenFlags;

inline auto& StageMap = Stage.StageMap;
inline int& MapColumns = Stage.MapColumns;
inline int& MapRows = Stage.MapRows;
inline auto& StageTexts = Stage.StageTexts;
inline auto& MapReadBuffer = Stage.MapReadBuffer;

inline auto& StageDifficulty = CustomSet.StageDifficulty;
inline auto& SetTexts = CustomSet.SetTexts;
inline auto& SetLiveMaps = CustomSet.SetLiveMaps;
inline auto& SetPristineMaps = CustomSet.SetPristineMaps;

inline PlayerRecord& Player = Play.Player;
inline int& RoomScroll = Play.RoomScroll;
inline PointI& ScreenOrigin = Play.ScreenOrigin;
inline PointF& StartPosition = Play.StartPosition;
inline TrapTableRecord& TrapTable = Play.TrapTable;
inline auto& RespawnSpots = Play.RespawnSpots;
inline CheckpointRecord& Checkpoint = Play.Checkpoint;
inline auto& DebrisTable = Play.DebrisTable;
inline int& SignNumber = Play.SignNumber;
inline int& LockFlag = Play.LockFlag;
inline int& DeathTrigger = Play.DeathTrigger;
inline int& KillerKind = Play.KillerKind;
inline int& DeathState = Play.DeathState;
inline int& ClearState = Play.ClearState;
inline int& Paused = Play.Paused;
inline int& BloodState = Play.BloodState;
inline auto& BloodSpray = Play.BloodSpray;
inline auto& KeyLatches = Play.KeyLatches;
inline int& ClearedStage = Play.ClearedStage;

inline int& MenuCursor = FrontEnd.MenuCursor;
inline TitleAnimationRecord& TitleAnimation = FrontEnd.TitleAnimation;
inline float& CreditScroll = FrontEnd.CreditScroll;

// Resets every group to its program-start value (all zero where the game says so).
void ResetAllGlobals();

// ------------------------------------------------------- play snapshots ----

// The grid of the stage in play: the built-in StageMap or the live grid of the
// custom stage under StageCursor, with its size. Null when CustomSetActive is
// neither 0 nor 1.
TileCode* PlayGrid();
int PlayGridColumns();
int PlayGridRows();

// The whole state of a stage in play, by value: the play record, the grid in
// play, and the shell values play reads and writes.
struct PlaySnapshot {
    PlayState play;
    TileCode grid[StageMapSize];
    int custom_set_active;
    int stage_cursor;
    int current_stage;
    int scene_state;
    int fade_active;
};
void TakePlaySnapshot(PlaySnapshot& out);
void RestorePlaySnapshot(const PlaySnapshot& in);
