# CTest script, read after the discovered tests of an executable are defined: the tests
# that usually take more than a second or two, each with a limit a few times its usual
# length (measured with ctest -j4 on the sanitized build). Every other discovered test
# has the default limit its directory gives it.
set(kf_time_limits
  "120|FlashProcedureTest.EveryChipModelEndsHoldingTheImageWithItsFill"
  "120|ResultFilesTest.FileWhoseWriteFailsKeepsItsOldBytesAndTheRunReportsItAsBefore"
  "120|UnattendedRunTest.EachOutcomeHasItsExitCodeOutputAndBlock"
  "100|UnattendedRunTest.PowerThatCouldFailMidFlashRefusesTheRunBeforeAnythingIsTouched"
  "60|BankCycleTest.EveryChipModelHoldsTheImageWithItsFill"
  "45|RunLogTest.RunCutOffLeavesItsHeadAndTheBanksItDidOnDisk"
  "45|UnfinishedUpdateRunTest.AMarkLeftByAFailedRunOutweighsEveryLaterFailureUntilARunVerifies"
  "30|UnfinishedUpdateRunTest.AVerifiedRunWhoseEndCommandDidNotGoOutIsPartlyWritten"
  "45|LifecycleTest.StartsThatCannotFlashEndWithTheirOwnCodeAndFiles"
  "35|FlashProcedureTest.SlowEcStillTakesAWholeRunWithoutAViolation"
  "30|PortAccessTest.InstallWritesTheLibraryOnlyWhenTheFileThereDiffers"
  "30|LifecycleTest.SilentAutomaticFlashWarnsOnceThenReportsThroughItsFiles"
  "25|UnattendedRunTest.RunStartsWithoutTheWindowEverBeingShown"
  "25|UnattendedRunTest.VerifiedFlashEndsWithZeroWhateverTheSettingsSayAndSavesThemAsRead"
  "25|UnattendedRunTest.BoxTextsDuringTheRunGoToTheLogAndTheRunGoesOn"
  "25|UnattendedRunTest.RebootCodeTurnsOnlyAVerifiedUpdateInto3010"
  "25|FlashProcedureTest.ImageOfTheIdentifiedChipsSizeFits"
  "25|FlashProcedureTest.ImageChangedOnDiskDuringTheRunIsFlashedAsItWasRead"
  "20|LifecycleTest.FailedAutomaticFlashEndsWithOneAndFailAndReleasesTheMachine"
  "15|VersionRunTest.ReadsWhateverTheSettingsSayAboutItAndLeavesThemByteForByte"
  "15|VersionAfterRunTest.ReadoutMeetingARestartingEcFailsAsSpecifiedAndTheFlashStillPasses"
  "15|VersionRunTest.VersionNotReadEndsWithOneAndSaysWhy"
  "15|PortAccessTest.InstallReplacesWhateverLibraryIsThere"
  "15|FlashProcedureTest.StatusTextsOfOneTwoAndThreeBankRuns"
  "15|UnattendedRunTest.UnusableSettingsEndWithTwentyBeforeThePortLibraryIsInstalled"
  "15|FlashProcedureTest.EachFailureShowsItsStepsAndReleasesTheMachine"
  "15|RunLogTest.BackupRunNamesItsNewFileAndItsSha256AndLeavesTheEarlierOne"
  "15|FlashBackupTest.BackupLeavesEarlierOnesAsTheyWereAndAddsItsOwn"
  "15|AnswersDuringRunTest.ClicksAndClosesSentDuringTheRunDoNothing"
  "15|FlashProcedureTest.SlowFlashOnEveryChipModelStillPasses")
foreach(row IN LISTS kf_time_limits)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 seconds)
  list(GET row 1 test)
  list(FIND kf_tests_of_directory ${test} at)
  if(NOT at EQUAL -1)
    set_tests_properties(${test} PROPERTIES TIMEOUT ${seconds})
  endif()
endforeach()
