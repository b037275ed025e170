// The EC on both host interfaces: the probe, EC-space reads from the one EC space, the
// faults that take the EC or its ACPI interface away, and the times its firmware serves
// less: flash mode, where only the channel's flash handler runs, and the restart after it.
#include <gtest/gtest.h>

#include <string>

#include "ec_interfaces.h"
#include "notebook_fixture.h"
#include "platform/os/clock.h"
#include "protocol/acpi_ec.h"
#include "protocol/ec_channel.h"

namespace simtest {
namespace {

class AcpiEcTest : public NotebookTest {
 protected:
  // Writes the byte once input-buffer-full is clear, or anyway after a bounded wait.
  void Write(const Interface& at, uint16_t port, uint8_t value) {
    for (int i = 0; i < 1000 && (notebook().In(at.command) & EcStatusInputFull); ++i) {
    }
    notebook().Out(port, value);
  }

  // Command 0x80, the address, then the answer once output-buffer-full shows; -1 when
  // none comes.
  int ReadEcSpace(const Interface& at, uint8_t address) {
    Write(at, at.command, EcCmdReadEcSpace);
    Write(at, at.data, address);
    for (int i = 0; i < 1000; ++i) {
      if (notebook().In(at.command) & EcStatusOutputFull) return notebook().In(at.data);
    }
    return -1;
  }
};

TEST_F(AcpiEcTest, ProbeIsTakenWithoutAnAnswer) {
  Boot({}, false);
  EXPECT_EQ(notebook().In(AcpiEcCommandPort), 0x00);
  notebook().Out(AcpiEcCommandPort, AcpiEcProbeCommand);
  EXPECT_EQ(notebook().In(AcpiEcCommandPort), EcStatusInputFull);
  os::AdvanceVirtualClockUs(1000);
  EXPECT_EQ(notebook().In(AcpiEcCommandPort), 0x00);
  EXPECT_TRUE(notebook().Violations().empty());
}

TEST_F(AcpiEcTest, BothInterfacesReadTheOneEcSpace) {
  sim::NotebookConfig config;
  config.ecSpace[0x00] = 0x11;
  config.ecSpace[0xA0] = 0x01;
  config.ecSpace[0xFF] = 0x0A;
  Boot(config, false);
  notebook().EcSpace()[0x42] = 0x5A;
  for (const Interface& at : {kAcpi, kChannel}) {
    SCOPED_TRACE(at.name);
    EXPECT_EQ(ReadEcSpace(at, 0x00), 0x11);
    EXPECT_EQ(ReadEcSpace(at, 0xA0), 0x01);
    EXPECT_EQ(ReadEcSpace(at, 0xFF), 0x0A);
    EXPECT_EQ(ReadEcSpace(at, 0x42), 0x5A);
    EXPECT_EQ(notebook().In(at.command), 0x00) << "reading the answer clears output-buffer-full";
  }
  EXPECT_TRUE(notebook().Violations().empty());
}

TEST_F(AcpiEcTest, TheChannelMaySitOnTheAcpiPorts) {
  sim::NotebookConfig config;
  config.ecCommandPort = AcpiEcCommandPort;
  config.ecDataPort = AcpiEcDataPort;
  config.ecSpace[0x20] = 0x33;
  Boot(config);  // the flash-mode handshake on 0x66/0x62
  host().SendEnd(config.flashEndCommand);
  Write(kAcpi, AcpiEcCommandPort, AcpiEcProbeCommand);
  EXPECT_EQ(ReadEcSpace(kAcpi, 0x20), 0x33);
  EXPECT_TRUE(notebook().Violations().empty());
}

TEST_F(AcpiEcTest, InFlashModeTheChannelDoesNoEcSpaceRead) {
  Boot();
  EXPECT_EQ(ReadEcSpace(kChannel, 0x00), -1);
  EXPECT_EQ(notebook().Violations().size(), 2u) << "an unknown flash-mode command and a stray data byte";
}

// The flash handler serves only the channel: a byte written to the ACPI ports stays in
// their input buffer until the firmware starts again, which forgets it.
TEST_F(AcpiEcTest, InFlashModeTheAcpiInterfaceTakesNoByteTillTheFirmwareStartsAgain) {
  sim::NotebookConfig config;
  config.ecSpace[0x05] = 0x50;
  Boot(config);
  EXPECT_EQ(notebook().In(AcpiEcCommandPort), 0x00);
  notebook().Out(AcpiEcCommandPort, AcpiEcProbeCommand);
  os::AdvanceVirtualClockUs(100000);
  EXPECT_EQ(notebook().In(AcpiEcCommandPort), EcStatusInputFull) << "the probe is not taken";
  EXPECT_EQ(ReadEcSpace(kAcpi, 0x05), -1);
  EXPECT_TRUE(notebook().InFlashMode());
  EXPECT_TRUE(notebook().Violations().empty()) << "a host's timed waits give up and write anyway";

  host().SendEnd(config.flashEndCommand);
  EXPECT_EQ(notebook().In(AcpiEcCommandPort), 0x00) << "the byte never taken is gone";
  EXPECT_EQ(ReadEcSpace(kAcpi, 0x05), 0x50);
  EXPECT_TRUE(notebook().Violations().empty());
}

// After the end command the EC restarts: till its restart time has passed its firmware
// serves neither interface, and EC space and BRAM still hold the old firmware's version.
// Then the firmware starts, copies the new version and answers on both; the end command
// was taken at once, and the flash-mode exit (the DLL's save) does not wait for the start.
TEST_F(AcpiEcTest, RestartAfterTheEndCommandSilencesBothInterfacesTillTheFirmwareStarts) {
  constexpr uint32_t kRestartUs = 1500000;
  sim::NotebookConfig config;
  config.ecRestartUs = kRestartUs;
  config.ecSpace[0xA0] = 0x10;
  config.superIo.bram[0][0x40] = 0x10;
  config.firmwareStartCopies = {{sim::CopyTarget::EcSpace, 0x1F000, 1, 0xA0},
                                {sim::CopyTarget::BramBank0, 0x1F000, 1, 0x40}};
  Boot(config);
  notebook().Flash()[0x1F000] = 0x11;
  bool exitHandled = false;
  notebook().SetFlashModeExitHandler([&] { exitHandled = true; });
  host().SendEnd(config.flashEndCommand);
  os::AdvanceVirtualClockUs(config.ecTakeDelayUs);
  EXPECT_EQ(notebook().In(kChannel.command), 0x00) << "the end command was taken";
  EXPECT_FALSE(notebook().InFlashMode());
  EXPECT_TRUE(exitHandled);

  for (const Interface& at : {kAcpi, kChannel}) {
    SCOPED_TRACE(at.name);
    EXPECT_EQ(ReadEcSpace(at, 0xA0), -1);
    EXPECT_EQ(notebook().In(at.command), EcStatusInputFull);
  }
  EXPECT_EQ(notebook().EcSpace()[0xA0], 0x10);
  EXPECT_EQ(notebook().Bram(0)[0x40], 0x10);

  os::AdvanceVirtualClockUs(kRestartUs);
  EXPECT_EQ(notebook().In(AcpiEcCommandPort), 0x00) << "what the host wrote meanwhile is gone";
  EXPECT_EQ(notebook().EcSpace()[0xA0], 0x11);
  EXPECT_EQ(notebook().Bram(0)[0x40], 0x11);
  for (const Interface& at : {kAcpi, kChannel}) {
    SCOPED_TRACE(at.name);
    EXPECT_EQ(ReadEcSpace(at, 0xA0), 0x11);
  }
  EXPECT_TRUE(notebook().Violations().empty());
}

TEST_F(AcpiEcTest, ProtocolSlipsAreRecorded) {
  Boot({}, false);
  Write(kAcpi, AcpiEcCommandPort, EcCmdReadEcSpace);
  Write(kAcpi, AcpiEcCommandPort, AcpiEcProbeCommand);  // the read never got its address
  Write(kAcpi, AcpiEcDataPort, 0x10);
  Write(kAcpi, AcpiEcCommandPort, 0x81);
  os::AdvanceVirtualClockUs(1000);
  ASSERT_EQ(notebook().Violations().size(), 3u);
  EXPECT_NE(notebook().Violations()[0].find("waits for its address"), std::string::npos);
  EXPECT_NE(notebook().Violations()[1].find("without a command"), std::string::npos);
  EXPECT_NE(notebook().Violations()[2].find("unknown command 0x81"), std::string::npos);
  EXPECT_EQ(notebook().In(AcpiEcCommandPort), 0x00);
}

TEST_F(AcpiEcTest, FaultsTakeAwayTheInterfacesOfTheEc) {
  struct FaultCase {
    const char* what;
    bool noEc;
    bool noAcpiEc;
    bool acpiAnswers;
    bool channelAnswers;
  };
  const FaultCase cases[] = {
      {"healthy", false, false, true, true},
      {"no ACPI EC", false, true, false, true},
      {"no EC at all", true, false, false, false},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    sim::NotebookConfig config;
    config.faults.noEc = c.noEc;
    config.faults.noAcpiEc = c.noAcpiEc;
    config.ecSpace[0x05] = 0x50;
    Boot(config, false);
    EXPECT_EQ(ReadEcSpace(kAcpi, 0x05), c.acpiAnswers ? 0x50 : 0xFF);
    EXPECT_EQ(ReadEcSpace(kChannel, 0x05), c.channelAnswers ? 0x50 : 0xFF);
    Write(kAcpi, AcpiEcCommandPort, AcpiEcProbeCommand);
    os::AdvanceVirtualClockUs(1000);
    EXPECT_EQ(notebook().In(AcpiEcCommandPort) & EcStatusInputFull, c.acpiAnswers ? 0 : EcStatusInputFull);
  }
}

TEST_F(AcpiEcTest, AnEcThatStopsOnTheChannelStopsOnBothInterfaces) {
  sim::NotebookConfig config;
  config.faults.ecStopsAfterCommandWrites = 1;
  config.ecSpace[0x05] = 0x50;
  Boot(config, false);
  EXPECT_EQ(ReadEcSpace(kAcpi, 0x05), 0x50) << "ACPI commands do not count";
  notebook().Out(sim::kDefaultEcCommandPort, EcCmdReadEcSpace);  // the last byte it takes
  notebook().Out(sim::kDefaultEcDataPort, 0x05);
  os::AdvanceVirtualClockUs(1000);
  EXPECT_EQ(notebook().In(sim::kDefaultEcCommandPort), EcStatusInputFull) << "the address was never taken";
  EXPECT_EQ(notebook().In(AcpiEcCommandPort), EcStatusInputFull);
  EXPECT_EQ(ReadEcSpace(kAcpi, 0x05), -1);
}

}  // namespace
}  // namespace simtest
