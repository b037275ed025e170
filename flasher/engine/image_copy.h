#pragma once
// The image a run flashes, read whole before the run touches the keyboard or the EC: a
// file rewritten, shrunk, grown or made unreadable later changes nothing in the run.
#include <cstdint>
#include <cstdio>
#include <vector>

enum class ImageCopyResult { Read, TooLarge, Unreadable };

// Reads the open image from its start into `bytes`, as long as it was when its size was
// taken: TooLarge when the size cannot be taken or is over MaxImageSize, Unreadable when
// the file gives fewer bytes than that. `bytes` is left empty unless Read.
ImageCopyResult ReadWholeImage(std::FILE* image, std::vector<uint8_t>& bytes);
