/*
 * Carries a run with nobody at the screen from its log entry to its finished block. BeginUnseenRun
 * has to come first: it sets the sink that receives the error text LoadSettingsReportingErrors
 * shows.
 */
#include "deployment/modes/unseen_run.h"

#include <cstdio>

#include "deployment/modes/utf8_text.h"
#include "platform/forms/application.h"
#include "platform/forms/error.h"
#include "platform/forms/message_box.h"

void PrintLine(const std::wstring& text) {
  std::fputs((Utf8(text) + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void BeginUnseenRun(UnseenRun& run, RunMode mode, std::unique_ptr<FlasherProgram> program) {
  run.active = true;
  run.program = std::move(program);
  run.log = StartRunLog(mode);
  // The sink keeps a reference to run, so run must outlive it; the callers pass globals.
  forms::SendBoxesTo([&run](const std::wstring& text) {
    run.log.messages.push_back(text);
    PrintLine(text);
  });
}

void LoadSettingsReportingErrors(FlasherProgram& program) {
  try {
    program.LoadSettings();
  } catch (const forms::Error& error) {
    forms::App().ShowException(error);
  }
}

void FinishUnseenRun(UnseenRun& run, const std::wstring& result, int exitCode) {
  run.log.result = result;
  run.log.exitCode = exitCode;
  FinishRunLog(run.log);
  run.logged = true;
}
