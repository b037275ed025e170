#pragma once
// The mark every substitute DLL of the simulated notebook carries, so that a release kit can
// tell them from the real libraries by their bytes alone and refuse them.
#define KF_SUBSTITUTE_MARK "KorrinFlash-simulated-notebook-substitute"
