/*
 * Copies a library carried as a resource of the running executable into the caller's vector.
 * LockResource yields a pointer into the loaded module, so nothing is freed here; on failure the
 * vector keeps its contents.
 */
#include "flasher/engine/port_library_image.h"

#include <windows.h>

bool LoadCarriedPortLibrary(std::vector<uint8_t>* bytes) {
  HRSRC resource = FindResourceA(nullptr, "SuperIODriver", "dllFile");
  if (resource == nullptr) return false;
  HGLOBAL loaded = LoadResource(nullptr, resource);
  const DWORD size = SizeofResource(nullptr, resource);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return false;
  const auto* first = static_cast<const uint8_t*>(data);
  bytes->assign(first, first + size);
  return true;
}
