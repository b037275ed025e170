#pragma once
// A simulated notebook that the engine reaches through the entry points the port library
// exports (the C ABI of sim/inpout32), so the code above them is the code that ships.
// Time runs on the virtual clock, which the simulator moves on per port access.
#include "sim/notebook.h"

namespace testsupport {

class BoundNotebook {
 public:
  explicit BoundNotebook(const sim::NotebookConfig& config = {});
  // Unbinds the engine, whose port access then reads 0xFF, unless a newer notebook has
  // taken its place.
  ~BoundNotebook();
  BoundNotebook(const BoundNotebook&) = delete;
  BoundNotebook& operator=(const BoundNotebook&) = delete;

  sim::Notebook& operator*() { return notebook_; }
  sim::Notebook* operator->() { return &notebook_; }

 private:
  sim::Notebook notebook_;
};

}  // namespace testsupport
