# The common start of a Wine test script: wine-env.sh, a work folder that is removed (and
# its Wine servers stopped) when the script ends, and fail. Source it from bash.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

# fail MESSAGE...: ends the test script with the message on stderr.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

wine_env_setup
trap wine_env_teardown EXIT
