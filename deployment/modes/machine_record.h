#pragma once
// The machine's own record of its EC firmware updates, kept in the machine store
// (platform/os/machine_store.h), so that every verdict is about the notebook and not about
// one run or one copy of the kit:
// - unfinished: a flash run is about to erase, or erased and no run verified since. The
//   flasher writes it before the first erase of every flash run and only a run that
//   verified every bank and sent its end command clears it.
// - unconfirmed: Quillon /silent saw this image verify, but the notebook did not show the
//   row's target afterwards; /silent does not flash that image again unless forced.
// - confirmed: the version the notebook shows after a confirmed update, with the image.
//   Writing the unfinished mark removes it: it is what a detection rule reads.
#include <optional>
#include <string>

// Value names, as the deploying guide gives them.
constexpr const char* UnfinishedImageValue = "UnfinishedImage";
constexpr const char* UnfinishedSha256Value = "UnfinishedSHA256";
constexpr const char* UnfinishedTimeValue = "UnfinishedTime";
constexpr const char* UnconfirmedImageValue = "UnconfirmedImage";
constexpr const char* UnconfirmedSha256Value = "UnconfirmedSHA256";
constexpr const char* UnconfirmedTimeValue = "UnconfirmedTime";
constexpr const char* ConfirmedVersionValue = "ECVersion";
constexpr const char* ConfirmedImageValue = "Image";
constexpr const char* ConfirmedSha256Value = "ImageSHA256";
constexpr const char* ConfirmedTimeValue = "ConfirmedTime";

struct RecordedImage {
  std::string image;   // file name, "R341.Bin"
  std::string sha256;  // lower-case hex
  std::string time;    // local time, ISO 8601
};

struct MachineRecord {
  // The store could not be read: nothing is known, which counts as unfinished.
  bool unreadable = false;
  std::optional<RecordedImage> unfinished;
  std::optional<RecordedImage> unconfirmed;
  std::optional<std::string> confirmedVersion;
  std::optional<RecordedImage> confirmed;
};

MachineRecord ReadMachineRecord();

// Whether the notebook may be half-written: an unfinished mark, or a record not readable.
bool UpdateMayBeUnfinished(const MachineRecord& record);

// The run log's value for an unfinished update ("R341.Bin, SHA-256 …, since …").
std::string UnfinishedUpdateText(const MachineRecord& record);

// Each returns false when the store was not changed whole.
bool MarkUpdateUnfinished(const RecordedImage& image);
bool ClearUnfinishedUpdate();
bool RecordUnconfirmedUpdate(const RecordedImage& image);
bool RecordConfirmedUpdate(const std::string& version, const RecordedImage& image);
