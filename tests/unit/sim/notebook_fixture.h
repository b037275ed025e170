#pragma once
// A simulated notebook per test, with a host that talks to it through its ports.
#include <gtest/gtest.h>

#include <memory>

#include "follow_host.h"
#include "protocol/ec_channel.h"
#include "sim/notebook.h"

namespace simtest {

class NotebookTest : public ::testing::Test {
 protected:
  // Builds the notebook and, unless told otherwise, puts its EC into flash mode.
  sim::Notebook& Boot(const sim::NotebookConfig& config = {}, bool enterFlashMode = true) {
    notebook_ = std::make_unique<sim::Notebook>(config);
    host_ = std::make_unique<FollowHost>(*notebook_, config.ecCommandPort, config.ecDataPort);
    if (enterFlashMode) {
      EXPECT_EQ(host_->EnterFlashMode(), FlashModeAck);
    }
    return *notebook_;
  }
  sim::Notebook& notebook() { return *notebook_; }
  FollowHost& host() { return *host_; }

 private:
  std::unique_ptr<sim::Notebook> notebook_;
  std::unique_ptr<FollowHost> host_;
};

}  // namespace simtest
