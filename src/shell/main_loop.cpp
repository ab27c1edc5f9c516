// Start-up, the main loop and the transition scenes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/core.h"
#include "core/game_state.h"
#include "frontend/frontend.h"
#include "media/media.h"
#include "shell/command_line.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/trace.h"
#include "stage/stage.h"

namespace {

constexpr const char* GameFontFace = "ＭＳ ゴシック";
constexpr int DefaultThickness = 6;
constexpr int FontTypeEdge = 1;        // edged outline, no smoothing
constexpr int FontTypeSmoothEdge = 19; // smoothed with edge
constexpr int DefaultCharset = 0;
constexpr int DefaultEdge = 1;
constexpr int MusicVolume = 160;

int MakeFont(int size, int type, int edge) {
    const int font = CreateFont(GameFontFace, size, DefaultThickness, type, DefaultCharset, edge, 0);
    if (font < 0) FatalError("フォントの読み込みに失敗しました。", true);
    return font;
}

void FollowFullScreen(int full_screen) { FullScreen = full_screen; }

// A short click says an F12 screenshot was saved.
void PlayScreenshotSound() { PlaySoundEffect(SoundCue::CursorConfirm); }

// RunGame hides the window before InitKit, so both answers have to show it. A failed switch is
// reported and the game goes on with FullScreen back at 0.
void AskForFullScreen() {
    SetFullScreenHook(FollowFullScreen);
    FullScreen = 0;
    if (AskQuestion("フルスクリーンモードにしますか？") == 1) {
        FullScreen = 1;
        SetWindowVisible(1);
        if (SetWindowedMode(0) != 0) {
            ShowErrorBox("フルスクリーンモードの切り替えに失敗しました。");
            SetWindowVisible(1);
            FullScreen = 0;
        }
    } else {
        SetWindowVisible(1);
        SetWindowedMode(1);
        FullScreen = 0;
    }
}

void SetInitialState() {
    // These defaults come before the save file is read; set afterwards, they would overwrite
    // whatever the read had put there.
    Options[OptionMusic] = 1;
    Options[OptionSoundEffects] = 1;
    Options[OptionFrameRate] = 0;
    Options[OptionBlood] = 1;
    StageOpenFlags[30] = 0xFF;
    StageOpenFlags[31] = 0xFF;
    SaveFileAccess(SaveFileMode::Read);

    for (DebrisSlot& slot : DebrisTable) {
        slot.active = 0;
        slot.life = 0;
    }
    MenuCursor = 0;
    StageCursor = 0;
    Player.facing = 0;
    Player.vx = 0;
    Player.vy = 0;
    Player.on_ice = 0;
    DeathTrigger = 0;
    KillerKind = 0;
    SignNumber = 0;
    FrontEnd.LockedNoticeFlag = 0;
    FrontEnd.LockedNoticeTimer = 0;
    DeathState = DeathAlive;
    ClearState = ClearPlaying;
    Paused = 0;
    for (int& latch : KeyLatches) latch = 0;
    CustomSetActive = 0;

    SceneState = TitleScreen;
    ResetTitleAnimation();
    // The volumes and the title music need the sound handles in AssetCatalogue, so this function
    // has to run after LoadSounds.
    for (int track = 0; track < MusicTrackCount; ++track) SetSoundVolume(MusicVolume, AssetCatalogue.Music[track]);
    PlayMusic(TitleMusic);
}

} // namespace

void CreateFontSet() {
    FontSet.Font20 = MakeFont(20, FontTypeEdge, DefaultEdge);
    FontSet.Font48 = MakeFont(48, FontTypeSmoothEdge, 2);
    FontSet.Font36 = MakeFont(36, FontTypeSmoothEdge, DefaultEdge);
    FontSet.Font32 = MakeFont(32, FontTypeSmoothEdge, DefaultEdge);
    FontSet.Font24 = MakeFont(24, FontTypeSmoothEdge, DefaultEdge);
}

// The stage start of scenes 31 (built-in), 51 (custom) and 101 (next stage).
void StartStageScene(int scene) {
    // A scene number other than StartCustomStage or NextStage is treated as a built-in stage.
    enum class StartForm { BuiltIn, Custom, Next };
    const StartForm form = scene == StartCustomStage ? StartForm::Custom
                           : scene == NextStage      ? StartForm::Next
                                                     : StartForm::BuiltIn;
    // SceneState still holds the start scene here, so the fade draws the front end for a chosen
    // stage and the play field for NextStage. The resets and the load below wait until the screen
    // is black.
    Fade(FadeDirection::Out);
    ClearState = ClearPlaying;
    DeathState = DeathAlive;
    BloodState = BloodNone;
    Player.facing = 0;
    Player.vx = 0;
    Player.vy = 0;
    DeathTrigger = 0;
    KillerKind = 0;

    if (form == StartForm::Custom)
        CustomStageSetAccess(StageSetAccess::ReadyStage);
    else
        LoadBuiltInStage();
    // A custom stage keeps the BackgroundNumber it was started with; ApplyLaunchStage, for one,
    // picks it at random.
    if (form != StartForm::Custom) BackgroundNumber = CurrentStage;
    // Keys and LockFlag carry over into the next stage; only a stage started afresh clears them.
    if (form != StartForm::Next) {
        for (int& key : Player.keys) key = 0;
        LockFlag = 0;
    }
    // Copied after the load and the key reset, so the checkpoint records the state in which this
    // stage begins, including keys carried over from the stage before.
    Checkpoint.x = StartPosition.x;
    Checkpoint.y = StartPosition.y;
    Checkpoint.origin_x = ScreenOrigin.x;
    Checkpoint.origin_y = ScreenOrigin.y;
    for (int k = 0; k < 3; ++k) Checkpoint.keys[k] = Player.keys[k];
    Player.balloon_timer = 0;
    Player.mode = PlayerMode::Normal;

    // Set between the two fades, because Fade picks what to draw by SceneState: from here the fade
    // in calls PlayFrame.
    SceneState = Playing;
    Fade(FadeDirection::In);
    // SetInitialState starts the title music even when the command line names a stage, so that
    // route needs this stop too.
    if (form != StartForm::Next) StopSound(AssetCatalogue.Music[TitleMusic]);
    PlayMusic(GameMusic);
}

namespace {

// The first fade still runs PlayFrame, since SceneState is one of the BackTo scenes. The clear,
// death and pause states are reset only at black, and the new scene is set before the second fade
// so that it brightens the select screen.
void LeavePlay(int target) {
    Fade(FadeDirection::Out);
    ClearState = ClearPlaying;
    DeathState = DeathAlive;
    SceneState = target;
    Paused = 0;
    Fade(FadeDirection::In);
    StopSound(AssetCatalogue.Music[GameMusic]);
    PlayMusic(TitleMusic);
}

void StartCredits() {
    Fade(FadeDirection::Out);
    SceneState = Credits;
    // One screen height, 480. Set before the fade in, which already calls StepCredits.
    CreditScroll = 480.0f;
    Fade(FadeDirection::In);
    FrontEnd.CreditsVolume = MusicVolume;
    SetSoundVolume(MusicVolume, AssetCatalogue.Music[CreditsMusic]);
    PlayMusic(CreditsMusic);
}

void BackToTitleScene() {
    Fade(FadeDirection::Out);
    SceneState = TitleScreen;
    Fade(FadeDirection::In);
    PlayMusic(TitleMusic);
}

// A set named on the command line (a file manager opening it with the game):
// read as a set chosen in the open-file dialog, then its select screen.
// A file that cannot be read leaves the game at the title screen.
void OpenLaunchStageSet() {
    if (OpenNamedStageSet(Launch.open_set) != 0) return;
    CustomSetActive = 1;
    StageCursor = 0;
    SceneState = CustomSelect;
}

// --stage and --stage-set: start a stage as the select screens would.
void ApplyLaunchStage() {
    // --stage wins over a custom stage, and that over a set to open. StageCursor counts from 0 and
    // CurrentStage from 1: --stage 5 gives cursor 4 and stage 5. This has to follow
    // SetInitialState, which would reset the cursor, CustomSetActive and SceneState.
    if (Launch.stage != 0) {
        CustomSetActive = 0;
        StageCursor = Launch.stage - 1;
        CurrentStage = Launch.stage;
        SceneState = StartStage;
    } else if (Launch.custom_stage != 0) {
        if (ReadCustomStageSetFile(Launch.stage_set) != 0) {
            std::fprintf(stderr, "porunka: cannot read stage set '%s'\n", Launch.stage_set.c_str());
            // The kit is already running by now, so it is shut down before the exit. Code 2 is
            // also what RunGame returns for a bad command line.
            EndKit();
            std::exit(2);
        }
        CustomSetActive = 1;
        StageCursor = Launch.custom_stage - 1;
        BackgroundNumber = RandomUpTo(29) + 1;
        SceneState = StartCustomStage;
    } else if (!Launch.open_set.empty()) {
        OpenLaunchStageSet();
    }
}

// The scene tests are separate ifs, not an else chain, so a scene set by one step is picked up by
// a later test in the same pass: a stage chosen in StepFrontEnd starts at once. A change to a
// scene tested further up waits for the next pass. Moving a test therefore changes when its scene
// begins.
void RunMainLoop() {
    while (ProcessMessages() == 0) {
        if (IsKeyDown(KeyEscape) != 0) break;
        if (SceneState == TitleScreen) {
            BeginFrame();
            StepFrontEnd();
            EndFrame();
        }
        if (SceneState == MainMenu || SceneState == StageSelect || SceneState == OptionsScreen ||
            SceneState == CustomSelect) {
            BeginFrame();
            StepFrontEnd();
            EndFrame();
        }
        if (SceneState == StartStage) StartStageScene(StartStage);
        if (SceneState == StartCustomStage) StartStageScene(StartCustomStage);
        if (SceneState == Playing) {
            BeginFrame();
            PlayFrame();
            // Drawn after PlayFrame so that the figure lies over the picture. MeasuredFps is
            // renewed once every 60 frames.
            if (Options[OptionFrameRate] == 1)
                DrawFormattedText(560, 0, ColorOf(255, 255, 255), "%.2fFPS", static_cast<double>(MeasuredFps));
            EndFrame();
        }
        if (SceneState == NextStage) StartStageScene(NextStage);
        if (SceneState == BackToStageSelect) LeavePlay(StageSelect);
        if (SceneState == BackToCustomSelect) LeavePlay(CustomSelect);
        if (SceneState == ToCredits) StartCredits();
        if (SceneState == Credits) {
            BeginFrame();
            StepCredits();
            EndFrame();
        }
        if (SceneState == BackToTitle) BackToTitleScene();
    }
}

} // namespace

int RunGame(int argc, char** argv) {
    std::string error;
    // Errors, help and version return before the media layer is set up, so they open no window.
    if (!ParseCommandLine(argc, argv, Launch, error)) {
        std::fprintf(stderr, "porunka: %s\n", error.c_str());
        return 2;
    }
    if (Launch.show_help) {
        std::fputs(CommandLineHelp(), stdout);
        return 0;
    }
    if (Launch.show_version) {
        std::fputs(VersionLine(), stdout);
        return 0;
    }
    ConfigureMedia(Launch.media);
    SetScreenshotHook(PlayScreenshotSound);
    // The trace hooks are in place before the first frame is presented. A failure here can simply
    // return, as InitKit has not run yet.
    if (!Launch.trace_path.empty() && !StartTrace(Launch.trace_path)) {
        std::fprintf(stderr, "porunka: cannot write trace file '%s'\n", Launch.trace_path.c_str());
        return 2;
    }

    SetScreenMode(ScreenWidth, ScreenHeight, ScreenColourBits, ScreenRefreshRate);
    SetWindowCaption(GameCaption);
    SetWindowedMode(1);
    // Stays hidden until AskForFullScreen has its answer.
    SetWindowVisible(0);
    SetWindowIconResource(WindowIconResource);
    SetLogFileOff();
    if (InitKit() < 0) {
        ShowErrorBox("Direct3Dの初期化に失敗しました。");
        return -1;
    }
    SetArchiveExtension(ArchiveExtension);
    SetArchiveKey(ArchiveKey);
    AskForFullScreen();
    SetDrawTargetBackBuffer();
    CreateFontSet();

    // Asynchronous loading is on for the two loaders only. The loading screen runs before
    // SetInitialState first uses the sounds.
    SetAsyncLoading(1);
    LoadImages();
    LoadSounds();
    SetAsyncLoading(0);
    RunLoadingScreen();
    // Numbering starts after the loading screen. With --stage, the fade out then takes frames 0 to
    // 51 and the fade in 52 to 103, so play begins at 104, the solver's FirstPlayFrame. An extra
    // frame presented before the stage start would shift its key scripts.
    StartFrameNumbering();

    SetInitialState();
    ApplyLaunchStage();
    RunMainLoop();
    EndKit();
    return 0;
}
