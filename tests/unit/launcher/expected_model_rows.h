#pragma once
// The machines the kit updates and the image each gets, one row a line in lookup order,
// written from the product's list of models rather than from launcher/model_table.txt, so
// that a wrong row there shows.
#include <cstdint>
#include <vector>

struct ExpectedEcVersionImage {
  int32_t version;
  const char* image;
};

struct ExpectedModelRow {
  const char* board;
  const char* model;
  const char* image;  // nullptr: the running EC firmware's version decides
  const char* targetVersion;  // the label after the update; nullptr: none named
  std::vector<ExpectedEcVersionImage> byEcFirmwareVersion = {};  // any other version: no update
};

inline const std::vector<ExpectedModelRow> kExpectedModelRows = {
    {"3D52", "KR2R", "R341", "3.41"},
    {"3D42", "KR2K", nullptr, nullptr, {{1610, "R341"}, {1608, "R528"}}},
    {"3D42", "KR2S", "R356", "3.56"},
    {"3D42", "KR2J", "R356", "3.56"},
    {"3D52", "KR22", "R356", "3.56"},
    {"3D52", "KR27", "R356", "3.56"},
    {"3D52", "KR23", "R356", "3.56"},
    {"3D52", "KR21", "R356", "3.56"},
    {"3D52", "KR26", "R356", "3.56"},
    {"3D42", "KR2T", "R390", "3.90"},
    {"3D42", "KR28", "R390", "3.90"},
    {"3D42", "KR2C", "R372", "3.72"},
    {"3D42", "KR2N", "R372", "3.72"},
    {"3D42", "KR2U", "R372", "3.72"},
    {"3D42", "KR2Q", "R372", "3.72"},
    {"3D42", "KR2V", "R372", "3.72"},
    {"3D42", "KR23", "R372", "3.72"},
    {"3D42", "KR2Y", "R372", "3.72"},
    {"3D42", "KR2Z", "R372", "3.72"},
    {"3D42", "KR22", "R372", "3.72"},
    {"3D42", "KR2X", "R317", "3.17"},
    {"3D42", "KR2R", "R372", "3.72"},
    {"3D42", "KR2W", "R372", "3.72"},
    {"3D42", "KR2A", "R372", "3.72"},
    {"3D42", "KR2D", "R372", "3.72"},
};
