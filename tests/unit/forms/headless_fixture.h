#pragma once
// Every forms test starts from a fresh form layer on the headless backend, with orderly
// exits intercepted.
#include <gtest/gtest.h>

#include "platform/forms/application.h"
#include "platform/forms/headless/headless_backend.h"
#include "platform/os/process_exit.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::gForms = forms::FormsGlobals{};
    forms::UseBackend(&backend);
    os::InterceptOrderlyExit(true);
  }
  void TearDown() override { forms::gForms = forms::FormsGlobals{}; }

  forms::HeadlessBackend backend;
};
