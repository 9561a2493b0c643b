// How much of the picture's detail a video keeps for its bytes: H.264 CRF
// 18, 23, 28; VP9 CRF 30, 36, 42 (each step of either about half the bytes
// of the one before).
#pragma once

namespace glowtype {

enum class VideoQuality { High, Normal, Small };

}  // namespace glowtype
