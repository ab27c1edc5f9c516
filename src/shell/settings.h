// Fixed settings of the game that are not game rules.
#pragma once

// The asset archive's extension and key. The game reads plain files, so the
// archive layer ignores them, but they are kept here, in one place.
inline constexpr const char* ArchiveExtension = "bin";
inline constexpr const char* ArchiveKey = "Tarvolo";

// The resource number of the window icon.
inline constexpr int WindowIconResource = 101;

// Screen mode.
inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;
inline constexpr int ScreenColourBits = 32;
inline constexpr int ScreenRefreshRate = 60;
