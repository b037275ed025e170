#pragma once
// The launcher's model rows as the product defines them, in lookup order, written out
// here apart from launcher/model_table.txt so that a changed table shows.
#include <vector>

struct ExpectedModelRow {
  const char* board;
  const char* model;
  const char* image;  // nullptr: the running EC firmware's version decides
  const char* targetVersion;  // nullptr: none named
};

inline const std::vector<ExpectedModelRow> kExpectedModelRows = {
    {"3D52", "KR2R", "R341", "3.41"}, {"3D42", "KR2K", nullptr, nullptr}, {"3D42", "KR2S", "R356", "3.56"}, {"3D42", "KR2J", "R356", "3.56"},
    {"3D52", "KR22", "R356", "3.56"}, {"3D52", "KR27", "R356", "3.56"},  {"3D52", "KR23", "R356", "3.56"}, {"3D52", "KR21", "R356", "3.56"},
    {"3D52", "KR26", "R356", "3.56"}, {"3D42", "KR2T", "R390", "3.90"},  {"3D42", "KR28", "R390", "3.90"}, {"3D42", "KR2C", "R372", "3.72"},
    {"3D42", "KR2N", "R372", "3.72"}, {"3D42", "KR2U", "R372", "3.72"},  {"3D42", "KR2Q", "R372", "3.72"}, {"3D42", "KR2V", "R372", "3.72"},
    {"3D42", "KR23", "R372", "3.72"}, {"3D42", "KR2Y", "R372", "3.72"},  {"3D42", "KR2Z", "R372", "3.72"}, {"3D42", "KR22", "R372", "3.72"},
    {"3D42", "KR2X", "R317", "3.17"}, {"3D42", "KR2R", "R372", "3.72"},  {"3D42", "KR2W", "R372", "3.72"}, {"3D42", "KR2A", "R372", "3.72"},
    {"3D42", "KR2D", "R372", "3.72"},
};
