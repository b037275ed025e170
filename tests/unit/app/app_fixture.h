#pragma once
// Each test gets a fresh form layer on the headless backend, Form1 created as the program
// creates it (without its start-up handler, which the start-up tests run themselves),
// the process-global state of the engine and the application as a new process has it,
// and its own empty current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flasher/app/Unit1.h"
#include "platform/forms/headless/headless_backend.h"

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Bytes of a file in the test's directory; "<missing>" when there is none.
  static std::string ReadFile(const std::string& name);
  static void WriteFile(const std::string& name, const std::string& bytes);

  // Starts over with a new window and settings state, as a new process would.
  void NewWindow();

  forms::HeadlessBackend backend;
  TForm1& form() { return *Form1; }

 private:
  std::filesystem::path previousDirectory_;
  std::filesystem::path directory_;
};
