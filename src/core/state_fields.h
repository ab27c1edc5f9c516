// The fields of the listed records, for code that must see every field of a
// record: the trace writer and the stage solver's state encoding. Each record
// has one VisitFields that calls
//
//     visit(name, field, trace_at)
//
// for every field, where `field` is a reference to the field itself (a number,
// an array, or a nested record with a VisitFields of its own). A field added
// to a record goes into its VisitFields, and from there into traces; the size
// checks at the end stop the build while a record holds a field its
// VisitFields does not visit.
#pragma once

#include <cstddef>

#include "core/game_state.h"

// Where a field appears in a trace line. The top-level fields are written in
// the order of these slots; the fields of a nested record (the girl, the
// checkpoint, one trap) in their visit order (InOrder). A new field traced at
// End comes after everything else. (A slot is named after its field with Slot
// added: the plain names are the globals'.)
enum class TraceAt : int {
    Not = -1, // kept out of traces
    SceneSlot,
    FadeSlot,
    StageSlot,
    CustomSlot,
    CursorSlot,
    MenuCursorSlot,
    BackgroundSlot,
    OriginSlot,
    ScrollSlot,
    FpsSlot,
    PlayerSlot,
    DeathTriggerSlot,
    KillerKindSlot,
    DeathStateSlot,
    ClearStateSlot,
    PausedSlot,
    BloodStateSlot,
    SignSlot,
    CheckpointSlot,
    OptionsSlot,
    OpenSlot,
    TrapsSlot,
    End,
    InOrder = End,
};
inline constexpr int TraceSlotCount = static_cast<int>(TraceAt::End) + 1;

// ------------------------------------------------------------ small records ----

template <typename Visit>
constexpr void VisitFields(PointI& p, Visit&& visit) {
    visit("x", p.x, TraceAt::InOrder);
    visit("y", p.y, TraceAt::InOrder);
}

template <typename Visit>
constexpr void VisitFields(PointF& p, Visit&& visit) {
    visit("x", p.x, TraceAt::InOrder);
    visit("y", p.y, TraceAt::InOrder);
}

// ----------------------------------------------------------------- play ----

template <typename Visit>
constexpr void VisitFields(PlayerRecord& r, Visit&& visit) {
    visit("x", r.x, TraceAt::InOrder);
    visit("y", r.y, TraceAt::InOrder);
    visit("vx", r.vx, TraceAt::InOrder);
    visit("vy", r.vy, TraceAt::InOrder);
    visit("airborne", r.airborne, TraceAt::InOrder);
    visit("mode", r.mode, TraceAt::InOrder);
    visit("facing", r.facing, TraceAt::InOrder);
    visit("on_ice", r.on_ice, TraceAt::InOrder);
    visit("jump_held", r.jump_held, TraceAt::InOrder);
    visit("walk_frame", r.walk_frame, TraceAt::InOrder);
    visit("walk_distance", r.walk_distance, TraceAt::InOrder);
    visit("balloon_timer", r.balloon_timer, TraceAt::InOrder);
    visit("balloon_x", r.balloon_x, TraceAt::InOrder);
    visit("balloon_y", r.balloon_y, TraceAt::InOrder);
    visit("keys", r.keys, TraceAt::InOrder);
}

// The trap table is a set of columns, one entry per trap in each. `count` says
// how many entries are in use; traces write the traps as a list of entries.
template <typename Visit>
constexpr void VisitFields(TrapTableRecord& t, Visit&& visit) {
    visit("count", t.count, TraceAt::Not);
    visit("state", t.state, TraceAt::InOrder);
    visit("kind", t.kind, TraceAt::InOrder);
    visit("direction", t.direction, TraceAt::InOrder);
    visit("x", t.x, TraceAt::InOrder);
    visit("y", t.y, TraceAt::InOrder);
    visit("step_x", t.step_x, TraceAt::InOrder);
    visit("step_y", t.step_y, TraceAt::InOrder);
    visit("mover_x", t.mover_x, TraceAt::InOrder);
    visit("mover_y", t.mover_y, TraceAt::InOrder);
    visit("cell_col", t.cell_col, TraceAt::Not);
    visit("cell_row", t.cell_row, TraceAt::Not);
}

template <typename Visit>
constexpr void VisitFields(CheckpointRecord& r, Visit&& visit) {
    visit("x", r.x, TraceAt::InOrder);
    visit("y", r.y, TraceAt::InOrder);
    visit("origin_x", r.origin_x, TraceAt::InOrder);
    visit("origin_y", r.origin_y, TraceAt::InOrder);
    visit("keys", r.keys, TraceAt::InOrder);
}

template <typename Visit>
constexpr void VisitFields(DebrisPiece& r, Visit&& visit) {
    visit("x", r.x, TraceAt::InOrder);
    visit("y", r.y, TraceAt::InOrder);
    visit("vx", r.vx, TraceAt::InOrder);
    visit("vy", r.vy, TraceAt::InOrder);
}

template <typename Visit>
constexpr void VisitFields(DebrisSlot& r, Visit&& visit) {
    visit("active", r.active, TraceAt::InOrder);
    visit("life", r.life, TraceAt::InOrder);
    visit("pieces", r.pieces, TraceAt::InOrder);
}

template <typename Visit>
constexpr void VisitFields(BloodParticle& r, Visit&& visit) {
    visit("active", r.active, TraceAt::InOrder);
    visit("x", r.x, TraceAt::InOrder);
    visit("y", r.y, TraceAt::InOrder);
    visit("vx", r.vx, TraceAt::InOrder);
    visit("vy", r.vy, TraceAt::InOrder);
    visit("cx", r.cx, TraceAt::InOrder);
    visit("cy", r.cy, TraceAt::InOrder);
}

template <typename Visit>
constexpr void VisitFields(PlayState& p, Visit&& visit) {
    visit("player", p.Player, TraceAt::PlayerSlot);
    visit("scroll", p.RoomScroll, TraceAt::ScrollSlot);
    visit("origin", p.ScreenOrigin, TraceAt::OriginSlot);
    visit("start", p.StartPosition, TraceAt::Not);
    visit("traps", p.TrapTable, TraceAt::TrapsSlot);
    visit("respawn_spots", p.RespawnSpots, TraceAt::Not);
    visit("checkpoint", p.Checkpoint, TraceAt::CheckpointSlot);
    visit("debris", p.DebrisTable, TraceAt::Not);
    visit("sign", p.SignNumber, TraceAt::SignSlot);
    visit("lock", p.LockFlag, TraceAt::Not);
    visit("death_trigger", p.DeathTrigger, TraceAt::DeathTriggerSlot);
    visit("killer_kind", p.KillerKind, TraceAt::KillerKindSlot);
    visit("death_state", p.DeathState, TraceAt::DeathStateSlot);
    visit("clear_state", p.ClearState, TraceAt::ClearStateSlot);
    visit("paused", p.Paused, TraceAt::PausedSlot);
    visit("blood_state", p.BloodState, TraceAt::BloodStateSlot);
    visit("blood", p.BloodSpray, TraceAt::Not);
    visit("key_latches", p.KeyLatches, TraceAt::Not);
    visit("cleared_stage", p.ClearedStage, TraceAt::Not);
}

// ---------------------------------------------------------------- shell ----

template <typename Visit>
constexpr void VisitFields(FontSetRecord& r, Visit&& visit) {
    visit("font20", r.Font20, TraceAt::InOrder);
    visit("font48", r.Font48, TraceAt::InOrder);
    visit("font36", r.Font36, TraceAt::InOrder);
    visit("font32", r.Font32, TraceAt::InOrder);
    visit("font24", r.Font24, TraceAt::InOrder);
}

template <typename Visit>
constexpr void VisitFields(AssetCatalogueRecord& r, Visit&& visit) {
    visit("girl", r.GirlSheet, TraceAt::InOrder);
    visit("map_parts", r.MapPartsSheet, TraceAt::InOrder);
    visit("background01", r.Background01, TraceAt::InOrder);
    visit("game_over", r.GameOverImage, TraceAt::InOrder);
    visit("blood", r.BloodImage, TraceAt::InOrder);
    visit("stage_clear", r.StageClearImage, TraceAt::InOrder);
    visit("background02", r.Background02, TraceAt::InOrder);
    visit("stage_select_background", r.StageSelectBackground, TraceAt::InOrder);
    visit("stage_select_tiles", r.StageSelectTiles, TraceAt::InOrder);
    visit("pause", r.PauseImage, TraceAt::InOrder);
    visit("background03", r.Background03, TraceAt::InOrder);
    visit("count_balloon", r.CountBalloonSheet, TraceAt::InOrder);
    visit("title", r.TitleImage, TraceAt::InOrder);
    visit("title_objects", r.TitleObjectsSheet, TraceAt::InOrder);
    visit("background04", r.Background04, TraceAt::InOrder);
    visit("background05", r.Background05, TraceAt::InOrder);
    visit("custom_select_tiles", r.CustomSelectTiles, TraceAt::InOrder);
    visit("custom_stage_clear", r.CustomStageClearImage, TraceAt::InOrder);
    visit("all_clear", r.AllClearImage, TraceAt::InOrder);
    visit("effects", r.Effects, TraceAt::InOrder);
    visit("music", r.Music, TraceAt::InOrder);
}

template <typename Visit>
constexpr void VisitFields(ShellState& s, Visit&& visit) {
    visit("scene", s.SceneState, TraceAt::SceneSlot);
    visit("fade", s.FadeActive, TraceAt::FadeSlot);
    visit("full_screen", s.FullScreen, TraceAt::Not);
    visit("frame_counter", s.FrameCounter, TraceAt::Not);
    visit("window_start", s.WindowStart, TraceAt::Not);
    visit("fps", s.MeasuredFps, TraceAt::FpsSlot);
    visit("stage", s.CurrentStage, TraceAt::StageSlot);
    visit("cursor", s.StageCursor, TraceAt::CursorSlot);
    visit("custom", s.CustomSetActive, TraceAt::CustomSlot);
    visit("background", s.BackgroundNumber, TraceAt::BackgroundSlot);
    visit("fonts", s.FontSet, TraceAt::Not);
    visit("assets", s.AssetCatalogue, TraceAt::Not);
}

template <typename Visit>
constexpr void VisitFields(SaveState& s, Visit&& visit) {
    visit("options", s.Options, TraceAt::OptionsSlot);
    visit("open", s.StageOpenFlags, TraceAt::OpenSlot);
}

// ------------------------------------------------------------- front end ----

template <typename Visit>
constexpr void VisitFields(TitleAnimationRecord& r, Visit&& visit) {
    visit("walker_x", r.walker_x, TraceAt::InOrder);
    visit("walker_y", r.walker_y, TraceAt::InOrder);
    visit("walker_speed", r.walker_speed, TraceAt::InOrder);
    visit("walker_vy", r.walker_vy, TraceAt::InOrder);
    visit("walker_frame", r.walker_frame, TraceAt::InOrder);
    visit("walker_tick", r.walker_tick, TraceAt::InOrder);
    visit("heading", r.heading, TraceAt::InOrder);
    visit("obstacle_x", r.obstacle_x, TraceAt::InOrder);
    visit("obstacle_y", r.obstacle_y, TraceAt::InOrder);
    visit("obstacle_vx", r.obstacle_vx, TraceAt::InOrder);
    visit("caught", r.caught, TraceAt::InOrder);
    visit("caught_timer", r.caught_timer, TraceAt::InOrder);
    visit("title_frame", r.title_frame, TraceAt::InOrder);
}

template <typename Visit>
constexpr void VisitFields(FrontEndState& s, Visit&& visit) {
    visit("menu_cursor", s.MenuCursor, TraceAt::MenuCursorSlot);
    visit("title", s.TitleAnimation, TraceAt::Not);
    visit("locked_notice", s.LockedNoticeFlag, TraceAt::Not);
    visit("locked_notice_timer", s.LockedNoticeTimer, TraceAt::Not);
    visit("credit_scroll", s.CreditScroll, TraceAt::Not);
    visit("credits_volume", s.CreditsVolume, TraceAt::Not);
}

// The traced records of the listing, for the trace writer.
template <typename Visit>
void VisitTracedGlobals(Visit&& visit) {
    VisitFields(Shell, visit);
    VisitFields(FrontEnd, visit);
    VisitFields(Play, visit);
    VisitFields(Save, visit);
}

// ---------------------------------------------------------- size checks ----

// The bytes of the fields VisitFields visits (padding would show as a
// difference too: the records hold none).
template <typename Record>
constexpr size_t VisitedBytes() {
    Record record{};
    size_t bytes = 0;
    VisitFields(record, [&](const char*, auto& field, TraceAt) { bytes += sizeof field; });
    return bytes;
}

static_assert(VisitedBytes<PointI>() == sizeof(PointI), "a field of PointI is missing from its VisitFields");
static_assert(VisitedBytes<PointF>() == sizeof(PointF), "a field of PointF is missing from its VisitFields");
static_assert(VisitedBytes<PlayerRecord>() == sizeof(PlayerRecord),
              "a field of PlayerRecord is missing from its VisitFields");
static_assert(VisitedBytes<TrapTableRecord>() == sizeof(TrapTableRecord),
              "a field of TrapTableRecord is missing from its VisitFields");
static_assert(VisitedBytes<CheckpointRecord>() == sizeof(CheckpointRecord),
              "a field of CheckpointRecord is missing from its VisitFields");
static_assert(VisitedBytes<DebrisPiece>() == sizeof(DebrisPiece),
              "a field of DebrisPiece is missing from its VisitFields");
static_assert(VisitedBytes<DebrisSlot>() == sizeof(DebrisSlot),
              "a field of DebrisSlot is missing from its VisitFields");
static_assert(VisitedBytes<BloodParticle>() == sizeof(BloodParticle),
              "a field of BloodParticle is missing from its VisitFields");
static_assert(VisitedBytes<PlayState>() == sizeof(PlayState), "a field of PlayState is missing from its VisitFields");
static_assert(VisitedBytes<FontSetRecord>() == sizeof(FontSetRecord),
              "a field of FontSetRecord is missing from its VisitFields");
static_assert(VisitedBytes<AssetCatalogueRecord>() == sizeof(AssetCatalogueRecord),
              "a field of AssetCatalogueRecord is missing from its VisitFields");
static_assert(VisitedBytes<ShellState>() == sizeof(ShellState),
              "a field of ShellState is missing from its VisitFields");
static_assert(VisitedBytes<SaveState>() == sizeof(SaveState), "a field of SaveState is missing from its VisitFields");
static_assert(VisitedBytes<TitleAnimationRecord>() == sizeof(TitleAnimationRecord),
              "a field of TitleAnimationRecord is missing from its VisitFields");
static_assert(VisitedBytes<FrontEndState>() == sizeof(FrontEndState),
              "a field of FrontEndState is missing from its VisitFields");
