#pragma once
// The flasher from window creation to process end, natively: the carried port library
// installed into a system directory of the test's own and opened (the simulator's,
// configured by a machine file), the first activation and the orderly exit.
#include <string>
#include <vector>

#include "app_fixture.h"

// A complete uiset.ini naming the image R341.
std::string LifecycleSettings(int versionShow, bool autoFlash, bool warning, bool silent);

// The simulated machine: a page-programming chip whose contents live in flash.bin, and the
// version bytes 1 and 0x0A at EC-space 0x30.
constexpr const char* kLifecycleMachine =
    "chip=macronix-page\nflash-file=flash.bin\nstate-file=state.txt\nec-space=0x30 1 0x0A\n";

class LifecycleTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the window as the program does, shows it once and runs what the program queued
  // for its message loop; returns the exit code the process ended with, or -1 when it went
  // on running. Standard output goes to `console`.
  int StartAndActivate() { return Start(Shown::Activated); }
  // The same for a program started hidden: its message loop runs, but the window is never
  // shown or activated.
  int StartHidden() { return Start(Shown::Never); }
  // The same up to the window's creation: the message loop ends before it was shown.
  int StartWithoutActivation() { return Start(Shown::LoopEndedFirst); }
  // StartAndActivate, then the message loop until the program asks to quit or the user's
  // queued actions are done and the window is closed; the exit code is then the one the
  // program's entry returns after its loop.
  int StartAndRunTheMessageLoop();

  std::vector<forms::RecordEntry> Boxes() const { return backend.Entries(forms::RecordEntry::What::MessageBox); }

  std::string console;

 private:
  enum class Shown { Activated, Never, LoopEndedFirst };
  int Start(Shown shown);
};
