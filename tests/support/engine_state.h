#pragma once
// The engine keeps its state in process-global structs; a test or benchmark starts from
// them as a new process has them.

namespace testsupport {

// Port access (no library bound), EC channel ports, the failure record outside any run
// scope, SPI flash identity and the flash run's state.
void ResetEngineState();

}  // namespace testsupport
