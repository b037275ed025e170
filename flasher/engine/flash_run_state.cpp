/*
 * Defines the single run state, starting without file, image or halves.
 */
#include "flasher/engine/flash_run_state.h"

FlashRunState gFlashRun;
