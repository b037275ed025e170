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

# simulated_banks_changed_within IMAGE STATE: succeeds when the state file's changed-banks
# (see sim/machine_state_file.h) names no bank past the last one IMAGE covers; otherwise
# prints the line.
simulated_banks_changed_within() {
  local size banks line bank
  size=$(stat -c %s "$1") || return 1
  banks=$(((size + 0xFFFF) / 0x10000))
  line=$(grep '^changed-banks=' "$2") || { echo "no changed-banks line"; return 1; }
  [ "$line" = changed-banks=none ] && return 0
  for bank in $(echo "${line#changed-banks=}" | tr ',' ' '); do
    [ "$bank" -lt "$banks" ] || { echo "$line, the image covers $banks"; return 1; }
  done
}
