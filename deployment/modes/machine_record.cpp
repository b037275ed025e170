#include "deployment/modes/machine_record.h"

#include "platform/os/machine_store.h"

namespace {

std::optional<std::string> Value(const os::StoredValues& values, const char* name) {
  const auto found = values.find(name);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

// An image whose SHA-256 value is there; a name or time that went missing stays empty.
std::optional<RecordedImage> ImageOf(const os::StoredValues& values, const char* image, const char* sha256,
                                     const char* time) {
  const std::optional<std::string> hash = Value(values, sha256);
  const std::optional<std::string> name = Value(values, image);
  if (!hash && !name) return std::nullopt;
  return RecordedImage{name.value_or(""), hash.value_or(""), Value(values, time).value_or("")};
}

os::StoredValues ValuesOf(const RecordedImage& image, const char* name, const char* sha256, const char* time) {
  return {{name, image.image}, {sha256, image.sha256}, {time, image.time}};
}

}  // namespace

MachineRecord ReadMachineRecord() {
  const std::optional<os::StoredValues> values = os::ReadMachineStore();
  MachineRecord record;
  if (!values) {
    record.unreadable = true;
    return record;
  }
  record.unfinished = ImageOf(*values, UnfinishedImageValue, UnfinishedSha256Value, UnfinishedTimeValue);
  record.unconfirmed = ImageOf(*values, UnconfirmedImageValue, UnconfirmedSha256Value, UnconfirmedTimeValue);
  record.confirmedVersion = Value(*values, ConfirmedVersionValue);
  record.confirmed = ImageOf(*values, ConfirmedImageValue, ConfirmedSha256Value, ConfirmedTimeValue);
  return record;
}

bool UpdateMayBeUnfinished(const MachineRecord& record) { return record.unreadable || record.unfinished.has_value(); }

std::string UnfinishedUpdateText(const MachineRecord& record) {
  if (record.unreadable) return "machine record not readable";
  if (!record.unfinished) return "none";
  const RecordedImage& image = *record.unfinished;
  return image.image + ", SHA-256 " + image.sha256 + ", since " + image.time;
}

bool MarkUpdateUnfinished(const RecordedImage& image) {
  return os::UpdateMachineStore(ValuesOf(image, UnfinishedImageValue, UnfinishedSha256Value, UnfinishedTimeValue),
                                {ConfirmedVersionValue, ConfirmedImageValue, ConfirmedSha256Value, ConfirmedTimeValue});
}

bool ClearUnfinishedUpdate() {
  return os::UpdateMachineStore({}, {UnfinishedImageValue, UnfinishedSha256Value, UnfinishedTimeValue});
}

bool RecordUnconfirmedUpdate(const RecordedImage& image) {
  return os::UpdateMachineStore(ValuesOf(image, UnconfirmedImageValue, UnconfirmedSha256Value, UnconfirmedTimeValue),
                                {});
}

bool RecordConfirmedUpdate(const std::string& version, const RecordedImage& image) {
  os::StoredValues values = ValuesOf(image, ConfirmedImageValue, ConfirmedSha256Value, ConfirmedTimeValue);
  values[ConfirmedVersionValue] = version;
  return os::UpdateMachineStore(values, {UnconfirmedImageValue, UnconfirmedSha256Value, UnconfirmedTimeValue});
}
