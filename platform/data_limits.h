#pragma once
// The bounds the runtime holds every file of the game's data to, so that a hostile or careless
// file gets one line instead of a crash, a hang or gigabytes. Each is far above what a level
// needs; docs/design.md lists them.

#include <cstddef>
#include <cstdint>

namespace rt::limits {

// Bytes of a file, checked before it is read.
inline constexpr std::uintmax_t kSceneFileBytes = 16u << 20;
inline constexpr std::uintmax_t kGameFileBytes = 1u << 20;
inline constexpr std::uintmax_t kTextAssetBytes = 4u << 20;
// Lists and objects inside each other in one JSON file: nodes nest about half as deep.
inline constexpr std::size_t kJsonDepth = 128;
// Pieces used inside pieces (scene_pieces.h), the scene's own use the first.
inline constexpr std::size_t kPieceNesting = 8;
// Below these a step or a lap of a clip no longer moves the time on.
inline constexpr double kLeastFixedStep = 0.001;
inline constexpr double kLeastLoopLength = 0.01;
// Clips started from the start events of clips, one inside the other.
inline constexpr int kClipStartNesting = 16;
// A picture's size as its file's header gives it, checked before it is decoded.
inline constexpr std::uint32_t kPictureSide = 8192;
inline constexpr std::uint64_t kPicturePixels = 4096ull * 4096ull;
// Bytes of a label's text.
inline constexpr std::size_t kLabelBytes = 10000;

}  // namespace rt::limits
