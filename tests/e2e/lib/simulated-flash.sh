# What the simulated notebook's flash (its flash.bin) holds after an update. Source it from bash.

# simulated_flash_holds IMAGE FLASH [FLASH_BEFORE]: succeeds when FLASH holds IMAGE in the
# banks it covers, filled up with 0xFF to the end of its last 64 KB bank (the flasher
# erases whole banks). Given FLASH_BEFORE, the flash as it was before the update, the rest
# of FLASH must be as it was there too. Otherwise prints the first difference (from cmp).
simulated_flash_holds() {
  local image=$1 flash=$2 before=${3:-} size covered
  size=$(stat -c %s "$image") || return 1
  covered=$(((size + 0xFFFF) / 0x10000 * 0x10000))
  if [ -n "$before" ]; then
    cmp <(_simulated_flash_banks "$image" "$size" "$covered"; tail -c +$((covered + 1)) "$before") "$flash" 2>&1
  else
    cmp -n "$covered" <(_simulated_flash_banks "$image" "$size" "$covered") "$flash" 2>&1
  fi
}

# The banks an image covers as the flasher leaves them: the image, then 0xFF.
_simulated_flash_banks() {
  cat "$1"
  head -c $(($3 - $2)) /dev/zero | tr '\0' '\377'
}
