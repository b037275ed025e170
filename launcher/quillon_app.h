#pragma once
// The launcher's application object.
#include "platform/dialogs/application.h"

class CQuillonApp : public dialogs::Application {
 protected:
  int InitInstance() override;
};

extern CQuillonApp theApp;
