#pragma once
// The byte channel to the EC over its command/status and data ports, the flash-mode
// handshake and the five follow-mode transfers that relay SPI transactions to the flash.
#include <cstdint>

// Channel ports at process start; the settings and the Set button replace them.
constexpr uint16_t DefaultStatusPort = 0x3F4;
constexpr uint16_t DefaultCommandPort = 0x3F4;
constexpr uint16_t DefaultDataPort = 0x3F0;

struct EcChannelState {
  // Port numbers; callers may save, replace and restore them around an exchange.
  uint32_t StatusPort = DefaultStatusPort;
  uint32_t CommandPort = DefaultCommandPort;
  uint32_t DataPort = DefaultDataPort;
};
extern EcChannelState gEcChannel;

// A healthy EC takes each byte within microseconds; a second without an answer means it
// has stopped answering.
constexpr uint32_t EcByteWaitLimitMs = 1000;
// The handshake's waits.
constexpr uint32_t FlashModePollLimitMs = 300;

// Byte channel. A wait that runs out records that the EC stopped answering (run_failure.h);
// from then on, to the end of the run scope, each returns false (reading 0xFF) at once,
// without port traffic.
bool EcWaitOutputFull();
bool EcWaitInputEmpty();
bool EcSendCommand(uint8_t command);
bool EcSendData(uint8_t data);
uint8_t EcReadData();
// Reads and drops a byte the EC left in its output buffer, so that the next byte read is
// the answer to the next command. Asks nothing of the EC and waits for nothing.
void EcDrainOutput();

// Follow-mode transfers; the argument byte goes to the command port like its sub-command.
bool FollowStart();
bool FollowSendCommand(uint8_t opcode);
bool FollowSendData(uint8_t data);
uint8_t FollowReadByte();
bool FollowEnd();

// Asks the EC to enter flash mode. Stores the byte read from the data port (also when
// no answer came in time); true when the EC answered in time with FlashModeAck.
bool EnterFlashMode(uint8_t* answer);
