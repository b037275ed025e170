#include "sim/substitute_mark.h"

// Kept by the linker although nothing reads it: the mark is for whoever reads the file.
extern const char kSubstituteMark[];
__attribute__((used)) const char kSubstituteMark[] = KF_SUBSTITUTE_MARK;
